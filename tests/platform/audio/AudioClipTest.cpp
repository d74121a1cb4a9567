/*
 * Turns small JSON descriptors into clips and checks their length, rate and loudness, and the
 * exact error text when a descriptor is bad. No engine or sound device is involved: the parser is
 * called directly and its result carries either a clip or an error. The built-in clips are looked
 * up by name and held to the same basic standard of being finite and audible. Sliced synthesis is
 * compared with the one-shot parser, so the two have to agree on samples as well as on errors.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioClip.h"

namespace rollover {
namespace {

using nlohmann::json;

// The sample count is duration times rate, so 0.5 s at 44100 gives 22050 and 0.25 s at 48000 gives
// 12000. Layers have no say in it: an empty list still yields a full-length clip, and so does a
// layer that starts at 0.9 s. The clip's name is the file name without folder or extension.
TEST(AudioClip, LengthAndRateComeFromTheDescriptor) {
    struct Case {
        json descriptor;
        int rate;
        size_t samples;
    };
    const Case cases[] = {
        {json::parse(R"({"duration": 0.5, "layers": [{"type": "tone", "frequency": 440}]})"), 44100, 22050},
        {json::parse(R"({"duration": 0.25, "sampleRate": 48000, "layers": []})"), 48000, 12000},
        {json::parse(R"({"duration": 1, "layers": [{"type": "noise", "start": 0.9}]})"), 44100, 44100},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descriptor.dump());
        const auto result = ParseAudioClip(c.descriptor, "content/Sounds/Pop.json");
        ASSERT_TRUE(result) << result.error;
        EXPECT_EQ(result.clip->name(), "Pop");
        EXPECT_EQ(result.clip->sampleRate(), c.rate);
        EXPECT_EQ(result.clip->sampleCount(), c.samples);
        EXPECT_DOUBLE_EQ(result.clip->length(), c.descriptor["duration"].get<double>());
    }
}

TEST(AudioClip, LayersSoundOnlyInsideTheirStartAndLength) {
    // Attack and release are zero so that the gain applies in full across the layer's window, from
    // 0.1 s to 0.2 s.
    const auto clip = ParseAudioClip(json::parse(R"({"duration": 0.3, "layers": [
        {"type": "tone", "wave": "square", "frequency": 1000, "start": 0.1, "length": 0.1, "gain": 0.5,
         "envelope": {"attack": 0, "release": 0}}]})"),
                                     "t.json")
                          .clip;
    ASSERT_TRUE(clip);
    const auto& s = clip->samples();
    // The range is half-open: sample 4410 belongs to the second window only, so a layer that began
    // one sample early would break the first zero check.
    auto peak = [&](double from, double to) {
        float p = 0;
        for (auto i = static_cast<size_t>(from * 44100); i < static_cast<size_t>(to * 44100); ++i) {
            p = std::max(p, std::abs(s[i]));
        }
        return p;
    };
    EXPECT_EQ(peak(0, 0.1), 0.0f);
    EXPECT_FLOAT_EQ(peak(0.1, 0.2), 0.5f);  // a square wave sits at its gain
    EXPECT_EQ(peak(0.2, 0.3), 0.0f);
}

TEST(AudioClip, BuiltInPresetsAreDistinctAndAudible) {
    ASSERT_GE(BuiltInAudioClipNames().size(), 6u);
    std::vector<std::shared_ptr<const AudioClip>> clips;
    for (const auto& name : BuiltInAudioClipNames()) {
        SCOPED_TRACE(name);
        auto clip = BuiltInAudioClip(name);
        ASSERT_TRUE(clip);
        EXPECT_EQ(clip->name(), name);
        float peak = 0;
        for (float v : clip->samples()) {
            // NaN has to be caught here, because std::max(peak, NaN) returns peak and the bounds
            // below would then pass.
            ASSERT_TRUE(std::isfinite(v));
            peak = std::max(peak, std::abs(v));
        }
        EXPECT_GT(peak, 0.1f);
        EXPECT_LE(peak, 1.0f);
        // Each clip is compared with those gathered before it and only then added, which covers
        // every pair without comparing a clip with itself.
        for (const auto& other : clips) EXPECT_NE(other->samples(), clip->samples());
        clips.push_back(std::move(clip));
    }
    EXPECT_EQ(BuiltInAudioClip("NoSuchSound"), nullptr);
}

TEST(AudioClip, BadDescriptorsNameTheFileAndField) {
    const std::string file = "content/Sounds/Pop.json";
    // Each expected text is a JSON path, with array indices counted from 0, followed by the
    // reason. Several cases sit on a limit: frequency 0 and a start equal to the 0.2 s duration
    // are both refused, and 30000 Hz exceeds the 22050 Hz that a 44100 rate allows.
    const std::pair<const char*, std::string> cases[] = {
        {R"({"duration": 0.2, "layers": [{"type": "tone", "frequency": 0}]})",
         "/layers/0/frequency: must be > 0"},
        {R"({"duration": 0.2, "layers": [{"type": "tone"}]})", "/layers/0/frequency: is required"},
        {R"({"duration": 0.2, "layers": [{"type": "tone", "frequency": 30000}]})",
         "/layers/0/frequency: must be at most half the sample rate"},
        {R"({"duration": 0.2, "layers": [{"type": "tone", "frequency": 1, "wave": "sin"}]})",
         "/layers/0/wave: unknown value \"sin\" (expected one of: sine, square, triangle, saw)"},
        {R"({"duration": 0.2, "layers": [{"type": "buzz"}]})",
         "/layers/0/type: unknown value \"buzz\" (expected one of: tone, noise)"},
        {R"({"duration": 0.2, "layers": [{"frequency": 5}]})", "/layers/0/type: is required"},
        {R"({"duration": 0.2, "layers": [{"type": "noise"}, {"type": "noise", "low": 900, "high": 800}]})",
         "/layers/1/low: must be below \"high\""},
        {R"({"duration": 0.2, "layers": [{"type": "noise", "gain": 1.5}]})",
         "/layers/0/gain: must be between 0 and 1"},
        {R"({"duration": 0.2, "layers": [{"type": "noise", "start": 0.2}]})",
         "/layers/0/start: must be < the clip's duration"},
        {R"({"duration": 0.2, "layers": [{"type": "noise", "envelope": {"sustain": -1}}]})",
         "/layers/0/envelope/sustain: must be between 0 and 1"},
        {R"({"duration": 0.2, "layers": [{"type": "noise", "envelope": {"atack": 0.1}}]})",
         "/layers/0/envelope/atack: unknown field"},
        {R"({"duration": 0.2, "layers": [{"type": "noise", "colour": "pink"}]})",
         "/layers/0/colour: unknown field"},
        {R"({"duration": 0.2, "layers": [7]})", "/layers/0: expected an object"},
        {R"({"duration": 0.2, "layers": {}})", "/layers: expected an array"},
        {R"({"duration": -1})", "/duration: must be > 0"},
        {R"({"duration": "long"})", "/duration: expected a number"},
        {R"({"duration": 3600})", "/duration: must be at most 10 seconds"},
        {R"({"layers": []})", "/duration: is required"},
        {R"({"duration": 0.2, "sampleRate": 22050})", "/sampleRate: must be 44100 or 48000"},
        {R"([1, 2])", "/: expected an object"},
    };
    for (const auto& [text, expected] : cases) {
        SCOPED_TRACE(text);
        const auto result = ParseAudioClip(json::parse(text), file);
        EXPECT_FALSE(result);
        // The whole message is compared, so rewording an error in the parser means changing the
        // table too.
        EXPECT_EQ(result.error, file + ": " + expected);
    }
}

// Where there are no threads a long clip is made a layer or so per frame: the slices add up to the
// clip made at once, and a bad layer met on the way fails it as it would at once.
TEST(AudioClip, ASynthesisInSlicesGivesTheSameClipAndTheSameErrors) {
    const json music = json::parse(R"({"duration": 0.5, "layers": [
        {"type": "tone", "wave": "saw", "frequency": 220, "endFrequency": 440},
        {"type": "noise", "color": "pink", "start": 0.1, "gain": 0.3},
        {"type": "tone", "frequency": 660, "length": 0.2, "gain": 0.5}]})");
    const auto whole = ParseAudioClip(music, "Music/City.json");
    ASSERT_TRUE(whole) << whole.error;
    ClipSynthesis sliced(music, "Music/City.json");
    // The count starts at 1 because the call that returns true never reaches the loop body. Three
    // layers give false, false, true, which is 1 + 2 = 3.
    int slices = 1;
    while (!sliced.Advance(0)) ++slices;
    EXPECT_EQ(slices, 3) << "a budget of nothing still renders one layer per slice";
    const auto result = sliced.Take();
    ASSERT_TRUE(result) << result.error;
    EXPECT_EQ(result.clip->name(), "City");
    // Samples must match exactly, with no tolerance. That requires the noise layer to produce the
    // same values for the same descriptor on every run.
    EXPECT_EQ(result.clip->samples(), whole.clip->samples());

    json bad = music;
    bad["layers"][2]["wave"] = "chirp";
    ClipSynthesis failing(bad, "Music/City.json");
    // The fault is in the third layer, so the first slice doesn't finish the job. Take is then
    // called early, and the error must still come out.
    EXPECT_FALSE(failing.Advance(0));
    const auto failed = failing.Take();
    EXPECT_FALSE(failed);
    EXPECT_EQ(failed.error, ParseAudioClip(bad, "Music/City.json").error);
    // Guards against the comparison above passing because both errors are empty or equally vague.
    EXPECT_NE(failed.error.find("/layers/2/wave"), std::string::npos) << failed.error;
}

}  // namespace
}  // namespace rollover

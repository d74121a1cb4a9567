// Animation clips: how curves interpolate, and the errors that bad clip files give.

#include "AnimTestSupport.h"

namespace rollover::testing {
namespace {

using ::testing::HasSubstr;

// Turns clip JSON into curves, channels and events, and checks both the values that come out and
// the errors that bad input gives. Most tests hand JSON text straight to ParseAnimationClip, so no
// content file is involved; the last one instead loads a template whose Animator names a clip, to
// see that the clip's error reaches the template's error. The fixture registers AnimEventProbe
// before each test body, which matters because clip events are checked against the registered
// components and their operations while parsing.
class AnimationClipTest : public AnimFixture {};

TEST_F(AnimationClipTest, CurvesInterpolateBetweenKeysAndHoldTheirEnds) {
    // No curve names a target, so all four land in one target, in the order written; the indexing
    // below relies on both.
    auto parsed = ParseAnimationClip(json::parse(R"({"curves": [
        {"property": "localPosition.x", "keys": [{"time": 0.5, "value": 1}, {"time": 1.5, "value": 3}]},
        {"property": "localPosition.y", "interpolation": "step",
         "keys": [{"time": 0, "value": 1}, {"time": 1, "value": 5}]},
        {"property": "localPosition.z", "interpolation": "smooth",
         "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}]},
        {"property": "localScale.x", "interpolation": "smooth",
         "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 10}, {"time": 2, "value": 0}]}]})"),
                                     "Animations/Curves.json");
    // Stops the test on a parse error, since the next line dereferences the clip.
    ASSERT_TRUE(parsed) << parsed.error.ToString();
    const AnimationClip& clip = *parsed.clip;
    // The curves end at 1.5, 1, 1 and 2, so the longest one sets the length, not the first or the
    // last to end early.
    EXPECT_DOUBLE_EQ(clip.duration, 2.0);  // no duration given: the last key
    ASSERT_EQ(clip.targets.size(), 1u);
    const auto& curves = clip.targets[0].curves;
    ASSERT_EQ(curves.size(), 4u);
    const AnimationCurve& linear = curves[0].curve;
    const AnimationCurve& step = curves[1].curve;
    const AnimationCurve& smooth = curves[2].curve;
    const AnimationCurve& peak = curves[3].curve;

    struct Sample {
        const AnimationCurve* curve;
        double time;
        float value;
    };
    // The linear curve has keys (0.5, 1) and (1.5, 3): time 0 lies before the first key and holds
    // 1, time 1 is halfway and gives 1 + 0.5 * 2 = 2, and time 9 holds the last value, 3. The step
    // curve keeps 1 up to 0.99 and changes exactly on its key at 1. For the smooth curve at s =
    // 0.25, 3 * 0.0625 - 2 * 0.015625 = 0.15625.
    const Sample samples[] = {
        {&linear, 0, 1},
        {&linear, 0.5, 1},
        {&linear, 1, 2},
        {&linear, 1.5, 3},
        {&linear, 9, 3},
        {&step, 0.99, 1},
        {&step, 1, 5},
        // Two smooth keys ease in and out: 3s² − 2s³.
        {&smooth, 0.25, 0.15625f},
        {&smooth, 0.5, 0.5f},
        {&smooth, 1, 1},
        {&peak, 1, 10},
        {&peak, 2, 0},
    };
    for (const Sample& s : samples)
        EXPECT_NEAR(s.curve->Evaluate(s.time), s.value, 1e-5f) << "t = " << s.time;
    // A smooth curve turns flat at its peak and never overshoots it.
    for (double t = 0; t <= 2; t += 0.01) {
        // Compared without a tolerance, unlike the samples above, so the slightest overshoot
        // fails.
        EXPECT_LE(peak.Evaluate(t), 10.0f);
        EXPECT_GE(peak.Evaluate(t), 0.0f);
    }
}

TEST_F(AnimationClipTest, VectorAndColourPropertiesBecomeChannelsAndEventsAreSortedByTime) {
    // The events are written latest first, so the order checked below can only come from sorting.
    // Both curves name "Arm" and must therefore share one target.
    auto parsed = ParseAnimationClip(json::parse(R"({"duration": 2, "loop": true,
        "curves": [{"target": "Arm", "property": "localEulerAngles", "keys": [{"time": 0, "value": [0, 90, 180]}]},
                   {"target": "Arm", "property": "color", "keys": [{"time": 0, "value": "#ff000080"}]}],
        "events": [{"time": 1.5, "component": "AnimEventProbe", "operation": "Note", "args": ["late"]},
                   {"time": 0.5, "target": "Arm", "component": "AnimEventProbe", "operation": "Note", "args": ["early"]}]})"),
                                     "Animations/Arm.json");
    ASSERT_TRUE(parsed) << parsed.error.ToString();
    const AnimationClip& clip = *parsed.clip;
    EXPECT_TRUE(clip.loop);
    // The only keys are at time 0, so 2 has to come from the given duration.
    EXPECT_DOUBLE_EQ(clip.duration, 2.0);
    ASSERT_EQ(clip.targets.size(), 1u);
    // Pairs each channel with its value at time 0, so one comparison covers the order, the split
    // and the numbers. A vector key gives three channels and a colour four; in "#ff000080" the red
    // byte ff is 255 / 255 = 1 and the alpha byte 80 is 128 / 255.
    std::vector<std::pair<ClipChannel, float>> channels;
    for (const auto& c : clip.targets[0].curves) channels.emplace_back(c.channel, c.curve.Evaluate(0));
    EXPECT_THAT(channels, ::testing::ElementsAre(
                              std::pair{ClipChannel::EulerX, 0.0f}, std::pair{ClipChannel::EulerY, 90.0f},
                              std::pair{ClipChannel::EulerZ, 180.0f}, std::pair{ClipChannel::ColorR, 1.0f},
                              std::pair{ClipChannel::ColorG, 0.0f}, std::pair{ClipChannel::ColorB, 0.0f},
                              std::pair{ClipChannel::ColorA, 128.0f / 255.0f}));
    ASSERT_EQ(clip.events.size(), 2u);
    EXPECT_EQ(clip.events[0].args, json::array({"early"}));
    EXPECT_EQ(clip.events[0].target, "Arm");
    EXPECT_EQ(clip.events[1].args, json::array({"late"}));
}

// One faulty clip and the error it must give. The name becomes part of the test's name, so it must
// be unique and hold only letters, digits or underscores. The path must match in full, the message
// only in part.
struct BadClip {
    const char* name;
    const char* json;
    const char* path;
    const char* message;
};

class BadClipTest : public AnimationClipTest, public ::testing::WithParamInterface<BadClip> {};

TEST_P(BadClipTest, NamesTheFileAndTheJsonPath) {
    // Each case is well-formed JSON, so json::parse succeeds and the error comes from the clip
    // parser. The file name is passed only to be found again in the error.
    auto parsed = ParseAnimationClip(json::parse(GetParam().json), "content/Animations/Bad.json");
    EXPECT_FALSE(parsed);
    EXPECT_EQ(parsed.error.file, "content/Animations/Bad.json");
    EXPECT_EQ(parsed.error.jsonPath, GetParam().path);
    EXPECT_THAT(parsed.error.message, HasSubstr(GetParam().message));
}

// A macro because adjacent string literals join only at compile time; a variable could not be
// spliced between the raw strings. It holds just the "keys" member, so the text around it must
// supply the braces and commas.
#define KEYS01 R"("keys": [{"time": 0, "value": 0}, {"time": 1, "value": 1}])"

// Indices in the paths count from 0: in "/curves/0/keys/1/time" the second key of the first curve
// is at fault. A missing field is reported at the path it would have had. When two parts clash,
// the later one is blamed: localScale already covers y, so the second curve gets the error.
INSTANTIATE_TEST_SUITE_P(
    AnimBadClips, BadClipTest,
    ::testing::Values(
        BadClip{"NotAnObject", R"([1, 2])", "/", "expected an object"},
        BadClip{"NegativeDuration", R"({"duration": -1})", "/duration", "must be >= 0"},
        BadClip{"UnknownTopLevelField", R"({"loops": true})", "/loops", "unknown field"},
        BadClip{"UnknownProperty", R"({"curves": [{"property": "position.x", )" KEYS01 R"(}]})",
                "/curves/0/property", "unknown property 'position.x'"},
        BadClip{"MissingProperty", R"({"curves": [{)" KEYS01 R"(}]})", "/curves/0/property", "is required"},
        BadClip{"CurveWithoutKeys", R"({"curves": [{"property": "localScale.x", "keys": []}]})",
                "/curves/0/keys", "at least one key"},
        BadClip{
            "UnsortedKeys",
            R"({"curves": [{"property": "localScale.x", "keys": [{"time": 0.5, "value": 0}, {"time": 0.2, "value": 1}]}]})",
            "/curves/0/keys/1/time", "must increase"},
        BadClip{"KeyAfterTheEnd",
                R"({"duration": 0.5, "curves": [{"property": "localScale.x", )" KEYS01 R"(}]})",
                "/curves/0/keys/1/time", "after the end"},
        BadClip{"WrongValueShape",
                R"({"curves": [{"property": "localPosition", "keys": [{"time": 0, "value": [1, 2]}]}]})",
                "/curves/0/keys/0/value", "3 numbers"},
        BadClip{
            "SteppedFlagInterpolated",
            R"({"curves": [{"property": "active", "interpolation": "linear", "keys": [{"time": 0, "value": true}]}]})",
            "/curves/0/interpolation", "step"},
        BadClip{"UnknownInterpolation",
                R"({"curves": [{"property": "localScale.x", "interpolation": "cubic", )" KEYS01 R"(}]})",
                "/curves/0/interpolation", "expected"},
        BadClip{"ChannelAnimatedTwice",
                R"({"curves": [{"property": "localScale", "keys": [{"time": 0, "value": [1, 1, 1]}]},
                               {"property": "localScale.y", "keys": [{"time": 0, "value": 2}]}]})",
                "/curves/1/property", "already animates"},
        BadClip{"KeyWithoutValue",
                R"({"curves": [{"property": "localScale.x", "keys": [{"time": 0, "val": 1}]}]})",
                "/curves/0/keys/0/value", "is required"},
        BadClip{
            "EventNegativeTime",
            R"({"events": [{"time": -0.1, "component": "AnimEventProbe", "operation": "Note", "args": ["x"]}]})",
            "/events/0/time", "must be >= 0"},
        BadClip{"EventUnknownComponent",
                R"({"events": [{"time": 0, "component": "Gate", "operation": "Open"}]})",
                "/events/0/component", "unknown component type 'Gate'"},
        BadClip{"EventUnknownOperation",
                R"({"events": [{"time": 0, "component": "AnimEventProbe", "operation": "Open"}]})",
                "/events/0/operation", "no bindable operation 'Open'"},
        BadClip{
            "EventArgumentsDoNotFit",
            R"({"events": [{"time": 0, "component": "AnimEventProbe", "operation": "Note", "args": [3]}]})",
            "/events/0/args/0", "expected a string"},
        BadClip{"EventMissingArguments",
                R"({"events": [{"time": 0, "component": "AnimEventProbe", "operation": "Note"}]})",
                "/events/0/args", "expected 1 argument"}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(AnimationClipTest, ATemplateWithABadOrMissingClipFailsToLoadAndSaysWhy) {
    // Defining the clip succeeds, as it is only stored as JSON; the unknown operation comes to
    // light when a template using it is loaded.
    DefineClip(
        "Animations/Broken",
        R"({"events": [{"time": 0.5, "component": "AnimEventProbe", "operation": "Explode", "args": []}]})");
    struct Case {
        const char* clip;
        // Each of these must appear somewhere in the error text; their order is not checked.
        std::vector<std::string> mentions;
    };
    const Case cases[] = {
        {"Animations/Broken",
         {"/components/0/states/1/clip", "Animations/Broken.json", "/events/0/operation", "Explode"}},
        {"Animations/Gone", {"/components/0/states/1/clip", "Animations/Gone", "missing content file"}},
    };
    int n = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.clip);
        // A new path for each case, so that no case loads the template defined by the one before.
        const std::string path = "Prefabs/Gate" + std::to_string(n++);
        json t = json::parse(
            R"({"components": [{"type": "Animator", "states": [{"name": "Idle"}, {"name": "Swing"}]}]})");
        // Only the second state gets a clip, so the index 1 in the expected path shows that the
        // error points at the right state.
        t["components"][0]["states"][1]["clip"] = c.clip;
        library.Define(path, t);
        ContentError error;
        EXPECT_EQ(library.Load(path, error), nullptr);
        for (const std::string& m : c.mentions) EXPECT_THAT(error.ToString(), HasSubstr(m));
    }
}

}  // namespace
}  // namespace rollover::testing

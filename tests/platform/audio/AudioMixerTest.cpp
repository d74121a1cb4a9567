/*
 * Mixes short hand-made clips straight into a buffer and checks the output samples along with the
 * state each voice is left in. A call reads every voice from its cursor, scales and sums them, and
 * moves the cursors on, so the next call would continue from there.
 */
#include <gtest/gtest.h>

#include <vector>

#include "platform/audio/AudioMixer.h"

namespace rollover {
namespace {

// A clip with one value throughout makes the expected output independent of the position being
// read.
std::shared_ptr<const AudioClip> Constant(float value, size_t samples, int rate = 44100) {
    return std::make_shared<const AudioClip>("c", rate, std::vector<float>(samples, value));
}

TEST(AudioMixer, SumsVoicesWithSourceAndListenerVolumeThenClamps) {
    struct Case {
        float a, gainA, b, gainB, listener, expected;
    };
    // In the fifth case (-0.8 - 0.8) x 0.5 gives -0.8; clamping the sum to -1 first would give
    // -0.5.
    const Case cases[] = {
        {0.5f, 1.0f, 0.0f, 0.0f, 1.0f, 0.5f},     // one voice, untouched
        {0.5f, 0.8f, 0.0f, 0.0f, 0.5f, 0.2f},     // source volume and listener volume multiply
        {0.5f, 1.0f, 0.25f, 1.0f, 0.0f, 0.0f},    // listener volume 0 silences everything
        {0.8f, 1.0f, 0.8f, 1.0f, 1.0f, 1.0f},     // the sum clips at 1
        {-0.8f, 1.0f, -0.8f, 1.0f, 0.5f, -0.8f},  // scaled before clamping
        {0.5f, 3.0f, 0.0f, 0.0f, 2.0f, 0.5f},     // volumes above 1 count as 1
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.a << "*" << c.gainA << " + " << c.b << "*" << c.gainB
                                        << ", listener " << c.listener);
        std::vector<MixVoice> voices(2);
        voices[0] = {1, Constant(c.a, 1000), 0, c.gainA, false, false};
        voices[1] = {2, Constant(c.b, 1000), 0, c.gainB, false, false};
        // The filler of 99 shows that mixing overwrites the buffer instead of adding to it.
        std::vector<float> out(64, 99.0f);
        MixVoices(out, 44100, voices, c.listener);
        for (float v : out) ASSERT_FLOAT_EQ(v, c.expected);
        // This holds for the silenced case too: a muted voice still moves on.
        EXPECT_DOUBLE_EQ(voices[0].cursor, 64.0);
    }
}

TEST(AudioMixer, VoicesEndOrWrapAtTheClipsEnd) {
    std::vector<MixVoice> voices(1);
    voices[0] = {1, Constant(0.5f, 10), 6, 1.0f, false, false};
    std::vector<float> out(8);
    MixVoices(out, 44100, voices, 1.0f);
    EXPECT_EQ(out, (std::vector<float>{0.5f, 0.5f, 0.5f, 0.5f, 0, 0, 0, 0}));
    EXPECT_TRUE(voices[0].finished);

    // Looping from sample 6, 8 outputs reach 14, which wraps to 14 - 10 = 4.
    voices[0] = {2, Constant(0.5f, 10), 6, 1.0f, true, false};
    MixVoices(out, 44100, voices, 1.0f);
    EXPECT_EQ(out, std::vector<float>(8, 0.5f));
    EXPECT_FALSE(voices[0].finished);
    EXPECT_DOUBLE_EQ(voices[0].cursor, 4.0);
}

TEST(AudioMixer, ResamplesClipsAtAnotherRate) {
    // A 48 kHz ramp played at 44.1 kHz advances 48000/44100 clip samples per output sample.
    std::vector<float> ramp(100);
    // The value at position p is p / 100, so each output reveals the position it was read from.
    // Output 1 should be about 0.01088; taking the nearest sample would give 0.01 and fail.
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<float>(i) / 100.0f;
    std::vector<MixVoice> voices(1);
    voices[0] = {1, std::make_shared<const AudioClip>("r", 48000, ramp), 0, 1.0f, false, false};
    std::vector<float> out(50);
    MixVoices(out, 44100, voices, 1.0f);
    const double step = 48000.0 / 44100.0;
    for (size_t i = 0; i < out.size(); ++i) EXPECT_NEAR(out[i], i * step / 100.0, 1e-5) << i;
    EXPECT_NEAR(voices[0].cursor, 50 * step, 1e-9);
}

}  // namespace
}  // namespace rollover

/*
 * Drives audio sources through engine frames and checks when they start, stop, loop, pause and
 * restart. Playback time follows the engine's clock, so most tests count frames of 1/60 s and need
 * no real waiting. SDL's driver is chosen through environment variables, which have to be set
 * before the first Play makes the audio system settle on an output. The last test is the
 * exception: it lets a real callback run for a moment and reads back what was written.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <string>
#include <thread>

#include "platform/audio/AudioSource.h"
#include "platform/audio/AudioSystem.h"
#include "support/EngineFixture.h"

namespace rollover {
namespace {

using rollover::testing::kFrame;

// Sets an environment variable for one test and puts the old value back after.
class ScopedEnv {
public:
    ScopedEnv(const char* name, const char* value) : name_(name) {
        // The old value is copied into a string before setenv runs, since the pointer from getenv
        // may not outlive a change to the variable.
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value, 1);
    }
    ~ScopedEnv() {
        if (old_) {
            setenv(name_.c_str(), old_->c_str(), 1);
        } else {
            // A variable that was not set before is removed again, because an empty value is not
            // the same as none.
            unsetenv(name_.c_str());
        }
    }
    // A copy would restore the variable a second time, possibly after another test had set it.
    ScopedEnv(const ScopedEnv&) = delete;
    ScopedEnv& operator=(const ScopedEnv&) = delete;

private:
    std::string name_;
    std::optional<std::string> old_;
};

std::shared_ptr<const AudioClip> Silence(double seconds, std::string name = "clip") {
    // Rounding keeps a product that lands just under a whole number from losing a sample.
    return std::make_shared<const AudioClip>(
        std::move(name), 44100, std::vector<float>(static_cast<size_t>(std::lround(seconds * 44100))));
}

class AudioSourceTest : public rollover::testing::EngineFixture {
protected:
    AudioSource* NewSource(std::shared_ptr<const AudioClip> clip = nullptr) {
        // The component awakes inside AddComponent, before it has a clip, so play-on-awake starts
        // nothing and each test decides when playback begins.
        auto* s = Object::Create("Speaker")->AddComponent<AudioSource>();
        s->clip = std::move(clip);
        return s;
    }
    // Keeps the tests off real sound hardware. A test can override it with its own ScopedEnv,
    // which is undone first.
    ScopedEnv driver_{"SDL_AUDIODRIVER", "dummy"};
};

TEST_F(AudioSourceTest, StopsExactlyWhenTheClipsLengthHasElapsed) {
    Frames(1);  // frame 0, time 0
    AudioSource* s = NewSource(Silence(0.5));
    s->Play();
    EXPECT_EQ(AudioSystem::Get().output(), AudioSystem::Output::Device);  // the dummy driver, as asked
    EXPECT_TRUE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);
    // 0.5 s is 30 frames, so after 29 the clip must still be running.
    Frames(29);  // up to time 29/60
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 29 * kFrame, 1e-9);
    Frames(1);  // time 0.5: the clip is over
    EXPECT_FALSE(s->isPlaying());
    EXPECT_EQ(s->time(), 0.0);
}

TEST_F(AudioSourceTest, PlayingAgainRestartsWithTheNewClip) {
    Frames(1);
    AudioSource* s = NewSource(Silence(1.0, "long"));
    s->Play();
    Frames(6);
    const auto second = Silence(0.2, "short");
    s->Play(second);  // restarts: position 0, the new clip
    EXPECT_EQ(s->playingClip(), second);
    EXPECT_EQ(s->time(), 0.0);

    // Two clips started in one frame leave the second one playing.
    s->Play(Silence(1.0, "first"));
    s->Play(Silence(0.1, "second"));
    ASSERT_TRUE(s->isPlaying());
    EXPECT_EQ(s->playingClip()->name(), "second");
    // Restarting must not list the same source twice.
    EXPECT_EQ(AudioSystem::Get().playingSources().size(), 1u);
    Frames(5);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);  // 6 frames = 0.1 s
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, LoopingKeepsPlayingAndWrapsTheTime) {
    Frames(1);
    AudioSource* s = NewSource(Silence(0.25));
    s->loop = true;
    s->Play();
    Frames(100);  // 100/60 s = 6 loops and 2/30 s
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 100 * kFrame - 6 * 0.25, 1e-9);
    Frames(5);  // exactly 7 loops: back at the start, not at the end
    EXPECT_NEAR(s->time(), 0.0, 1e-9);
    // Clearing loop during playback lets the current pass finish: 0.25 s is 15 frames, so it plays
    // through 14 and ends on the next.
    s->loop = false;
    Frames(14);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, DisablingTheSourceOrDeactivatingItsObjectStops) {
    for (const bool deactivateObject : {false, true}) {
        SCOPED_TRACE(deactivateObject ? "object inactive" : "source disabled");
        AudioSource* s = NewSource(Silence(1.0));
        s->playOnAwake = false;
        s->Play();
        Frames(1);
        if (deactivateObject) {
            s->object().SetActive(false);
        } else {
            s->SetEnabled(false);
        }
        EXPECT_FALSE(s->isPlaying());
        s->Play();  // ignored with a warning
        EXPECT_FALSE(s->isPlaying());
        // A refused Play is not kept for later, so a further frame changes nothing.
        Frames(1);
        EXPECT_FALSE(s->isPlaying());
    }
    EXPECT_EQ(CountLogs(LogLevel::Warning, "AudioSource on 'Speaker' cannot play while disabled or inactive"),
              2);
}

TEST_F(AudioSourceTest, PlayOnAwakePlaysWhenTheSourceBecomesActive) {
    AudioSource* s = NewSource(Silence(1.0));
    EXPECT_FALSE(s->isPlaying());  // it had no clip when it awoke
    // Play-on-awake applies at each activation, not just the first, and by now the source has a
    // clip.
    s->object().SetActive(false);
    s->object().SetActive(true);
    EXPECT_TRUE(s->isPlaying());
    s->playOnAwake = false;
    s->SetEnabled(false);
    s->SetEnabled(true);
    EXPECT_FALSE(s->isPlaying());
}

TEST_F(AudioSourceTest, PauseFreezesPlaybackAndTheListenerVolumeIsClamped) {
    Frames(1);
    AudioSource* s = NewSource(Silence(0.5));
    s->Play();
    Frames(10);
    AudioListener::SetPause(true);
    // 100 frames is far longer than the 30-frame clip, so a clock that ran on during the pause
    // would end it. Afterwards 10 + 19 = 29 frames leave it playing and the 30th stops it.
    Frames(100);
    EXPECT_TRUE(s->isPlaying());
    EXPECT_NEAR(s->time(), 10 * kFrame, 1e-9);
    AudioListener::SetPause(false);
    Frames(19);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());

    AudioListener::SetVolume(0.25f);
    EXPECT_EQ(AudioListener::volume(), 0.25f);
    AudioListener::SetVolume(4.0f);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    AudioListener::SetVolume(-1.0f);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
}

TEST_F(AudioSourceTest, DestroyingAPlayingSourceForgetsIt) {
    AudioSource* s = NewSource(Silence(1.0));
    s->Play();
    Object::Destroy(&s->object());
    Frames(2);
    EXPECT_TRUE(AudioSystem::Get().playingSources().empty());
}

TEST_F(AudioSourceTest, WithNoAudioDeviceSoundIsSilentButTimed) {
    ScopedEnv noDevice("SDL_AUDIODRIVER", "no-such-driver");
    Frames(1);
    AudioSource* s = NewSource(Silence(0.1));
    s->Play();
    const auto output = AudioSystem::Get().output();
    // Either fallback will do; what matters is that timing works without a device.
    EXPECT_TRUE(output == AudioSystem::Output::DummyDriver || output == AudioSystem::Output::Silent);
    int infoLines = 0;
    for (const auto& l : logs)
        infoLines += (l.level == LogLevel::Info && l.text.starts_with("Audio: no output device")) ? 1 : 0;
    EXPECT_EQ(infoLines, 1);
    Frames(5);
    EXPECT_TRUE(s->isPlaying());
    Frames(1);
    EXPECT_FALSE(s->isPlaying());
    s->Play();  // no second log line
    // Counts every log line, so an added warning would fail this as well.
    EXPECT_EQ(logs.size(), 1u);
}

TEST_F(AudioSourceTest, HeadlessRunsCanSkipTheDeviceEntirely) {
    // Has to come before Play, which is when the output is chosen. Skipping the device on request
    // logs nothing, unlike failing to open one.
    AudioSystem::Get().SetDeviceAllowed(false);
    AudioSource* s = NewSource(Silence(0.1));
    s->Play();
    EXPECT_EQ(AudioSystem::Get().output(), AudioSystem::Output::Silent);
    EXPECT_TRUE(logs.empty());
    // No frame has run yet, so the first one is at time 0 and the 0.1 s clip needs 6 more.
    Frames(7);
    EXPECT_FALSE(s->isPlaying());
}

}  // namespace
}  // namespace rollover

namespace rollover {
namespace {

// The disk driver writes the real mix (mono float at 44.1 kHz) to a file: the callback path end to end.
TEST(AudioOutput, TheCallbackMixesPlayingSourcesAtTheListenerVolume) {
    const std::string file = ::testing::TempDir() + "rollover_audio_mix.raw";
    // A file left from an earlier run could otherwise satisfy the checks below.
    std::remove(file.c_str());
    {
        // Both variables are declared before the engine, so they are still in place while it is
        // torn down.
        ScopedEnv driver("SDL_AUDIODRIVER", "disk");
        ScopedEnv path("SDL_DISKAUDIOFILE", file.c_str());
        Engine engine;
        engine.log().SetEchoToStderr(false, false);
        auto* s = Object::Create("Speaker")->AddComponent<AudioSource>();
        // The clip lasts 0.1 s and the wait is 0.2 s, so without looping it could run out.
        s->loop = true;
        s->volume = 0.5f;
        AudioListener::SetVolume(0.5f);
        s->Play(std::make_shared<const AudioClip>("c", 44100, std::vector<float>(4410, 0.8f)));
        ASSERT_EQ(AudioSystem::Get().output(), AudioSystem::Output::Device);
        std::this_thread::sleep_for(std::chrono::milliseconds(200));
    }  // closing the engine closes the device and the file
    std::ifstream in(file, std::ios::binary);
    std::vector<float> mix;
    float v;
    while (in.read(reinterpret_cast<char*>(&v), sizeof v)) mix.push_back(v);
    std::remove(file.c_str());
    ASSERT_GE(mix.size(), 1024u);
    size_t atVolume = 0;
    // Only a minimum number of samples has to match, since the file may also hold silence from
    // before the source started.
    for (float x : mix) atVolume += std::abs(x - 0.2f) < 1e-6f ? 1 : 0;
    EXPECT_GE(atVolume, 1024u);  // 0.8 x 0.5 x 0.5
}

}  // namespace
}  // namespace rollover

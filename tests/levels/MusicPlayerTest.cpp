// The environments' music: a loop per environment that keeps playing across levels of the same one,
// frees the one it leaves, ducks under other sounds, and loops without a click.

#include <gmock/gmock.h>

#include <chrono>
#include <cmath>
#include <memory>
#include <thread>

#include "core/GameTypes.h"
#include "levels/MusicPlayer.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/TemplateLibrary.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"

namespace rollover::testing {
namespace {

class MusicPlayerTest : public EngineFixture {
protected:
    MusicPlayerTest() {
        RegisterGameTypes(Registry());
        AudioSystem::Get(engine).SetDeviceAllowed(false);
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
        music = Object::Create("Music")->AddComponent<MusicPlayer>();
        music->tracks = {"Sounds/Music/City", "Sounds/Music/Nowhere"};
        Frames(1);
    }
    // Frames until the loop asked for is ready (it is synthesised on a worker, in real time).
    void WaitForLoop() {
        for (int i = 0; i < 5000 && music->preparing(); ++i) {
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
            Frames(1);
        }
        ASSERT_FALSE(music->preparing());
        Frames(1);
    }
    MusicPlayer* music = nullptr;
};

TEST_F(MusicPlayerTest, AnEnvironmentsLoopKeepsPlayingAcrossItsLevelsAndIsFreedWhenLeft) {
    EXPECT_EQ(MusicPlayer::Instance(), music);
    music->PlayFor(Environment::City);
    EXPECT_EQ(music->playingPath(), "Sounds/Music/City");
    WaitForLoop();
    AudioSource* source = music->source();
    ASSERT_TRUE(source->isPlaying());
    EXPECT_TRUE(source->loop);
    std::weak_ptr<const AudioClip> city = source->playingClip();

    Frames(30);
    music->PlayFor(Environment::City);  // the next level of the same environment
    EXPECT_FALSE(music->preparing());
    EXPECT_EQ(source->playingClip(), city.lock());

    // A loop that cannot be read, an environment without one, and none at all: silence.
    for (Environment e : {Environment::Jungle, Environment::Snow, Environment::None}) {
        music->PlayFor(e);
        EXPECT_FALSE(source->isPlaying());
        EXPECT_EQ(music->playingPath(), "");
    }
    EXPECT_TRUE(city.expired());  // no longer held
    int warnings = 0;
    for (const auto& l : logs) warnings += l.level == LogLevel::Warning && l.text.rfind("Music: ", 0) == 0;
    EXPECT_EQ(warnings, 1);
}

TEST_F(MusicPlayerTest, TheMusicDucksUnderOtherSoundsAndComesBackAfterThem) {
    music->PlayFor(Environment::City);
    WaitForLoop();
    Frames(2);
    EXPECT_FLOAT_EQ(music->source()->volume, music->volume);
    AudioSource* effect = Object::Create("Effect")->AddComponent<AudioSource>();
    effect->loop = true;
    effect->Play(BuiltInAudioClip("Pop"));
    Frames(30);
    EXPECT_FLOAT_EQ(music->source()->volume, music->volume * music->duckedShare);
    effect->Stop();
    Frames(120);
    EXPECT_FLOAT_EQ(music->source()->volume, music->volume);
}

TEST_F(MusicPlayerTest, EveryLoopStartsAndEndsInSilenceSoItRepeatsWithoutAClick) {
    const char* names[] = {"City", "Jungle",   "Western", "Snow",   "Desert", "Japan",
                           "Farm", "Badlands", "Village", "Temple", "Chill"};
    for (const char* name : names) {
        SCOPED_TRACE(name);
        ContentError error;
        const auto clip = AudioClipLibrary::Current().Get(std::string("Sounds/Music/") + name, error);
        ASSERT_NE(clip, nullptr) << error.ToString();
        const std::vector<float>& s = clip->samples();
        ASSERT_GT(s.size(), 44100u * 5);
        EXPECT_LT(std::fabs(s.front()), 0.02f);
        EXPECT_LT(std::fabs(s.back()), 0.001f);
        float peak = 0;
        for (float v : s) peak = std::max(peak, std::fabs(v));
        EXPECT_LT(peak, 1.0f);  // never clipped
        EXPECT_GT(peak, 0.2f);
    }
}

}  // namespace
}  // namespace rollover::testing

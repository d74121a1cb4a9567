// Every template and scene under content/ loads, and every template survives a serialise ->
// instantiate round trip unchanged.

#include <gmock/gmock.h>

#include <fstream>
#include <utility>
#include <vector>

#include "app/demo/DemoComponents.h"
#include "core/GameTypes.h"
#include "core/RequiredContent.h"
#include "levels/MusicPlayer.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"
#include "smashables/Smashable.h"
#include "smashables/SoundManager.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "ui/UiSounds.h"

namespace rollover::testing {
namespace {

class ContentTest : public EngineFixture {
protected:
    ContentTest() {
        demo::RegisterDemoTypes(Registry());
        RegisterGameTypes(Registry());
        library.SetRoot(SourceDir() + "/content");
    }
    // Templates are the JSON files outside the folders of other kinds of content.
    std::vector<std::string> Templates() const {
        std::vector<std::string> out;
        for (const std::string& p : library.List("Prefabs")) out.push_back(p);
        return out;
    }
    TemplateLibrary& library = TemplateLibrary::Current();
};

TEST_F(ContentTest, TheBuildListAndEverySceneLoad) {
    BuildList build;
    ContentError error;
    ASSERT_TRUE(LoadBuildList(library, engine.scenes(), build, error)) << error.ToString();
    EXPECT_FALSE(build.scenes.empty());
    EXPECT_TRUE(engine.scenes().IsRegistered(build.start));
    for (const auto& scene : build.scenes) {
        engine.scenes().LoadScene(scene->name);
        Frames(2);
        EXPECT_EQ(engine.scenes().GetActiveScene()->name(), scene->name);
        if (scene->name == "Loading") {
            // The loading scene hands over to the game scene on its own.
            Frames(60);
            EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Game");
        }
    }
    for (const auto& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

// The game plays sounds in two ways: an audio source placed in the content (the failure on the
// sound manager's object, the success panel's, ...) or a clip of the sound manager's banks, picked
// by an object's material. Every one of them must have something to play.
TEST_F(ContentTest, EverySoundTheGameScenePlaysHasASourceAndAClip) {
    BuildList build;
    ContentError error;
    ASSERT_TRUE(LoadBuildList(library, engine.scenes(), build, error)) << error.ToString();
    engine.scenes().LoadScene("Game");
    Frames(2);
    const SoundManager* bank = Object::FindObjectOfType<SoundManager>();
    ASSERT_NE(bank, nullptr);
    const AudioSource* fail = bank->GetComponent<AudioSource>();
    ASSERT_NE(fail, nullptr) << "the failure's source";
    const std::pair<const char*, const SoundManager::Clips*> banks[] = {
        {"plastic", &bank->plasticSound}, {"wood", &bank->woodSound},     {"duck", &bank->duckSound},
        {"fruit", &bank->fruitSound},     {"stuck", &bank->stuckSound},   {"glass", &bank->glassSound},
        {"carton", &bank->cartonSound},   {"squizy", &bank->squizySound}, {"cola", &bank->colaSound},
        {"cream", &bank->creamSound}};
    for (const auto& [name, clips] : banks) {
        EXPECT_FALSE(clips->empty()) << name;
        for (const auto& clip : *clips) EXPECT_NE(clip, nullptr) << name;
    }
    const std::vector<AudioSource*> sources = Object::FindObjectsOfType<AudioSource>(true);
    int placed = 0;
    for (const AudioSource* source : sources) {
        // A smashable's source takes a clip from the banks when it is smashed; the music's, its
        // environment's loop once it is synthesised.
        if (source->GetComponent<Smashable>()) continue;
        if (const MusicPlayer* music = source->GetComponent<MusicPlayer>()) {
            EXPECT_EQ(music->playingPath(), "Sounds/Music/City");  // the first level's environment
            continue;
        }
        ++placed;
        EXPECT_NE(source->clip, nullptr) << source->object().name();
    }
    EXPECT_GE(placed, 2);  // the failure's and the success panel's at least

    // The interface sounds the game plays by name (UiSounds::Play), each its own clip of content/Sounds/UI.
    const UiSounds* ui = UiSounds::Instance();
    ASSERT_NE(ui, nullptr);
    for (size_t i = 0; i < kUiSoundNames.size(); ++i) {
        const AudioSource* source = ui->Source(static_cast<UiSound>(i));
        ASSERT_NE(source, nullptr) << kUiSoundNames[i];
        ASSERT_NE(source->clip, nullptr) << kUiSoundNames[i];
        EXPECT_EQ(source->clip->name(), kUiSoundNames[i]);
        EXPECT_FALSE(source->playOnAwake) << kUiSoundNames[i];
    }
}

TEST_F(ContentTest, TheGameSceneFindsEveryResourceItLoadsByName) {
    // The scene's count is the number of rows of the level table it is generated from.
    std::ifstream table(SourceDir() + "/scripts/content/levels.json");
    const int rows = static_cast<int>(nlohmann::json::parse(table).at("levels").size());
    const int levelCount = LevelCountOfScene(library, "scenes/Game");
    EXPECT_EQ(levelCount, rows);
    EXPECT_GT(levelCount, 0);
    EXPECT_THAT(MissingResources(library, levelCount), ::testing::IsEmpty());
    for (const std::string& path : RequiredResourcePaths(levelCount)) {
        // The templates among them must also load (the road materials are checked by the level tests).
        if (path.rfind("Prefabs/", 0) != 0 && !path.ends_with("Environment")) continue;
        ContentError error;
        EXPECT_NE(library.Load(path, error), nullptr) << error.ToString();
    }
}

TEST_F(ContentTest, EveryTemplateRoundTripsThroughSerialisation) {
    const auto paths = Templates();
    ASSERT_FALSE(paths.empty());
    for (const std::string& path : paths) {
        SCOPED_TRACE(path);
        ContentError error;
        auto t = library.Load(path, error);
        ASSERT_NE(t, nullptr) << error.ToString();
        Object* first = Instantiate(*t);
        ASSERT_NE(first, nullptr);
        std::vector<Ref<Object>> e1, e2;
        WriteContext w1{first, {}, true, &e1};
        const json written = Serialize(*first, w1);

        // Read the written form back as a template of its own, instantiate it, write it again.
        library.Define("RoundTrip/" + path, written);
        auto again = library.Load("RoundTrip/" + path, error);
        ASSERT_NE(again, nullptr) << error.ToString();
        Object* second = Instantiate(*again);
        WriteContext w2{second, {}, true, &e2};
        EXPECT_EQ(Serialize(*second, w2), written);
        Object::Destroy(first);
        Object::Destroy(second);
        Frames(1);
    }
    for (const auto& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

}  // namespace
}  // namespace rollover::testing

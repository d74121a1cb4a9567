// The build list: a scene file is read when its scene is first loaded, and a bad one still gives
// its error (file and JSON path) then, or at once when it is the scene the game starts with.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include <stdlib.h>

#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

class SceneFilesTest : public EngineFixture {
protected:
    SceneFilesTest() {
        char pattern[] = "/tmp/rollover-scene-files-XXXXXX";
        dir = mkdtemp(pattern);
        std::filesystem::create_directories(dir + "/scenes");
        Write("scenes/build.json", R"({"start": "Good", "scenes": [
            {"index": 1, "name": "Good", "file": "scenes/Good"},
            {"index": 2, "name": "Bad", "file": "scenes/Bad"},
            {"index": 3, "name": "Late", "file": "scenes/Late"}]})");
        Write("scenes/Late.json", R"({"roots": [{"name": "Shelf"}]})");
        Write("scenes/Good.json", R"({"roots": [{"name": "Lamp"}]})");
        Write("scenes/Bad.json", R"({"roots": [{"name": "Crate", "components": [{"type": "NoSuchType"}]}]})");
        library.SetRoot(dir);
    }
    ~SceneFilesTest() override { std::filesystem::remove_all(dir); }

    [[nodiscard]] std::vector<std::string> Roots() {
        std::vector<std::string> names;
        for (const Object* o : engine.scenes().GetActiveScene()->rootObjects()) names.push_back(o->name());
        return names;
    }
    void Write(const std::string& file, const std::string& text) const {
        std::ofstream(dir + "/" + file) << text;
    }

    std::string dir;
    TemplateLibrary& library = TemplateLibrary::Current();
};

TEST_F(SceneFilesTest, ASceneFileIsReadWhenItsSceneLoadsAndABadOneFaultsThen) {
    BuildList build;
    ContentError error;
    ASSERT_TRUE(LoadBuildList(library, engine.scenes(), build, error)) << error.ToString();
    ASSERT_EQ(build.scenes.size(), 3u);
    EXPECT_TRUE(build.scenes[0]->parsed);  // the start scene
    Write("scenes/Good.json", R"({"roots": [{"name": "Lamp"}, {"name": "Rug"}]})");
    EXPECT_FALSE(build.scenes[1]->parsed);
    EXPECT_TRUE(engine.scenes().IsRegistered("Bad"));

    engine.scenes().LoadScene("Good");
    Frames(1);
    EXPECT_THAT(Roots(), ::testing::ElementsAre("Lamp")) << "the start scene was read at start";
    EXPECT_TRUE(engine.State<SceneContentFault>().reason.empty());

    engine.scenes().LoadScene("Bad");
    Frames(1);
    const std::string fault = engine.State<SceneContentFault>().reason;
    EXPECT_THAT(fault, ::testing::HasSubstr("scenes/Bad.json"));
    EXPECT_THAT(fault, ::testing::HasSubstr("/roots/0/components/0"));
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, LogLevel::Error);
    EXPECT_EQ(logs[0].text, fault);
    EXPECT_THAT(Roots(), ::testing::IsEmpty());
}

// A loading screen's preloader reads a scene file ahead of its load; a bad one is left for the load.
TEST_F(SceneFilesTest, AListedSceneFileCanBeReadAheadOfItsLoad) {
    BuildList build;
    ContentError error;
    ASSERT_TRUE(LoadBuildList(library, engine.scenes(), build, error)) << error.ToString();
    EXPECT_TRUE(ReadListedSceneAhead("scenes/Late"));
    EXPECT_TRUE(ReadListedSceneAhead("scenes/Bad"));
    EXPECT_FALSE(ReadListedSceneAhead("scenes/Elsewhere"));
    EXPECT_TRUE(logs.empty());
    Write("scenes/Late.json", R"({"roots": [{"name": "Table"}]})");
    engine.scenes().LoadScene("Late");
    Frames(1);
    EXPECT_THAT(Roots(), ::testing::ElementsAre("Shelf")) << "as read ahead";
    engine.scenes().LoadScene("Bad");
    Frames(1);
    EXPECT_THAT(engine.State<SceneContentFault>().reason, ::testing::HasSubstr("NoSuchType"));
}

TEST_F(SceneFilesTest, TheFirstSceneAndMissingFilesFailTheBuildList) {
    struct Case {
        const char* first;     // the scene asked for first ("" for the start scene)
        const char* removed;   // a scene file taken away, or nullptr
        const char* expected;  // in the error
    };
    for (const Case& c :
         {Case{"Bad", nullptr, "NoSuchType"}, Case{"", "scenes/Bad.json", "/scenes/1/file"}}) {
        if (c.removed) std::filesystem::remove(dir + "/" + c.removed);
        BuildList build;
        ContentError error;
        EXPECT_FALSE(LoadBuildList(library, engine.scenes(), build, error, c.first)) << c.expected;
        EXPECT_THAT(error.ToString(), ::testing::HasSubstr(c.expected));
    }
}

}  // namespace
}  // namespace rollover::testing

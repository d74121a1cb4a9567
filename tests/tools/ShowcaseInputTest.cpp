// The showcase scenes and the editor panel driven by input scripts through the game program, as a
// person setting up a capture would: the orbit camera and its zoom, the store scene's drop-downs, and
// the editor panel's camera sliders. Each run's dump and saves tell what the input did.

#include <gmock/gmock.h>

#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;
using nlohmann::json;

class ShowcaseInputTest : public ::testing::Test {
protected:
    ShowcaseInputTest() {
        char pattern[] = "/tmp/rollover-showcase-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~ShowcaseInputTest() override { fs::remove_all(dir); }

    // Runs `scene` for `frames` frames with the script `lines` and returns the end-of-run dump.
    json Run(const std::string& scene, int frames, const std::vector<json>& lines,
             const std::string& extra = "") {
        std::ofstream script(dir + "/in.jsonl");
        for (const json& line : lines) script << line.dump() << "\n";
        script.close();
        const std::string cmd = rollover::testing::GameBinary() + " --headless --scene " + scene +
                                " --frames " + std::to_string(frames) + " --data-dir " + dir +
                                "/data --content-dir " + rollover::testing::SourceDir() +
                                "/content --input " + dir + "/in.jsonl --dump " + dir + "/dump.json " +
                                extra + " >" + dir + "/out 2>&1";
        const int status = std::system(cmd.c_str());
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << cmd;
        std::ifstream in(dir + "/dump.json");
        return json::parse(in);
    }
    // The dumped object at `path` (names from a root, "/"-separated).
    static json At(const json& dump, const std::string& path) {
        for (const json& scene : dump["scenes"]) {
            std::function<json(const json&, const std::string&)> find = [&](const json& o,
                                                                            const std::string& at) {
                const std::string here =
                    at.empty() ? o["name"].get<std::string>() : at + "/" + o["name"].get<std::string>();
                if (here == path) return o;
                for (const json& c : o.value("children", json::array())) {
                    json found = find(c, here);
                    if (!found.is_null()) return found;
                }
                return json();
            };
            for (const json& root : scene["roots"]) {
                json found = find(root, "");
                if (!found.is_null()) return found;
            }
        }
        ADD_FAILURE() << "no " << path;
        return json::object();
    }
    static json Component(const json& object, const std::string& type) {
        for (const json& c : object["components"])
            if (c["type"] == type) return c;
        ADD_FAILURE() << "no " << type;
        return json::object();
    }
    static json Pointer(int frame, const std::string& kind, float x, float y) {
        return {{"frame", frame}, {"pointer", kind}, {"x", x}, {"y", y}};
    }

    std::string dir;
};

TEST_F(ShowcaseInputTest, ADragTurnsTheOrbitAndScrollingWidensTheView) {
    std::vector<json> script{Pointer(5, "down", 400, 200)};
    for (int f = 6; f <= 15; ++f) script.push_back(Pointer(f, "move", 400 + 10.0f * (f - 5), 200));
    script.push_back({{"frame", 16}, {"pointer", "up"}});
    for (int f = 20; f < 23; ++f) script.push_back({{"frame", f}, {"scroll", -1}});
    const json dump = Run("MaterialDemo", 30, script);
    // Eight frames held past three, each turning by 10 px x 0.1 x 5 degrees.
    EXPECT_NEAR(At(dump, "Orbit")["rotation"][1].get<float>(), 40, 0.01);
    EXPECT_EQ(Component(At(dump, "Orbit/Tilt/Main Camera"), "Camera")["fieldOfView"], 49.0);
}

TEST_F(ShowcaseInputTest, TheStoreScenesDropDownsChooseWhatTheReloadShows) {
    // The first object's list opens below its box; SodaCan is its seventh row of 35 pixels.
    const json dump = Run("ShopCPI", 40,
                          {{{"frame", 5}, {"tap", "GamePanel/EditorButton"}},
                           {{"frame", 10}, {"tap", "EditorPanel/SmashableA"}},
                           Pointer(14, "down", 340, 727.5f - 35 * 6 - 17.5f),
                           Pointer(15, "up", 340, 727.5f - 35 * 6 - 17.5f),
                           {{"frame", 20}, {"tap", "EditorPanel/LoadButton"}}});
    std::ifstream prefs(dir + "/data/prefs.json");
    const json stored = json::parse(prefs)["string"];
    EXPECT_EQ(stored["ShopCPI_SmashableA"], "SodaCan");
    EXPECT_EQ(stored["ShopCPI_smashableB"], "Apple");
    EXPECT_EQ(stored["ShopCPI_Wheel"], "RareA");
    EXPECT_TRUE(At(dump, "SmashableContainerA/SodaCan").value("active", true));
    EXPECT_FALSE(At(dump, "SmashableContainerA/Apple").value("active", true));
    EXPECT_FALSE(At(dump, "Canvas/EditorPanel").value("active", true));
}

TEST_F(ShowcaseInputTest, TheEditorPanelsCameraSliderMovesTheCamera) {
    // A drag starts the level and shows the HUD with its Editor button; the Pos Y slider is then
    // dragged a quarter of its length to the right, to half its range.
    const json dump = Run("Game", 130,
                          {Pointer(100, "down", 270, 300),
                           Pointer(101, "move", 250, 300),
                           Pointer(102, "move", 230, 300),
                           {{"frame", 103}, {"pointer", "up"}},
                           {{"frame", 110}, {"tap", "GamePanel/EditorBuildButton"}},
                           Pointer(115, "down", 275, 375),
                           Pointer(116, "move", 305, 375),
                           Pointer(117, "move", 335, 375),
                           {{"frame", 118}, {"pointer", "up"}}},
                          "--editor");
    EXPECT_EQ(Component(At(dump, "Canvas/EditorBuildPanel/Camera/PosY/Value"), "Text")["text"], "0.50");
    const json follow = Component(At(dump, "Main Camera"), "CameraFollow");
    EXPECT_NEAR(follow["offset"][1].get<float>(), 6.3f, 1e-3);
}

}  // namespace

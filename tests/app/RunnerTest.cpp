// The rollover program as a person or a script runs it: exit status, trace, saves, bad content and
// bad input.

#include <gmock/gmock.h>

#include <sys/wait.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>

#include <nlohmann/json.hpp>

#include "economy/Item.h"
#include "support/Paths.h"

namespace {

namespace fs = std::filesystem;

struct Result {
    int status;
    std::string out;
    std::string err;
};

class RunnerTest : public ::testing::Test {
protected:
    RunnerTest() {
        char pattern[] = "/tmp/rollover-runner-XXXXXX";
        dir = mkdtemp(pattern);
    }
    ~RunnerTest() override { fs::remove_all(dir); }

    // Runs the game with `args`, or `args` as the whole command line (to set its environment).
    Result Run(const std::string& args, bool wholeCommand = false) {
        const std::string out = dir + "/stdout", err = dir + "/stderr";
        const std::string cmd =
            (wholeCommand ? args : rollover::testing::GameBinary() + " " + args) + " >" + out + " 2>" + err;
        const int raw = std::system(cmd.c_str());
        return {WIFEXITED(raw) ? WEXITSTATUS(raw) : -1, Read(out), Read(err)};
    }
    static std::string Read(const std::string& file) {
        std::ifstream in(file);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    std::vector<nlohmann::json> Trace(const std::string& file) {
        std::vector<nlohmann::json> lines;
        std::ifstream in(file);
        for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
        return lines;
    }
    std::string content = rollover::testing::SourceDir() + "/content";
    std::string dir;
};

TEST_F(RunnerTest, AHeadlessRunExitsZeroWithASceneLoadedAndKeepsItsSaves) {
    const std::string common = "--headless --frames 120 --scene EngineDemo --content-dir " + content +
                               " --data-dir " + dir + "/data";
    Result r = Run(common + " --trace " + dir + "/t.jsonl --report");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, ::testing::HasSubstr("peak memory"));
    bool loaded = false;
    for (const auto& line : Trace(dir + "/t.jsonl")) {
        ASSERT_TRUE(line.contains("frame") && line.contains("t") && line.contains("event"));
        loaded = loaded || line["event"] == "scene_loaded";
    }
    EXPECT_TRUE(loaded);
    // The demo's stored counter grows by one per run. "-" traces to standard output, each line
    // marked, as in a browser's console.
    r = Run(common + " --trace -");
    ASSERT_EQ(r.status, 0) << r.err;
    std::istringstream out(r.out);
    int traced = 0;
    for (std::string line; std::getline(out, line); ++traced) {
        ASSERT_EQ(line.rfind("trace {", 0), 0u) << line;
        EXPECT_TRUE(nlohmann::json::parse(line.substr(6)).contains("event"));
    }
    EXPECT_EQ(traced, static_cast<int>(Trace(dir + "/t.jsonl").size()));
    const auto prefs = nlohmann::json::parse(Read(dir + "/data/prefs.json"));
    EXPECT_EQ(prefs["int"]["DemoRuns"], 2);
}

TEST_F(RunnerTest, ADumpHoldsEveryLoadedSceneWithWorldPoses) {
    ASSERT_EQ(Run("--headless --frames 5 --content-dir " + content + " --data-dir " + dir + " --dump " + dir +
                  "/d.json")
                  .status,
              0);
    const auto dump = nlohmann::json::parse(Read(dir + "/d.json"));
    ASSERT_FALSE(dump["scenes"].empty());
    const auto& root = dump["scenes"][0]["roots"][0];
    EXPECT_TRUE(root.contains("worldPosition"));
    EXPECT_TRUE(root.contains("components"));
}

TEST_F(RunnerTest, BrokenContentExitsNonZeroNamingTheFile) {
    fs::copy(content, dir + "/content", fs::copy_options::recursive);
    { std::ofstream(dir + "/content/Prefabs/Demo/Post.json") << "{\"name\": "; }
    // The engine's demo scene holds it: read when the scene loads, at the start of this run.
    Result r =
        Run("--headless --frames 10 --scene EngineDemo --content-dir " + dir + "/content --data-dir " + dir);
    EXPECT_NE(r.status, 0);
    EXPECT_THAT(r.err, ::testing::HasSubstr("Prefabs/Demo/Post.json"));
    EXPECT_THAT(r.err, ::testing::HasSubstr("malformed JSON"));
}

TEST_F(RunnerTest, ContentTheGameLoadsLaterIsCheckedAtStart) {
    fs::copy(content, dir + "/content", fs::copy_options::recursive);
    fs::remove(dir + "/content/Prefabs/ShortLevels/Level7.json");
    fs::remove(dir + "/content/Environments/SnowDown.json");
    Result r = Run("--headless --frames 10 --content-dir " + dir + "/content --data-dir " + dir);
    EXPECT_NE(r.status, 0);
    EXPECT_THAT(r.err, ::testing::HasSubstr("content is missing 2 file(s)"));
    EXPECT_THAT(r.err, ::testing::HasSubstr("Prefabs/ShortLevels/Level7"));
    EXPECT_THAT(r.err, ::testing::HasSubstr("Environments/SnowDown"));
}

TEST_F(RunnerTest, TheBotPlaysTheFirstLevelFromAFreshStore) {
    Result r = Run("--headless --bot --frames 3600 --content-dir " + content + " --data-dir " + dir +
                   "/data --trace " + dir + "/t.jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, ::testing::HasSubstr("bot: Level0 won"));
    std::vector<std::string> states;
    bool level0 = false;
    for (const auto& line : Trace(dir + "/t.jsonl")) {
        if (line["event"] == "level_loaded" && line["template"] == "Prefabs/ShortLevels/Level0") {
            level0 = line["mode"] == "normal" && line["displaying"] == 0;
        }
        if (level0 && line["event"] == "level_state") states.push_back(line["state"]);
        if (!states.empty() && states.back() == "Succeed") break;
    }
    // The finish tutorial may stop and resume the level on the way.
    std::vector<std::string> main;
    for (const std::string& s : states) {
        if (s != "FinishTutorial" && (main.empty() || main.back() != s)) main.push_back(s);
    }
    EXPECT_THAT(main, ::testing::ElementsAre("Loaded", "Started", "Finishing", "Succeed"));
    const auto prefs = nlohmann::json::parse(Read(dir + "/data/prefs.json"));
    // Stored on the load, then advanced by each won level's continue.
    EXPECT_GE(prefs["int"]["CurrentLevelIndex_v1.6"], 0);
    EXPECT_GE(prefs["int"]["CoinCount"], 60);
}

// Playing on, the bot claims with videos, opens the chest with its keys and a video's openings, takes
// the mystery box's and the shop's videos and buys rare wheels: the coins it ends with are exactly
// what the screens showed it earn and spend.
TEST_F(RunnerTest, TheBotPlaysTheRewardLoopAndTheStoredCoinsAreWhatItsScreensAddUpTo) {
    Result r = Run("--headless --bot --frames 20000 --content-dir " + content + " --data-dir " + dir +
                   "/data --trace " + dir + "/t.jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    const int chestCoins[] = {50, 75, 100, 0};  // Coins50, Coins75, Coins100, Best
    // The shop's 500 coins for a video show as its attribution token when they are paid.
    const std::string shopCoinsToken = nlohmann::json::parse(Read(content + "/config/deployment.json"))
                                           .at("attributionTokens")
                                           .at("shop_coin_reward");
    long long coins = 0;
    std::map<std::string, int> calls;
    bool coinGift = false;
    for (const auto& line : Trace(dir + "/t.jsonl")) {
        if (line["event"] == "attribution" && line["token"] == shopCoinsToken) coins += 500;
        if (line["event"] != "menu") continue;
        const std::string call = line["call"];
        const auto& args = line["args"];
        ++calls[call];
        if (call == "DisplaySuccessPanel") coins += args[1].get<int>();
        if (call == "AnimateSuccessPanelAfterClaim") coins += args[2].get<int>();
        if (call == "ChestItemDidTap") coins += chestCoins[args[1].get<int>()];
        if (call == "ShopRareUnlockRandomButtonTapped") coins -= 1000;
        if (call == "DisplayMysteryBoxPanel") coinGift = args[0] == static_cast<int>(rollover::Item::Coin);
        if (call == "MysteryBoxTapToOpenButtonTapped" && coinGift) coins += 50;
    }
    EXPECT_GE(calls["AnimateSuccessPanelAfterClaim"], 2);
    EXPECT_GE(calls["ChestRewardButtonTapped"], 1);
    EXPECT_GE(calls["ChestItemDidTap"], 4);  // more than the three stored keys
    EXPECT_GE(calls["ShopRareUnlockRandomButtonTapped"], 1);
    EXPECT_GE(calls["ShopRareRewardButtonTapped"], 1);
    EXPECT_GE(calls["ShopEpicUnlockRandomButtonTapped"], 1);
    EXPECT_GE(calls["MysteryBoxPopupRewardButtonTapped"], 1);
    const auto prefs = nlohmann::json::parse(Read(dir + "/data/prefs.json"));
    EXPECT_EQ(prefs["int"]["CoinCount"].get<long long>(), coins);
    EXPECT_NE(prefs["int"].value("SelectedWheel_v2.1.3", 0), 0);  // a bought wheel is on the road
}

TEST_F(RunnerTest, TheBotAcceptsARaceWaitsOutTheCountdownAndRacesToTheFinish) {
    Result r = Run("--headless --bot-race 2 --frames 3600 --content-dir " + content + " --data-dir " + dir +
                   "/data --trace " + dir + "/t.jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_THAT(r.out, ::testing::HasSubstr("bot: Level2 won"));
    bool race = false;
    std::vector<std::string> states;
    std::map<std::string, double> at;
    for (const auto& line : Trace(dir + "/t.jsonl")) {
        if (line["event"] == "level_loaded") race = line["mode"] == "race";
        if (!race || line["event"] != "level_state") continue;
        states.push_back(line["state"]);
        at.emplace(line["state"], line["t"].get<double>());
    }
    EXPECT_THAT(states, ::testing::ElementsAre("Loaded", "CountDown", "Started", "Finishing", "Succeed"));
    EXPECT_NEAR(at["Started"] - at["CountDown"], 3.0, 1e-6);
}

TEST_F(RunnerTest, TheBotPassesPitStopsOfEveryKindAndLeavesTheChillRunWithTheBackButton) {
    Result r = Run("--headless --bot-chill 4 --frames 60000 --content-dir " + content + " --data-dir " + dir +
                   "/data --trace " + dir + "/t.jsonl");
    ASSERT_EQ(r.status, 0) << r.err;
    // Each pit stop: the halt, its panel, the next section, the run resumed and the panel gone.
    std::vector<std::string> flow;
    std::vector<std::string> modes;
    for (const auto& line : Trace(dir + "/t.jsonl")) {
        if (line["event"] == "level_loaded") modes.push_back(line["mode"]);
        if (modes.empty() || modes.back() != "chill") continue;
        if (line["event"] == "level_state") flow.push_back(line["state"]);
        const std::string panel = line.value("panel", "");
        if (line["event"] == "panel" && panel.starts_with("PitStop")) {
            flow.push_back(panel + (line["shown"].get<bool>() ? " shown" : " hidden"));
        }
        if (line["event"] == "chill_section") flow.push_back(line["pit_stop"]);
    }
    EXPECT_THAT(flow, ::testing::ElementsAre(
                          "Loaded", "SmashStore", "PitStop", "PitStopSSPanel shown", "WheelWash", "Started",
                          "PitStopSSPanel hidden", "PitStop", "PitStopWWPanel shown", "PitStopWWPanel hidden",
                          "WheelStore", "Started", "PitStop", "PitStopWSPanel shown", "SmashStore", "Started",
                          "PitStopWSPanel hidden", "PitStop", "PitStopSSPanel shown", "WheelWash", "Started",
                          "PitStopSSPanel hidden"));
    EXPECT_THAT(modes, ::testing::ElementsAre("normal", "chill", "normal"));
}

// Reduced motion changes only how things look: the bot plays a level with smashes and shakes to the
// same trace, event for event, with it on as with it off.
TEST_F(RunnerTest, ReducedMotionPlaysALevelToTheSameTrace) {
    std::vector<std::vector<nlohmann::json>> traces;
    for (const int reduced : {0, 1}) {
        const std::string data = dir + "/data" + std::to_string(reduced);
        fs::create_directories(data);
        const nlohmann::json prefs = {{"format", 1},
                                      {"int", {{"ReducedMotion", reduced}}},
                                      {"float", nlohmann::json::object()},
                                      {"string", nlohmann::json::object()}};
        std::ofstream(data + "/prefs.json") << prefs.dump();
        const std::string trace = data + "/t.jsonl";
        Result r = Run("--headless --bot-level 5 --frames 4000 --content-dir " + content + " --data-dir " +
                       data + " --trace " + trace);
        ASSERT_EQ(r.status, 0) << r.err;
        EXPECT_THAT(r.out, ::testing::HasSubstr("bot: Level5 won"));
        traces.push_back(Trace(trace));
    }
    int smashes = 0;
    for (const auto& line : traces[0]) smashes += line["event"] == "smash";
    EXPECT_GT(smashes, 0);
    EXPECT_EQ(traces[0], traces[1]);
}

TEST_F(RunnerTest, BadOptionsAndInputAreOneLineErrors) {
    struct Case {
        std::string args;
        std::string message;
    };
    {
        std::ofstream(dir + "/in.jsonl")
            << "{\"frame\": 1, \"pointer\": \"down\", \"x\": 1, \"y\": 2}\n{\"frame\": 2, \"wiggle\": 1}\n";
    }
    const Case cases[] = {
        {"--frames lots", "--frames needs a whole number"},
        {"--size 100", "--size needs WIDTHxHEIGHT"},
        {"--bogus", "unknown option"},
        {"--bot-race first", "--bot-race needs a race template index"},
        {"--bot-chill 0", "--bot-chill needs a number of pit stops (1 and up)"},
        {"--headless --scene Nowhere --content-dir " + content, "unknown scene 'Nowhere'"},
        {"--headless --input " + dir + "/in.jsonl --content-dir " + content, "in.jsonl:2: unknown event"},
        {"--headless --input " + dir + "/missing.jsonl --content-dir " + content,
         "cannot read the input script"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        Result r = Run(c.args + " --data-dir " + dir);
        EXPECT_NE(r.status, 0);
        EXPECT_THAT(r.err, ::testing::HasSubstr(c.message));
    }
}

TEST_F(RunnerTest, HostileFilesInputAndOutputEndTheRunWithAReason) {
    const std::string data = dir + "/data";
    fs::create_directories(data);
    std::ofstream(dir + "/far.jsonl") << "{\"frame\": 1, \"pointer\": \"move\", \"x\": 1e39, \"y\": 2}\n";
    std::ofstream(dir + "/deep.jsonl") << "{\"frame\": 1, \"tap\": " + std::string(200, '[') + "}\n";
    std::ofstream(dir + "/overflow.jsonl")
        << "{\"frame\": 1, \"pointer\": \"move\", \"x\": 1e999, \"y\": 2}\n";
    // A copy of the content with one file replaced.
    const auto contentWith = [&](const std::string& name, const std::string& file, const std::string& text) {
        const std::string root = dir + "/" + name;
        fs::copy(content, root, fs::copy_options::recursive);
        std::ofstream(root + "/" + file) << text;
        return root;
    };
    std::string game = Read(content + "/scenes/Game.json");
    const size_t count = game.find("\"levelCount\": ");
    ASSERT_NE(count, std::string::npos);
    game.replace(count, game.find(',', count) - count, "\"levelCount\": 2000000000");
    const std::string hugeCount = contentWith("huge", "scenes/Game.json", game);
    const std::string deepTemplate = contentWith("deep", "Prefabs/ShortLevels/Level0.json",
                                                 std::string(10000, '[') + std::string(10000, ']'));
    struct Case {
        std::string args;
        std::string message;
    };
    const Case cases[] = {
        {"--input /dev/zero", "/dev/zero: cannot read the input script: it is not a regular file"},
        {"--input " + dir, "cannot read the input script: it is a folder"},
        {"--input " + dir + "/far.jsonl", "far.jsonl:1: needs numbers \"x\" and \"y\""},
        {"--input " + dir + "/deep.jsonl", "deep.jsonl:1: nests arrays and objects more than 128 deep"},
        {"--input " + dir + "/overflow.jsonl", "overflow.jsonl:1: malformed JSON"},
        {"--content-dir " + hugeCount,
         "Game.json: the GameManager's levelCount 2000000000 is more than 10000"},
        // The level preview holds the first level: read when that scene loads, at the start here.
        {"--scene LevelPreview --content-dir " + deepTemplate,
         "Level0.json: nests arrays and objects more than 128 deep"},
        {"--screenshot /dev/full", "cannot write the screenshot to /dev/full"},
        {"--trace /dev/full", "cannot write the trace to /dev/full: No space left on device"},
        {"--dump /dev/full", "cannot write the dump to /dev/full: No space left on device"},
        {"--bot-level 33", "--bot-level 33: there is no such level (the levels are 0 to 32)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args);
        const bool ownContent = c.args.find("--content-dir") != std::string::npos;
        Result r = Run("--headless --frames 30 --data-dir " + data + " " + c.args +
                       (ownContent ? "" : " --content-dir " + content));
        EXPECT_NE(r.status, 0);
        EXPECT_THAT(r.err, ::testing::HasSubstr(c.message));
    }
    Result r = Run("--headless --frames 3 --data-dir \"\" --content-dir " + content);
    EXPECT_EQ(r.status, 2);
    EXPECT_THAT(r.err, ::testing::HasSubstr("--data-dir needs a folder, not an empty name"));
}

// In a window the screenshot is of the last frame, also when the window is closed first (here by
// SIGTERM, which the window system turns into a quit) and when no --frames says which frame is last.
TEST_F(RunnerTest, AWindowClosedEarlyStillWritesItsScreenshot) {
    const std::string png = dir + "/window.png";
    // Closed once the game scene runs (its first report is written then), however slow the start,
    // as under a sanitizer, so the close reaches a running game. The drivers' own leaks are no
    // concern of this test.
    Result r =
        Run("ASAN_OPTIONS=detect_leaks=0 xvfb-run -a sh -c '" + rollover::testing::GameBinary() +
                " --data-dir " + dir + "/data --screenshot " + png + " & game=$!; i=0; until [ -e " + dir +
                "/data/analytics.jsonl ] || [ $i -ge 600 ]; do sleep 0.1; i=$((i+1)); done;"
                " sleep 0.5; kill -TERM $game; wait $game'",
            /*wholeCommand=*/true);
    ASSERT_EQ(r.status, 0) << r.err;
    EXPECT_GT(fs::exists(png) ? fs::file_size(png) : 0, 1000u);
}

TEST_F(RunnerTest, TheBotPlaysALevelToItsEndOnAFreshStoreOfItsOwn) {
    // Where the player's own save would be: the bot must leave it alone.
    const std::string home = dir + "/home";
    fs::create_directories(home + "/rollover");
    std::ofstream(home + "/rollover/prefs.json") << R"({"format": 1, "int": {"CurrentLevelIndex_v1.6": 7}})";
    const std::string saved = Read(home + "/rollover/prefs.json");
    Result r = Run("XDG_DATA_HOME=" + home + " TMPDIR=" + dir + " " + rollover::testing::GameBinary() +
                       " --headless --bot-level 1 --content-dir " + content,
                   /*wholeCommand=*/true);
    ASSERT_EQ(r.status, 0) << r.err;
    // Without --frames it plays until the level is won, however long that takes.
    EXPECT_THAT(r.out, ::testing::HasSubstr("bot: Level1 won"));
    EXPECT_EQ(Read(home + "/rollover/prefs.json"), saved);
    EXPECT_EQ(std::distance(fs::directory_iterator(home + "/rollover"), fs::directory_iterator()), 1);
    // Its temporary folder is gone with the run.
    for (const auto& entry : fs::directory_iterator(dir)) {
        EXPECT_EQ(entry.path().filename().string().rfind("rollover-bot-", 0), std::string::npos);
    }
}

}  // namespace

// Every analytics and attribution report of the game, driven through the real game scene: taps go
// through the real canvas and hit test, videos through the local ad service with a script, and the
// reports through the local services into analytics.jsonl and attribution.jsonl of a data folder.
// Each row names an action, the reports it must cause and, through the trace markers between them
// (the load, the video's request and its answer), their moment.

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "economy/UnlockManager.h"
#include "levels/Level.h"
#include "levels/Obstacle.h"
#include "levels/Target.h"
#include "platform/services/AdService.h"
#include "platform/services/Deployment.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "support/ShippedScenes.h"
#include "ui/MenuManager.h"

namespace rollover::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::ElementsAreArray;

class AnalyticsEventsTest : public EngineFixture {
protected:
    AnalyticsEventsTest() {
        UseShippedScenes(engine);
        char pattern[] = "/tmp/rollover-analytics-XXXXXX";
        dir = mkdtemp(pattern);
        engine.trace().SetSink([this](const json& line) { trace.push_back(line); });
    }
    ~AnalyticsEventsTest() override { fs::remove_all(dir); }

    // Opens the store on the data folder with `stored`, loads the game scene and waits for the ads.
    void Boot(const std::map<std::string, int>& stored = {}) {
        ASSERT_EQ(Prefs().Open(dir), PreferenceLoad::Fresh);
        for (const auto& [key, value] : stored) Prefs().SetInt(key, value);
        ASSERT_TRUE(engine.scenes().LoadScene("Game"));
        Frames(2);
        game = Object::FindObjectOfType<GameManager>();
        ASSERT_NE(game, nullptr);
        ads = dynamic_cast<LocalAdService*>(&AdService::Current());
        ASSERT_NE(ads, nullptr);
        Frames(90);  // the local ad network initialises after a second
    }

    Level* level() const { return game->GetCurrentLevel(); }
    Target* TargetTagged(const std::string& tag) const {
        for (Target* t : level()->GetComponentsInChildren<Target>(true)) {
            if (t->object().CompareTag(tag)) return t;
        }
        return nullptr;
    }
    // The first move of the wheel, then the finish; waits for the completion report.
    void Win() {
        level()->PlayerDidMove(*level()->player);
        Target* finish = TargetTagged("FinishTarget");
        ASSERT_NE(finish, nullptr);
        level()->TargetDidHitPlayer(*finish);
        for (int i = 0; i < 600 && level()->state != Level::State::Succeed; ++i) Frames(1);
        ASSERT_EQ(level()->state, Level::State::Succeed);
        Frames(1);
    }
    void Answer(ScriptedAnswer::Kind kind) { ads->SetScript({{kind}}); }

    // The reports and their markers since `from`: "load race", "started 3 race", "event name 0
    // progress=5", "failed 4", "video", "video finished", "attribution race_accepted".
    std::vector<std::string> Since(size_t from) const {
        std::vector<std::string> out;
        const Deployment& deployment = Deployment::Current();
        for (size_t i = from; i < trace.size(); ++i) {
            const json& line = trace[i];
            const std::string event = line["event"];
            if (event == "level_loaded") {
                out.push_back("load " + line["mode"].get<std::string>());
            } else if (event == "ad_request" && line["kind"] == "rewarded") {
                out.emplace_back("video");
            } else if (event == "ad_result" && line["kind"] == "rewarded") {
                out.push_back("video " + line["result"].get<std::string>());
            } else if (event == "attribution") {
                std::string name = "?" + line["token"].get<std::string>();
                for (const auto& [key, token] : deployment.attributionTokens)
                    if (token == line["token"]) name = key;
                out.push_back("attribution " + name);
            } else if (event == "analytics") {
                out.push_back(Report(line, NextLoadedIndex(i)));
            }
        }
        return out;
    }
    // The template index of the first level loaded after trace line `from` (a start is reported
    // within its load, before the load's own trace line).
    int NextLoadedIndex(size_t from) const {
        for (size_t i = from; i < trace.size(); ++i) {
            if (trace[i]["event"] != "level_loaded") continue;
            const std::string path = trace[i]["template"];
            return std::stoi(path.substr(path.find_last_not_of("0123456789") + 1));
        }
        return -1;
    }
    // "#" for the level number when it is `loadedIndex` of an offered mode's start.
    static std::string Report(const json& r, int loadedIndex = -1) {
        const std::string kind = r["kind"];
        std::string s = kind == "level_started"     ? "started"
                        : kind == "level_completed" ? "completed"
                        : kind == "level_failed"    ? "failed"
                                                    : "event " + r["name"].get<std::string>();
        const int number = r["level"];
        const bool offered =
            r["params"].value("level_type", "") == "race" || r["params"].value("level_type", "") == "arena";
        s += " " +
             (kind == "level_started" && offered && number == loadedIndex ? "#" : std::to_string(number));
        for (const auto& [key, value] : r["params"].items()) {
            if (key == "level_type") {
                s += " " + value.get<std::string>();
            } else {
                s += " " + key + "=" + value.dump();
            }
        }
        return s;
    }
    std::vector<json> FileLines(const std::string& name) const {
        std::vector<json> lines;
        std::ifstream in(dir + "/" + name);
        for (std::string line; std::getline(in, line);) lines.push_back(json::parse(line));
        return lines;
    }

    std::string dir;
    std::vector<json> trace;
    GameManager* game = nullptr;
    LocalAdService* ads = nullptr;
};

// One play-through, row after row: each row's action and the reports it must cause, in order,
// with the markers that fix their moment. "#" stands for the index of the template just loaded.
TEST_F(AnalyticsEventsTest, EveryRowReportsItsCallWithItsValuesAtItsMoment) {
    using Kind = ScriptedAnswer::Kind;
    // The first level played is a template with hazards, so that the next one has some too.
    Boot({{std::string(UnlockManager::raceCountKey), UnlockManager::raceStride - 1},
          {std::string(GameManager::CurrentLevelIndexKey), 12}});
    UnlockManager* economy = Object::FindObjectOfType<UnlockManager>();
    ASSERT_NE(economy, nullptr);
    const auto video = [this](Kind kind, const std::string& button) {
        Answer(kind);
        Tap(button);
        Frames(2);
    };
    const auto fail = [this] {
        level()->PlayerDidMove(*level()->player);
        Obstacle* obstacle = level()->GetComponentInChildren<Obstacle>();
        ASSERT_NE(obstacle, nullptr);
        level()->ObstacleDidHitPlayer(*obstacle);
        Frames(60);  // the second-chance panel follows 0.8 s later
    };
    struct Row {
        const char* action;
        std::function<void()> act;
        std::vector<std::string> reports;
    };
    const Row rows[] = {
        {"the game starts", [] {}, {"started 0 normal", "load normal"}},
        {"a normal level completes", [&] { Win(); }, {"completed 0 normal"}},
        {"the success panel's video doubles the coins",
         [&] { video(Kind::Finished, "SuccessPanel/ClaimButton"); },
         {"video", "video finished", "attribution doubled_level_reward"}},
        {"continue opens the mystery box", [&] { Tap("SuccessPanel/ContinueButton"); }, {}},
        {"the mystery box's video gives its wheel",
         [&] {
             Tap("MysteryBoxPanel/TapToOpenButton");
             Frames(200);
             video(Kind::Finished, "MysteryBoxPanel/PopupPanel/RewardButton");
         },
         {"video", "video finished", "attribution mystery_box_reward"}},
        {"the map's shop button", [&] { Tap("MapPanel/ShopButton"); }, {"event shop_endscreen_tapped 1"}},
        {"the map's next level offers the race behind its offer",
         [&] {
             Tap("ShopPanel/BackButton");
             Tap("MapPanel/NextLevelButton");
         },
         {"started # race", "load race"}},
        {"the race refused",
         [&] { Tap("WannaRacePanel/NoThanksButton"); },
         {"started 1 normal", "load normal"}},
        {"the main-menu race button with an empty counter",
         [&] { Tap("MainMenuPanel/RaceButton"); },
         {"event wheel_race_button_tapped 1 progress=0"}},
        {"a level fails", fail, {"failed 1"}},
        {"the second-chance video",
         [&] { video(Kind::Finished, "SecondChancePanel/VideoButton"); },
         {"video", "video finished", "attribution second_chance"}},
        {"the level fails again", fail, {"failed 1"}},
        {"a restart after the failure",
         [&] { Tap("FailPanel/RestartButton"); },
         {"started 1 normal", "load normal"}},
        {"the main-menu arena button with a full counter",
         [&] {
             for (int i = 0; i < UnlockManager::arenaStride; ++i) economy->IncreaseArenaCount();
             Tap("MainMenuPanel/ArenaButton");
         },
         {"started # arena", "load arena", "event smash_arena_button_tapped 1 progress=8"}},
        {"the arena accepted",
         [&] { video(Kind::Finished, "WannaSmashPanel/AcceptButton"); },
         {"video", "event smash_arena_rewarded_tapped 1", "video finished", "attribution arena_accepted"}},
        {"the arena runs out", [&] { Frames(24 * 60); }, {"completed 13 arena"}},
        {"the map after the arena loads the normal level",
         [&] {
             Tap("SuccessPanel/ContinueButton");
             Tap("MapPanel/NextLevelButton");
         },
         {"started 1 normal", "load normal"}},
        {"the main-menu race button with a full counter",
         [&] {
             for (int i = 0; i < UnlockManager::raceStride; ++i) economy->IncreaseRaceCount();
             Tap("MainMenuPanel/RaceButton");
         },
         {"started # race", "load race", "event wheel_race_button_tapped 1 progress=5"}},
        {"the race accepted with no video",
         [&] { video(Kind::FailedToLoad, "WannaRacePanel/AcceptButton"); },
         {"video", "event wheel_race_rewarded_tapped 1", "video failed"}},
        {"the race accepted",
         [&] { video(Kind::Finished, "WannaRacePanel/AcceptButton"); },
         {"video", "event wheel_race_rewarded_tapped 1", "video finished", "attribution race_accepted"}},
        {"the race completes",
         [&] {
             Frames(4 * 60);  // the countdown
             Win();
         },
         {"completed 13 race"}},
        {"the map after the race loads the normal level",
         [&] {
             Tap("SuccessPanel/ContinueButton");
             Tap("MapPanel/NextLevelButton");
         },
         {"started 1 normal", "load normal"}},
        {"the main-menu shop button",
         [&] { Tap("MainMenuPanel/ShopButton"); },
         {"event shop_mainscreen_tapped 1"}},
        {"the shop's coin video",
         [&] { video(Kind::Finished, "ShopPanel/CoinsVideoButton"); },
         {"video", "video finished", "attribution shop_coin_reward"}},
        {"the shop's epic-wheel video",
         [&] { video(Kind::Finished, "ShopPanel/EpicVideoButton"); },
         {"video", "video finished", "attribution shop_epic_wheel"}},
        {"level 2 chosen from the level list",
         [&] {
             Tap("ShopPanel/BackButton");
             Tap("MainMenuPanel/LevelsButton");
             Tap("LevelSelectPanel/Grid/Level3");
         },
         {"started 2 normal", "attribution level_2", "load normal"}},
        {"level 2 chosen again sends its milestone no more",
         [&] {
             Tap("MainMenuPanel/LevelsButton");
             Tap("LevelSelectPanel/Grid/Level3");
         },
         {"started 2 normal", "load normal"}},
        {"a scale level chosen from the list",
         [&] {
             Tap("MainMenuPanel/LevelsButton");
             Tap("LevelSelectPanel/Grid/Level31");
         },
         {"started 30 normal", "load scale"}},
        {"a scale level completes and reports nothing", [&] { Win(); }, {}},
        {"the editor build's load reports nothing",
         [&] {
             game->MenuManagerEditorBuildLoadLevelButtonTapped(*Object::FindObjectOfType<MenuManager>(),
                                                               Environment::Snow, 2);
             Frames(2);  // the level wires itself on its first frame
         },
         {"load normal"}},
        {"a level won with three keys",
         [&] {
             Win();
             economy->IncreaseKeys(UnlockManager::maxKeys);
         },
         {"completed 30 normal"}},
        {"the chest's video",
         [&] {
             Tap("SuccessPanel/ContinueButton");
             video(Kind::Finished, "ChestPanel/RewardButton");
         },
         {"video", "video finished", "attribution chest_reward"}},
    };
    size_t mark = 0;  // the first row sees the start-up
    for (const Row& row : rows) {
        SCOPED_TRACE(row.action);
        row.act();
        EXPECT_THAT(Since(mark), ElementsAreArray(row.reports));
        mark = trace.size();
    }

    // The files hold what the trace saw, each line stamped with the game time of its report.
    Frames(1);
    std::vector<std::string> traced, tokens;
    for (const json& line : trace) {
        if (line["event"] == "analytics") traced.push_back(line["t"].dump() + " " + Report(line));
        if (line["event"] == "attribution")
            tokens.push_back(line["t"].dump() + " " + line["token"].get<std::string>());
    }
    std::vector<std::string> written, writtenTokens;
    for (const json& line : FileLines("analytics.jsonl"))
        written.push_back(line["t"].dump() + " " + Report(line));
    for (const json& line : FileLines("attribution.jsonl"))
        writtenTokens.push_back(line["t"].dump() + " " + line["event"].get<std::string>());
    EXPECT_EQ(written, traced);
    EXPECT_EQ(writtenTokens, tokens);
}

// The milestones of a normal load, from what an earlier session stored.
TEST_F(AnalyticsEventsTest, AMilestoneIsSentOnceWhenItsLevelLoadsAndNotAfterALaterOne) {
    struct Case {
        int displaying, logged;
        std::vector<std::string> reports;
    };
    const Case cases[] = {
        {1, 0, {"started 1 normal", "load normal"}},
        {2, 2, {"started 2 normal", "load normal"}},
        {2, 9, {"started 2 normal", "load normal"}},
        {9, 2, {"started 9 normal", "attribution level_9", "load normal"}},
        {49, 9, {"started 49 normal", "attribution level_49", "load normal"}},
        {99, 49, {"started 99 normal", "attribution level_99", "load normal"}},
        {99, 99, {"started 99 normal", "load normal"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.displaying) + " after " + std::to_string(c.logged));
        trace.clear();
        fs::remove_all(dir);
        Boot({{std::string(GameManager::DisplayingLevelKey), c.displaying}, {"AdjustLevelLog", c.logged}});
        EXPECT_THAT(Since(0), ElementsAreArray(c.reports));
        EXPECT_EQ(Prefs().GetInt("AdjustLevelLog"), std::max(c.displaying == 1 ? 0 : c.displaying, c.logged));
    }
}

// Report files that cannot be written (here devices, which are refused as not regular files): each
// warns once, the game plays on and its reports still reach the trace.
TEST_F(AnalyticsEventsTest, UnwritableReportFilesWarnOnceAndTheGamePlaysOn) {
    fs::create_directories(dir);
    fs::create_symlink("/dev/full", dir + "/analytics.jsonl");
    fs::create_symlink("/dev/full", dir + "/attribution.jsonl");
    Boot({{std::string(GameManager::DisplayingLevelKey), 2}});
    Win();
    Tap("SuccessPanel/ContinueButton");
    EXPECT_EQ(Since(0), (std::vector<std::string>{"started 2 normal", "attribution level_2", "load normal",
                                                  "completed 2 normal"}));
    int warnings = 0;
    for (const LogLine& l : logs) warnings += l.level == LogLevel::Warning ? 1 : 0;
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Analytics: cannot write " + dir +
                                               "/analytics.jsonl (not a regular file); reports are no "
                                               "longer saved"),
              1);
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Attribution: cannot write " + dir +
                                               "/attribution.jsonl (not a regular file); reports are no "
                                               "longer saved"),
              1);
    EXPECT_EQ(warnings, 2);
}

// The remote settings, read where they take effect with the defaults of the shipped file.
TEST_F(AnalyticsEventsTest, RemoteSettingsHaveTheirDefaultsAndTypesAndSwitchWhatTheySay) {
    std::ifstream file(SourceDir() + "/content/config/remote_config.json");
    EXPECT_EQ(json::parse(file),
              json::parse(R"({"tap_and_hold": false, "display_interstitial_after_level": false,
                                                 "tap_and_hold_speed": 10, "allow_jump": false,
                                                 "chill_length": 6})"));
    // A data folder's file overrides them; one of the wrong type falls back to its default.
    fs::create_directories(dir);
    std::ofstream(dir + "/remote_config.json")
        << R"({"tap_and_hold": true, "display_interstitial_after_level": true, "tap_and_hold_speed": "fast"})";
    Boot();
    EXPECT_TRUE(game->isTapAndHold());
    EXPECT_TRUE(level()->player->isTapAndHold);
    EXPECT_EQ(level()->player->tapAndHoldSpeed, 10);
    const auto warned = [this](std::string_view key) {
        return std::count_if(logs.begin(), logs.end(), [key](const LogLine& l) {
            return l.level == LogLevel::Warning && l.text.find(key) != std::string::npos;
        });
    };
    EXPECT_EQ(warned("'tap_and_hold_speed'"), 1);
    const size_t mark = trace.size();
    Win();
    std::vector<std::string> requests;
    for (size_t i = mark; i < trace.size(); ++i)
        if (trace[i]["event"] == "ad_request") requests.push_back(trace[i]["kind"]);
    EXPECT_THAT(requests, ::testing::Contains("interstitial"));
}

}  // namespace
}  // namespace rollover::testing

// The game manager in a small game scene made in code: a menu manager and an unlock manager, level
// templates defined in the library (a wheel, a finish, a key, one obstacle), and the scripted
// outside services. The order of the menu calls is read from the trace.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <limits>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "core/GameManager.h"
#include "core/GameTypes.h"
#include "economy/Const.h"
#include "economy/UnlockManager.h"
#include "levels/ChillLevel.h"
#include "levels/Level.h"
#include "levels/Obstacle.h"
#include "levels/RaceLevel.h"
#include "levels/Target.h"
#include "monetisation/AdManager.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/math/Random.h"
#include "platform/store/Prefs.h"
#include "player/CameraFollow.h"
#include "player/Player.h"
#include "smashables/Smashable.h"
#include "support/ChillContent.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "support/ScriptedServices.h"
#include "support/UiSoundsStandIn.h"
#include "ui/Localization.h"
#include "ui/MenuManager.h"
#include "ui/UILocalize.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Tokens of the test deployment, one per attribution event the game manager sends.
const std::map<std::string, std::string> kTokens{{"level_2", "lvl002"},
                                                 {"level_9", "lvl009"},
                                                 {"level_49", "lvl049"},
                                                 {"level_99", "lvl099"},
                                                 {"second_chance", "second"},
                                                 {"doubled_level_reward", "double"},
                                                 {"race_accepted", "raceok"},
                                                 {"arena_accepted", "arenok"},
                                                 {"wheel_store_reward", "wheels"},
                                                 {"smash_store_reward", "smashs"},
                                                 {"wheel_wash_reward", "washed"}};

// Builds the smallest playable level: a wheel at z 1 that rolls towards negative z, a finish at
// -20, a key at -10 and two separate spike groups, so that one instance can be failed twice. The
// finish lies inside the bounds of 4 and -30. The environment is None, so no environment template
// has to be defined with it.
json LevelTemplate(bool bonus = false) {
    // The raw string is cut in two around isBonusLevel so that the word true or false goes in
    // without quotes and parses as a JSON boolean, not as a string.
    return json::parse(R"({
      "name": "Level",
      "components": [{"type": "Level", "environment": "None", "player": "Wheel", "leftBounds": 4,
                      "rightBounds": -30, "isBonusLevel": )" +
                       std::string(bonus ? "true" : "false") + R"(}],
      "children": [
        {"name": "Wheel", "tag": "Player", "position": [0, 0, 1],
         "components": [{"type": "Rigidbody"}, {"type": "PanGestureRecognizer"}, {"type": "Player"}]},
        {"name": "Finish", "tag": "FinishTarget", "position": [0, 0, -20],
         "components": [{"type": "BoxCollider"}, {"type": "Target"}]},
        {"name": "Key", "tag": "KeyTarget", "position": [0, 0, -10],
         "components": [{"type": "BoxCollider"}, {"type": "Target"}]},
        {"name": "Spikes", "tag": "Obstacle", "position": [0, 0, -5],
         "children": [{"name": "Spike", "components": [{"type": "BoxCollider"}, {"type": "Obstacle"}]}]},
        {"name": "MoreSpikes", "tag": "Obstacle", "position": [0, 0, -8],
         "children": [{"name": "Spike", "components": [{"type": "BoxCollider"}, {"type": "Obstacle"}]}]}
      ]
    })");
}

// A level of a chosen kind, as the modes' own levels report theirs.
class KindLevel : public Level {
public:
    // Normal until the template's "kind" number is written here through the field that DefineKind
    // registers; type() then answers with it.
    LevelKind kind = LevelKind::Normal;
    [[nodiscard]] Type type() const override { return kind; }
};

// Takes the ordinary level and changes its root component to KindLevel with the kind stored as the
// enum's number. KindLevel has to be in the registry before such a template is loaded, which is
// why the tests go through DefineKind and do not define this template themselves.
json KindLevelTemplate(LevelKind kind) {
    json level = LevelTemplate();
    level["components"][0]["type"] = "KindLevel";
    level["components"][0]["kind"] = static_cast<int>(kind);
    return level;
}

// Fixture for calling the game manager's handlers directly. The constructor installs the scripted
// services and the templates, Boot then builds the scene, and a test reads the outcome from four
// records: the trace, the analytics reports, the ad calls and the attribution tokens. The scene
// pointers stay null until Boot, so stored entries, remote values and extra templates that the
// start-up depends on must be set before it.
class GameManagerTest : public EngineFixture {
protected:
    GameManagerTest() {
        // The templates name their components as text ("Level", "Target", "Player"), so the types
        // must be registered before a level is built from one.
        RegisterGameTypes(Registry());
        // The four doubles are installed here, ahead of Boot, so that the game manager already
        // meets them on its first frame, when it starts the ads, reads the remote settings and
        // reports the first level.
        ads = &ScriptedAdService::Install(engine);
        analytics = &RecordingAnalytics::Install(engine);
        attribution = &RecordingAttribution::Install(engine);
        remote = &FixedRemoteConfig::Install(engine);
        // Each trace line is copied into the fixture as it is written, so the vector keeps the
        // order in which menu calls, loads and ad requests happened. Several tests depend on that
        // order.
        engine.trace().SetSink([this](const json& line) { trace.push_back(line); });

        // The deployment gives one unit for each kind of ad and the token table above, so a test
        // can expect "lvl002" where the game sends the event level_2.
        json deployment{{"adUnits",
                         {{"rewardedVideo", {std::string(32, 'a')}},
                          {"banner", {std::string(32, 'b')}},
                          {"interstitial", {std::string(32, 'c')}}}},
                        {"attributionTokens", kTokens}};
        TemplateLibrary::Current().Define("config/deployment", deployment);
        // Defines Level0 to Level4, which matches the fixture's levelCount of 5. A test that
        // raises levelCount has to define the further templates as well.
        for (int i = 0; i < 5; ++i) DefineNormal(i);
    }

    // Makes the normal template at this index a level of the given kind. Defining the same path
    // again replaces the earlier template, so a test can turn Level1 into one kind after another
    // and load it by restarting.
    static void DefineKind(int index, LevelKind kind) {
        // The type is registered on first use only, since one test calls this for five kinds in a
        // row. Level is given as its base type, because the template still carries Level's own
        // fields, such as the bounds and the player.
        if (!Registry().Find("KindLevel"))
            Registry().Add<KindLevel, Level>("KindLevel").Field("kind", &KindLevel::kind);
        TemplateLibrary::Current().Define("Prefabs/ShortLevels/Level" + std::to_string(index),
                                          KindLevelTemplate(kind));
    }
    // Calling this for an index that is already defined replaces its template for later loads; the
    // level that is already built stays as it is.
    static void DefineNormal(int index, bool bonus = false) {
        TemplateLibrary::Current().Define("Prefabs/ShortLevels/Level" + std::to_string(index),
                                          LevelTemplate(bonus));
    }
    // Defines the content of the three other modes. The race and arena roots are plain Level
    // components, so the game loads them under their mode's name while the level itself still
    // reports the normal kind. Tests that need the modes' own behaviour define RaceLevel or
    // ArenaLevel roots over these.
    static void DefineModes() {
        // Three templates of each, although Boot sets the two counts to 2: the third is there for
        // the test that raises arenaLevelCount to 3.
        for (int i = 0; i < 3; ++i) {
            TemplateLibrary::Current().Define("Prefabs/RaceLevels/Level" + std::to_string(i),
                                              LevelTemplate());
            TemplateLibrary::Current().Define("Prefabs/ArenaLevels/Level" + std::to_string(i),
                                              LevelTemplate());
        }
        DefineChillContent();
    }

    // Builds the scene with the given stored entries, runs the first frame of the game manager and
    // the first frame of its level.
    void Boot(const std::map<std::string, int>& stored = {}) {
        // The entries go into the store before any manager exists, as if an earlier session had
        // left them, because the game manager chooses its first level from them.
        for (const auto& [key, value] : stored) Prefs().SetInt(key, value);
        menu = Object::Create("Menu")->AddComponent<MenuManager>();
        unlock = Object::Create("Unlock")->AddComponent<UnlockManager>();
        // Handed over at Boot, so changing the fixture's vector later has no effect; a test that
        // needs other items afterwards edits unlock->itemUnlockData itself.
        unlock->itemUnlockData = itemUnlockData;
        // Built inactive so the content fields are in place before Awake, as a template would have them.
        Object* o = engine.CreateObject("Game", nullptr, false);
        game = o->AddComponent<GameManager>();
        game->menuManager = menu;
        game->unlockManager = unlock;
        // Taken from the fixture, so a test can raise levelCount before Boot. The game manager
        // uses the count to decide which stored indices are valid and where the ordered advance
        // ends.
        game->levelCount = levelCount;
        // With two templates, a pick that must differ from the last one has a single possible
        // result. That makes the mode's template predictable: with nothing stored, the first race
        // and the first arena are Level1.
        game->raceLevelCount = 2;
        game->arenaLevelCount = 2;
        o->SetActive(true);
        Frames(2);
    }

    Level* level() const { return game->GetCurrentLevel(); }
    // Gives null when the level has no target with the tag. Win dereferences the result at once,
    // so it needs a template with both a finish and, when asked for, a key.
    Target* TargetTagged(const std::string& tag) const {
        for (Target* t : level()->GetComponentsInChildren<Target>()) {
            if (t->object().CompareTag(tag)) return t;
        }
        return nullptr;
    }
    // The first move, optionally the key, then the finish; the level completes on the next frame.
    void Win(bool withKey = false) {
        // The wheel has to move first: the move starts the level, and the key and the finish are
        // then hit in a running level. The key comes before the finish, as it must be collected by
        // the time the level completes.
        level()->PlayerDidMove(*level()->player);
        if (withKey) level()->TargetDidHitPlayer(*TargetTagged("KeyTarget"));
        level()->TargetDidHitPlayer(*TargetTagged("FinishTarget"));
        Frames(1);
        // A failed ASSERT leaves only this helper and not the test that called it, so the test
        // goes on after the failure is recorded.
        ASSERT_EQ(level()->state, Level::State::Succeed);
    }
    // Starts a normal level without finishing it. Tests use it before ClearTrace, so that the menu
    // calls of the start do not mix with those of the step they look at.
    void Move() { level()->PlayerDidMove(*level()->player); }
    // The first obstacle still standing hits the wheel.
    void Fail() { level()->ObstacleDidHitPlayer(*level()->GetComponentInChildren<Obstacle>()); }

    // "Call[args]" for every menu call traced since the last ClearTrace.
    std::vector<std::string> MenuCalls() const {
        // The arguments are dumped as compact JSON, which fixes the form of the expected strings:
        // no spaces, floats with a decimal part and an empty list as []. A call with 0.0 and true
        // reads "UpdateLevelProgress[0.0,true]", and one without arguments reads
        // "HideParticles[]".
        std::vector<std::string> out;
        for (const json& line : trace) {
            if (line["event"] == "menu") out.push_back(line["call"].get<std::string>() + line["args"].dump());
        }
        return out;
    }
    // Returns copies of the matching lines in trace order, so back() is the latest one and the
    // result stays valid after ClearTrace.
    std::vector<json> Events(const std::string& name) const {
        std::vector<json> out;
        for (const json& line : trace) {
            if (line["event"] == name) out.push_back(line);
        }
        return out;
    }
    // "mode template" of every level loaded since the last ClearTrace.
    std::vector<std::string> Loads() const {
        std::vector<std::string> out;
        for (const json& e : Events("level_loaded"))
            out.push_back(e["mode"].get<std::string>() + " " + e["template"].get<std::string>());
        return out;
    }
    // Empties three of the four records. The attribution tokens stay, so they add up over a test,
    // and a test that wants them per step must clear attribution->tokens itself.
    void ClearTrace() {
        trace.clear();
        analytics->reports.clear();
        ads->calls.clear();
    }

    ScriptedAdService* ads = nullptr;
    RecordingAnalytics* analytics = nullptr;
    RecordingAttribution* attribution = nullptr;
    FixedRemoteConfig* remote = nullptr;
    std::vector<json> trace;
    // Empty by default, so no level gives an item and the continue button leads to the chest or
    // the map.
    std::vector<ItemUnlockData> itemUnlockData;
    // Has to agree with the normal templates that are defined, here Level0 to Level4. Change it
    // before Boot, which copies it into the game manager.
    int levelCount = 5;
    MenuManager* menu = nullptr;
    UnlockManager* unlock = nullptr;
    GameManager* game = nullptr;
};

// Covers the whole start-up in one go: the load, what it stores and reports, the order of its menu
// calls and the links between the managers.
TEST_F(GameManagerTest, FirstStartWithAnEmptyStoreLoadsTheFirstLevelAndSavesItsIndex) {
    Boot();
    ASSERT_NE(level(), nullptr);
    EXPECT_EQ(level()->state, Level::State::Loaded);
    // The game manager is the delegate of the level, the menu, the unlock manager and the ad
    // manager through four different interfaces. The casts pick the matching base in each check.
    EXPECT_EQ(level()->levelDelegate.get(), static_cast<ILevel*>(game));
    EXPECT_EQ(level()->menuManager.get(), menu);
    EXPECT_EQ(game->GetDisplayingLevelIndex(), 0);
    EXPECT_EQ(engine.targetFrameRate, 60);

    EXPECT_TRUE(Prefs().HasKey(GameManager::CurrentLevelIndexKey));
    // The stored value is 0, so the default of -1 is what tells a stored zero from a missing
    // entry.
    EXPECT_EQ(Prefs().GetInt(GameManager::CurrentLevelIndexKey, -1), 0);
    // No autosave runs in tests: only the load's own save clears the flag.
    EXPECT_FALSE(Prefs().hasUnsavedChanges());
    EXPECT_THAT(attribution->tokens, IsEmpty());
    EXPECT_THAT(analytics->Lines(),
                ElementsAre(R"({"kind":"level_started","level":0,"params":{"level_type":"normal"}})"));

    const auto loaded = Events("level_loaded");
    ASSERT_EQ(loaded.size(), 1u);
    EXPECT_EQ(loaded[0]["mode"], "normal");
    EXPECT_EQ(loaded[0]["template"], "Prefabs/ShortLevels/Level0");
    EXPECT_EQ(loaded[0]["displaying"], 0);
    // The content of these tests has no chill run, so the main menu offers none.
    EXPECT_THAT(MenuCalls(),
                ElementsAre("DisplayMainMenuChillButton[false]", "UpdateLevelProgress[0.0,true]",
                            "DisplayRaceGamePanel[false]", "DisplayArenaGamePanel[false]",
                            "DisplayGamePanel[false]", "DisplayChillGamePanel[false]",
                            "DisplayTutorialPanel[true,false]", "DisplayMainMenu[true]", "HideParticles[]"));

    // Wiring, and the ad manager registered and started.
    EXPECT_EQ(menu->menuDelegate.get(), static_cast<IMenuManager*>(game));
    EXPECT_EQ(menu->gameManager.get(), game);
    EXPECT_EQ(menu->unlockManager.get(), unlock);
    EXPECT_EQ(unlock->unlockDelegate.get(), static_cast<IUnlockManager*>(game));
    AdManager* adManager = AdManager::Instance();
    EXPECT_EQ(adManager->adDelegate.get(), static_cast<IAdManager*>(game));
    // The ad service is asked to start and to show its cross-promotion during start-up, although
    // this scripted service has not yet said that it is ready.
    EXPECT_EQ(ads->CallCount("Initialize"), 1);
    EXPECT_EQ(ads->CallCount("ShowCrossPromo"), 1);
}

// Shows that two numbers are restored separately: the current index, 3, chooses the template,
// while the displaying number, 7, is what the player sees and what analytics reports. The store
// keys are written out here, so a renamed key, which would lose the progress of existing players,
// makes this test fail.
TEST_F(GameManagerTest, StoredProgressAndSteeringModeAreRestored) {
    remote->values["tap_and_hold"] = true;
    Boot({{"CurrentLevelIndex_v1.6", 3}, {"DisplayingLevel_v1.6", 7}});
    EXPECT_EQ(Loads(), std::vector<std::string>{"normal Prefabs/ShortLevels/Level3"});
    EXPECT_EQ(game->GetDisplayingLevelIndex(), 7);
    EXPECT_TRUE(level()->isTapAndHold());
    EXPECT_TRUE(level()->player->isTapAndHold);
    EXPECT_EQ(analytics->reports.at(0).level, 7);
}

// Both switches are booleans, and the remote side delivers an integer 1 and the text "yes".
// Neither is converted to true: steering stays on swipe, and the finished level goes straight to
// its success panel with no ad request.
TEST_F(GameManagerTest, RemoteSwitchOfTheWrongTypeFallsBackToItsDefault) {
    remote->values["tap_and_hold"] = 1;
    remote->values["display_interstitial_after_level"] = std::string("yes");
    Boot();
    EXPECT_FALSE(game->isTapAndHold());
    ClearTrace();
    Win();
    EXPECT_THAT(Events("ad_request"), IsEmpty());
    EXPECT_THAT(MenuCalls(), ::testing::Contains(::testing::StartsWith("DisplaySuccessPanel")));
}

// The first pass boots with the switch off and the second turns it on in the running game, so the
// setting must be read when a level completes and not once at the start. The menu calls are the
// same in both passes; the interstitial adds a request but does not replace the success panel.
TEST_F(GameManagerTest, InterstitialAfterLevelRoutesTheOutcomeThroughTheAdManager) {
    for (bool interstitial : {false, true}) {
        SCOPED_TRACE(interstitial);
        remote->values["display_interstitial_after_level"] = interstitial;
        if (!game) Boot();
        // The level is started before the trace is cleared. Win moves the wheel again, but a level
        // that has already started adds no second set of start calls, so the list below holds the
        // completion alone.
        Move();
        ClearTrace();
        Win();
        EXPECT_EQ(Events("ad_request").size(), interstitial ? 1u : 0u);
        EXPECT_THAT(MenuCalls(),
                    ElementsAre("DisplayTutorialPanel[false,false]",
                                "DisplaySuccessPanel[0," + std::to_string(game->lastEarnedCoins()) + "]",
                                "DisplaySwipeToFinishPanel[false]"));
        game->MenuManagerRestartLevelTapped(*menu);
        Frames(1);
    }
}

// A full set is three keys. Two stored keys survive the first load, the third makes the set full
// and the next normal load empties it. The race, editor and chill loads that follow each leave a
// full set of three in place.
TEST_F(GameManagerTest, NormalLoadsClearAFullSetOfKeysOtherLoadsKeepThem) {
    Prefs().SetInt(UnlockManager::keyCountKey, 2);
    Boot();
    EXPECT_EQ(unlock->GetCurrentKeyCount(), 2);
    unlock->IncreaseKeys(1);
    game->MenuManagerRestartLevelTapped(*menu);
    EXPECT_EQ(unlock->GetCurrentKeyCount(), 0);

    DefineModes();
    unlock->IncreaseKeys(3);
    Prefs().SetInt(UnlockManager::raceCountKey, 5);
    // The race counter was written straight into the store, so the unlock manager is told to read
    // its values again before the race button looks at the counter.
    unlock->Refresh();
    game->MenuManagerMainMenuWRButtonTapped(*menu);
    ASSERT_EQ(Events("level_loaded").back()["mode"], "race");
    EXPECT_EQ(unlock->GetCurrentKeyCount(), 3);
    game->MenuManagerEditorBuildLoadLevelButtonTapped(*menu, Environment::None, 1);
    EXPECT_EQ(unlock->GetCurrentKeyCount(), 3);
    game->MenuManagerMainMenuChillButtonTapped(*menu);
    EXPECT_EQ(unlock->GetCurrentKeyCount(), 3);
}

// A milestone is sent when its level loads and the stored one is lower, and the stored value only
// ever rises. Displaying 9 with 2 stored sends lvl009 and stores 9; displaying 2 with 9 stored
// sends nothing and keeps 9. Level 3 is no milestone, so the stored 0 stays.
TEST_F(GameManagerTest, AttributionMilestonesAreSentOncePerInstallation) {
    struct Case {
        int displaying;
        int storedMilestone;
        std::vector<std::string> tokens;
        int milestoneAfter;
    };
    const Case cases[] = {
        {2, 0, {"lvl002"}, 2}, {2, 9, {}, 9},           {9, 2, {"lvl009"}, 9},
        {9, 9, {}, 9},         {49, 9, {"lvl049"}, 49}, {99, 49, {"lvl099"}, 99},
        {3, 0, {}, 0},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.displaying);
        // The level list loads the template with the same number as the chosen level, so numbers
        // such as 49 and 99 need a template of their own here.
        DefineNormal(c.displaying);
        Prefs().SetInt("AdjustLevelLog", c.storedMilestone);
        // The tokens of the previous case are dropped, so that the expected list covers just the
        // two loads of this one.
        attribution->tokens.clear();
        // Loaded twice, as a restart would.
        game->MenuManagerLoadLevelTapped(*menu, c.displaying);
        game->MenuManagerRestartLevelTapped(*menu);
        EXPECT_EQ(attribution->tokens, c.tokens);
        EXPECT_EQ(Prefs().GetInt("AdjustLevelLog", -1), c.milestoneAfter);
    }
}

// A choice from the level list sets both numbers, the displaying number and the template index, to
// the chosen level. Both are saved within the same call, as the missing unsaved changes show.
TEST_F(GameManagerTest, LevelSelectStoresTheDisplayingNumberAndLoadsThatTemplate) {
    Boot();
    ClearTrace();
    game->MenuManagerLoadLevelTapped(*menu, 4);
    EXPECT_EQ(Loads(), std::vector<std::string>{"normal Prefabs/ShortLevels/Level4"});
    EXPECT_EQ(game->GetDisplayingLevelIndex(), 4);
    EXPECT_EQ(Prefs().GetInt(GameManager::DisplayingLevelKey), 4);
    EXPECT_EQ(Prefs().GetInt(GameManager::CurrentLevelIndexKey), 4);
    EXPECT_FALSE(Prefs().hasUnsavedChanges());
    EXPECT_EQ(analytics->reports.at(0).level, 4);
}

// A failed load must leave the running level untouched. Template 40 is not defined at all, while
// 41 exists but has no Level on its root. Both are refused with an error, and neither leaves a
// level_loaded line in the trace.
TEST_F(GameManagerTest, AMissingTemplateKeepsTheCurrentLevel) {
    Boot();
    Level* before = level();
    ClearTrace();
    game->MenuManagerEditorBuildLoadLevelButtonTapped(*menu, Environment::None, 40);
    game->MenuManagerRestartLevelTapped(*menu);  // a good load still works after it
    EXPECT_EQ(
        CountLogs(
            LogLevel::Error,
            "Level template 'Prefabs/ShortLevels/Level40' could not be loaded; the current level is kept"),
        1);
    EXPECT_EQ(Loads(), std::vector<std::string>{"normal Prefabs/ShortLevels/Level0"});
    EXPECT_NE(level(), before);

    // A template whose root is no level is refused the same way.
    TemplateLibrary::Current().Define("Prefabs/ShortLevels/Level41", json{{"name", "Empty"}});
    before = level();
    game->MenuManagerLoadLevelTapped(*menu, 41);
    // A frame passes before the check, so a level that was only marked for removal, or replaced a
    // little later, would be noticed too.
    Frames(1);
    EXPECT_EQ(level(), before);
    EXPECT_EQ(CountLogs(LogLevel::Error,
                        "Level template 'Prefabs/ShortLevels/Level41' has no Level on its root; the current "
                        "level is kept"),
              1);
}

TEST_F(GameManagerTest, AStoredLevelThatCannotBePlayedFallsBackToLevelZeroAndIsStored) {
    // Level 3 is there by name but holds no level, as a damaged template would.
    TemplateLibrary::Current().Define("Prefabs/ShortLevels/Level3", json{{"name", "Empty"}});
    // With five levels the valid indices are 0 to 4. So 5 is the first one past the end, -1 lies
    // below the range and the largest int is an extreme value; these three are refused by the
    // range check. Index 3 passes that check and fails at its template, which is why its warning
    // reads differently.
    for (int stored : {5, -1, std::numeric_limits<int>::max(), 3}) {
        SCOPED_TRACE(stored);
        Prefs().SetInt(GameManager::CurrentLevelIndexKey, stored);
        // Logs and trace are emptied for each stored value, because the checks below expect
        // exactly one load and one warning per case.
        logs.clear();
        ClearTrace();
        // The first value is tried as a start-up and the others as a restart of the running game.
        // A restart reads the index from the store again, so the same fallback has to work on both
        // ways in.
        if (!game) {
            Boot();
        } else {
            game->MenuManagerRestartLevelTapped(*menu);
            Frames(1);
        }
        EXPECT_EQ(Loads(), std::vector<std::string>{"normal Prefabs/ShortLevels/Level0"});
        ASSERT_NE(level(), nullptr);
        EXPECT_EQ(Prefs().GetInt(GameManager::CurrentLevelIndexKey), 0);
        EXPECT_EQ(
            CountLogs(LogLevel::Warning, stored == 3 ? "Level 3 could not be loaded; level 0 is played and "
                                                       "stored instead"
                                                     : "The stored level index " + std::to_string(stored) +
                                                           " names none of the 5 levels; level 0 is played "
                                                           "and stored instead"),
            1);
    }
}

// Continue normally adds one to the displaying number. At the largest int that addition would
// overflow, which is undefined for a signed number, so the value must stay where it is, both in
// the store and in the game.
TEST_F(GameManagerTest, TheDisplayingNumberStopsAtTheLargestIntInsteadOfOverflowing) {
    const int most = std::numeric_limits<int>::max();
    Boot({{"DisplayingLevel_v1.6", most}, {"CurrentLevelIndex_v1.6", 1}});
    Win();
    game->MenuManagerSuccessPanelContinueButtonTapped(*menu);
    EXPECT_EQ(Prefs().GetInt(GameManager::DisplayingLevelKey), most);
    EXPECT_EQ(game->GetDisplayingLevelIndex(), most);
}

// A first move hides the main menu and the tutorial and then fills the game panel from the present
// state: displaying number 6 and the two stored keys. The cross-promotion belongs to the main menu
// and goes away with it.
TEST_F(GameManagerTest, FirstMoveStartsANormalLevelWithTheGamePanel) {
    Prefs().SetInt(UnlockManager::keyCountKey, 2);
    Boot({{"DisplayingLevel_v1.6", 6}});
    ClearTrace();
    level()->PlayerDidMove(*level()->player);
    EXPECT_EQ(level()->state, Level::State::Started);
    EXPECT_THAT(MenuCalls(), ElementsAre("DisplayMainMenu[false]", "DisplayTutorialPanel[false,false]",
                                         "DisplayGamePanel[true]", "UpdateLevelIndex[6]",
                                         "UpdateGamePanelCoins[]", "UpdateGamePanelKeys[2]"));
    EXPECT_THAT(ads->calls, ElementsAre("HideCrossPromo"));

    ClearTrace();
    // The second value is the progress of a computer's wheel, which a normal level does not have,
    // so it does not appear in the call. 0.25 is exact in binary, so it prints without rounding
    // digits.
    game->LevelDidProgress(*level(), 0.25f, 0);
    EXPECT_THAT(MenuCalls(), ElementsAre("UpdateLevelProgress[0.25,false]"));
}

// Picking up a key only shows it; the key is paid when the level completes. The panel therefore
// gets the held count plus one, limited to three: 0 shows 1, 2 shows 3, and 3 still shows 3.
TEST_F(GameManagerTest, ACollectedKeyShowsOneMoreKeyUpToAFullSetWithItsJingle) {
    Boot();
    AudioSource* jingle = AddUiSoundsStandIn("Pop")->Source(UiSound::Key);
    for (auto [held, shown] : {std::pair{0, 1}, {2, 3}, {3, 3}}) {
        SCOPED_TRACE(held);
        unlock->ClearKeys();
        unlock->IncreaseKeys(held);
        ClearTrace();
        // Stopped before each case, so that isPlaying afterwards proves a new start and not the
        // end of the previous jingle.
        jingle->Stop();
        game->LevelDidCollectKey(*level());
        EXPECT_THAT(MenuCalls(), ElementsAre("UpdateGamePanelKeys[" + std::to_string(shown) + "]"));
        EXPECT_TRUE(jingle->isPlaying());
    }
}

TEST_F(GameManagerTest, SmashOnAnEmojiLevelShowsAnEmojiForTwoSeconds) {
    TemplateLibrary::Current().Define("Prefabs/EmojiParticles/EmojiParticle0", json{{"name", "Emoji"}});
    Boot();
    // Counts the live objects by name over the whole engine, because the emoji is not reached
    // through a member of the level or the game manager. Returning true keeps the walk going to
    // the last object.
    auto emojis = [&] {
        int n = 0;
        engine.ForEachObject([&](Object* o) {
            n += o->name() == "Emoji" ? 1 : 0;
            return true;
        });
        return n;
    };
    game->LevelDidSmash(*level());
    EXPECT_EQ(emojis(), 0);
    level()->generateEmojiOnSmash = true;
    game->LevelDidSmash(*level());
    EXPECT_EQ(emojis(), 1);
    // Two seconds are 120 frames at 60 a second. The emoji is still there after 119 and must be
    // gone after 121, which leaves one frame of tolerance on each side.
    Frames(119);
    EXPECT_EQ(emojis(), 1);
    Frames(2);
    EXPECT_EQ(emojis(), 0);
}

// Plays the same level twenty times. A normal win pays 60 to 79 coins, drawn anew each time, and a
// bonus level pays a fixed 125. The restart between the runs does not advance the level, so the
// completion reports keep the number 1.
TEST_F(GameManagerTest, CompletionPaysCoinsAndTheKeyAndRaisesTheCounters) {
    Boot({{"DisplayingLevel_v1.6", 1}, {"CurrentLevelIndex_v1.6", 1}});
    std::set<int> paid;
    for (int run = 0; run < 20; ++run) {
        const int coinsBefore = unlock->GetCurrentCoinCount();
        analytics->reports.clear();
        // Only the first run collects the key, so the count must still be 1 after all twenty. A
        // single key is not a full set, so the restarts between the runs do not clear it.
        Win(/*withKey=*/run == 0);
        const int earned = unlock->GetCurrentCoinCount() - coinsBefore;
        EXPECT_EQ(earned, game->lastEarnedCoins());
        EXPECT_GE(earned, 60);
        EXPECT_LE(earned, 79);
        paid.insert(earned);
        EXPECT_THAT(analytics->Lines(),
                    ElementsAre(R"({"kind":"level_completed","level":1,"params":{"level_type":"normal"}})"));
        if (run == 0) {
            EXPECT_EQ(unlock->GetCurrentKeyCount(), 1);
            EXPECT_EQ(unlock->GetRaceCount(), 1);
            EXPECT_EQ(unlock->GetArenaCount(), 1);
        }
        game->MenuManagerRestartLevelTapped(*menu);
        Frames(1);
    }
    EXPECT_EQ(unlock->GetCurrentKeyCount(), 1);
    EXPECT_GT(paid.size(), 3u);  // a fresh draw each time

    // Template 1 is replaced by a bonus level under the same path, and the restart builds the new
    // one.
    DefineNormal(1, /*bonus=*/true);
    game->MenuManagerRestartLevelTapped(*menu);
    Frames(1);
    const int coinsBefore = unlock->GetCurrentCoinCount();
    Win();
    EXPECT_EQ(unlock->GetCurrentCoinCount() - coinsBefore, 125);
}

// Follows the amounts through one doubled reward. 500 coins and the earned 70 make 570, a skipped
// video leaves that alone, and a finished one adds 140 to reach 710. The animation gets the earned
// coins, the balance before the payment and the amount paid: 70, 570, 140.
TEST_F(GameManagerTest, TheDoubledRewardPaysTwiceTheEarnedCoinsOnAFinishedVideo) {
    Boot();
    ads->CompleteInitialization();
    Frames(1);
    unlock->IncreaseCoins(500);
    // A seed whose first draw pays 70.
    uint64_t seed = 1;
    // Tries seeds one after another until the first price drawn is 70. This keeps exact amounts in
    // the test without depending on which numbers the generator gives for a particular seed.
    for (;; ++seed) {
        Random::InitState(seed);
        if (Const::LevelCompletionPrice() == 70) break;
    }
    // Win's steps are written out here because the seed has to be set between the finish and the
    // next frame. The level completes and draws its price in that frame, so the draw is the first
    // one after InitState.
    level()->PlayerDidMove(*level()->player);
    level()->TargetDidHitPlayer(*TargetTagged("FinishTarget"));
    Random::InitState(seed);
    Frames(1);
    ASSERT_EQ(game->lastEarnedCoins(), 70);
    ASSERT_EQ(unlock->GetCurrentCoinCount(), 570);

    // The answers are used in order, one per video: the first tap meets a skipped video and the
    // second a finished one. The result reaches the game on the frame after the tap.
    ads->rewarded = {ScriptedRewarded::Skipped, ScriptedRewarded::Finished};
    ClearTrace();
    game->MenuManagerSuccessPanelAdButtonTapped(*menu);
    Frames(1);
    EXPECT_EQ(unlock->GetCurrentCoinCount(), 570);
    EXPECT_THAT(MenuCalls(), IsEmpty());
    EXPECT_THAT(attribution->tokens, IsEmpty());

    game->MenuManagerSuccessPanelAdButtonTapped(*menu);
    Frames(1);
    EXPECT_EQ(unlock->GetCurrentCoinCount(), 710);
    EXPECT_THAT(MenuCalls(), ElementsAre("AnimateSuccessPanelAfterClaim[70,570,140]"));
    EXPECT_THAT(attribution->tokens, ElementsAre("double"));
    EXPECT_EQ(game->lastEarnedCoins(), 70);
}

// Shows the order of precedence after a win. An item due at this level comes first, even with
// three keys; without an item a full set opens the chest; otherwise the map follows. Each case
// wins one key itself, so 2 held become 3 and 1 held becomes 2.
TEST_F(GameManagerTest, ContinueAfterANormalLevelShowsTheMysteryBoxTheChestOrTheMap) {
    struct Case {
        const char* name;
        int keysHeld;  // before the level's own key
        bool itemAtThisLevel;
        std::string shown;
    };
    const Case cases[] = {
        {"item", 2, true, "DisplayMysteryBoxPanel[0]"},
        {"three keys", 2, false, "DisplayChestPanel"},
        {"two keys", 1, false, "DisplayMapPanel[true,"},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Read before the win, because the item must belong to the level that was just finished,
        // while the continue button already moves the displaying number on by one.
        const int displaying = game->GetDisplayingLevelIndex();
        unlock->itemUnlockData.clear();
        if (c.itemAtThisLevel) unlock->itemUnlockData.push_back({displaying, Item::Apple});
        unlock->ClearKeys();
        unlock->IncreaseKeys(c.keysHeld);
        Win(/*withKey=*/true);
        ClearTrace();
        game->MenuManagerSuccessPanelContinueButtonTapped(*menu);
        const auto calls = MenuCalls();
        ASSERT_EQ(calls.size(), 2u);
        EXPECT_EQ(calls[0], "HideSuccessPanel[]");
        EXPECT_THAT(calls[1], ::testing::StartsWith(c.shown));
        EXPECT_EQ(game->GetDisplayingLevelIndex(), displaying + 1);
        // The continue advanced the level but loads nothing: the map (or what follows) does.
        EXPECT_THAT(Loads(), IsEmpty());
        // Loads the level the continue advanced to, so the next case starts from a fresh one.
        game->MenuManagerRestartLevelTapped(*menu);
        Frames(1);
    }
    ClearTrace();
    // The mystery box and the chest both end at the map, with the same displaying number. Each
    // hides its own panel first.
    game->MenuManagerMysteryBoxDone(*menu);
    game->MenuManagerChestContinueButtonTapped(*menu);
    const std::string map = "DisplayMapPanel[true," + std::to_string(game->GetDisplayingLevelIndex()) + "]";
    EXPECT_THAT(MenuCalls(), ElementsAre("HideMysteryBoxPanel[]", map, "HideChestPanel[]", map));
}

// A scale level comes from the normal templates and takes the normal advance, from 2 to 3. The
// mode in the trace is still "scale", and the level itself turns tap-and-hold off even though the
// remote setting is on.
TEST_F(GameManagerTest, AWonScaleLevelAdvancesToTheNextLevelLikeANormalOne) {
    DefineKind(2, LevelKind::Scale);
    remote->values["tap_and_hold"] = true;
    Boot({{"DisplayingLevel_v1.6", 2}, {"CurrentLevelIndex_v1.6", 2}});
    ASSERT_EQ(level()->type(), LevelKind::Scale);
    EXPECT_EQ(Events("level_loaded").back()["mode"], "scale");
    // Swiping steers nothing here, but the tutorial still shows the remote steering mode.
    EXPECT_FALSE(level()->isTapAndHold());
    const auto calls = MenuCalls();
    EXPECT_NE(std::find(calls.begin(), calls.end(), "DisplayTutorialPanel[true,true]"), calls.end());
    Win();
    game->MenuManagerSuccessPanelContinueButtonTapped(*menu);
    EXPECT_EQ(game->GetDisplayingLevelIndex(), 3);
    EXPECT_EQ(Prefs().GetInt(GameManager::CurrentLevelIndexKey), 3);
    game->MenuManagerMapNextLevelButtonTapped(*menu);
    Frames(1);
    EXPECT_EQ(level()->type(), LevelKind::Normal);
    EXPECT_EQ(Loads().back(), "normal Prefabs/ShortLevels/Level3");
}

// Thirty levels are played in order, and after the last one the next index is drawn from 0 to 29.
// The displaying number keeps counting regardless: from 29, forty more wins bring it to 69.
TEST_F(GameManagerTest, TheLevelAdvanceGoesInOrderThenRandomlyPastTheLastTemplate) {
    levelCount = 30;
    for (int i = 0; i < 30; ++i) DefineNormal(i);
    Boot({{"DisplayingLevel_v1.6", 27}, {"CurrentLevelIndex_v1.6", 27}});
    // Displaying 27 and 28 are followed by C + 1; completing 29 (the 30th level) picks at random.
    for (int expected : {28, 29}) {
        Win();
        game->MenuManagerSuccessPanelContinueButtonTapped(*menu);
        EXPECT_EQ(Prefs().GetInt(GameManager::CurrentLevelIndexKey), expected);
        EXPECT_FALSE(Prefs().hasUnsavedChanges());
        game->MenuManagerMapNextLevelButtonTapped(*menu);
        EXPECT_EQ(game->currentLevelIdx(), expected);
        Frames(1);
    }
    std::set<int> picked;
    for (int run = 0; run < 40; ++run) {
        Win();
        game->MenuManagerSuccessPanelContinueButtonTapped(*menu);
        const int next = Prefs().GetInt(GameManager::CurrentLevelIndexKey);
        EXPECT_GE(next, 0);
        EXPECT_LT(next, 30);
        picked.insert(next);
        // Restart loads the stored normal level without looking at the race and arena counters.
        // Forty normal wins fill both, so the map's button would try to offer those modes here.
        game->MenuManagerRestartLevelTapped(*menu);
        Frames(1);
    }
    EXPECT_GT(picked.size(), 10u);
    EXPECT_EQ(game->GetDisplayingLevelIndex(), 29 + 40);
    EXPECT_EQ(Prefs().GetInt(GameManager::DisplayingLevelKey), 69);
}

// The counters are full at 5 for a race and 8 for an arena. A full race counter wins over a full
// arena one, and the chill run is considered when both are short: displaying 3 gets it in these
// cases, 2 and 4 do not.
TEST_F(GameManagerTest, MapNextLevelOffersARaceAnArenaOrTheChillRunElseLoadsTheNextLevel) {
    DefineModes();
    struct Case {
        int raceCount;
        int arenaCount;
        int displaying;
        std::string mode;
        std::string offer;  // the call after the four HUD panels are hidden; empty for none
    };
    const Case cases[] = {
        {5, 8, 3, "race", "DisplayWannaRacePanel[true]"},  // the race comes first
        {4, 8, 3, "arena", "DisplayWannaSmashPanel[true]"},
        {4, 7, 3, "chill", "DisplayWannaChillPanel[true]"},
        {4, 7, 4, "normal", ""},
        {0, 0, 2, "normal", ""},
    };
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.mode + " " + std::to_string(c.displaying));
        Prefs().SetInt(UnlockManager::raceCountKey, c.raceCount);
        Prefs().SetInt(UnlockManager::arenaCountKey, c.arenaCount);
        // Loading from the level list sets the displaying number for the case and replaces the
        // mode level that the previous case left behind.
        game->MenuManagerLoadLevelTapped(*menu, c.displaying);
        ClearTrace();
        game->MenuManagerMapNextLevelButtonTapped(*menu);
        const auto loaded = Events("level_loaded");
        // One load, even when a mode is offered: the mode's level is built at once and waits
        // behind its offer, and the next normal level is loaded only if nothing is offered.
        ASSERT_EQ(loaded.size(), 1u);
        EXPECT_EQ(loaded[0]["mode"], c.mode);
        const auto calls = MenuCalls();
        if (c.offer.empty()) {
            EXPECT_EQ(calls.back(), "HideParticles[]");
        } else {
            ASSERT_GE(calls.size(), 5u);
            EXPECT_THAT(std::vector<std::string>(calls.end() - 5, calls.end()),
                        ElementsAre("DisplayGamePanel[false]", "DisplayRaceGamePanel[false]",
                                    "DisplayArenaGamePanel[false]", "DisplayChillGamePanel[false]", c.offer));
        }
    }
    // One race was loaded in this test. With two templates and nothing stored before, the pick had
    // to avoid 0, so index 1 was kept.
    EXPECT_EQ(Prefs().GetInt(GameManager::LastLoadedRaceLevelIdxKey), 1);
}

// DefineModes is left out, so the full race counter leads to a template that does not exist. From
// the map the player still needs a level to go on, so the stored normal one is loaded and no offer
// is shown.
TEST_F(GameManagerTest, AModeWhoseTemplateIsMissingFallsBackToTheNextNormalLevel) {
    Boot();
    Prefs().SetInt(UnlockManager::raceCountKey, 5);
    game->MenuManagerRestartLevelTapped(*menu);
    ClearTrace();
    game->MenuManagerMapNextLevelButtonTapped(*menu);
    EXPECT_EQ(Loads(), std::vector<std::string>{"normal Prefabs/ShortLevels/Level0"});
    EXPECT_THAT(MenuCalls(), ::testing::Not(::testing::Contains("DisplayWannaRacePanel[true]")));
    EXPECT_EQ(
        CountLogs(
            LogLevel::Error,
            "Level template 'Prefabs/RaceLevels/Level1' could not be loaded; the current level is kept"),
        1);

    // From the main menu nothing changes but the report.
    ClearTrace();
    // The main menu already has a normal level behind it, so a failed race load needs no
    // replacement. The tap itself is still reported.
    game->MenuManagerMainMenuWRButtonTapped(*menu);
    EXPECT_THAT(Loads(), IsEmpty());
    EXPECT_THAT(MenuCalls(), IsEmpty());
    EXPECT_EQ(analytics->reports.size(), 1u);
}

TEST_F(GameManagerTest, RandomRaceAndArenaPicksNeverRepeatTheLastTemplate) {
    DefineModes();
    Prefs().SetInt(UnlockManager::raceCountKey, 5);
    Prefs().SetInt(UnlockManager::arenaCountKey, 8);
    Boot();
    // With two templates the picks alternate, starting away from the stored one (0).
    std::vector<std::string> races;
    for (int i = 0; i < 4; ++i) {
        ClearTrace();
        game->MenuManagerMainMenuWRButtonTapped(*menu);
        races.push_back(Loads().at(0));
    }
    EXPECT_THAT(races, ElementsAre("race Prefabs/RaceLevels/Level1", "race Prefabs/RaceLevels/Level0",
                                   "race Prefabs/RaceLevels/Level1", "race Prefabs/RaceLevels/Level0"));
    // Raised on the game manager directly, as Boot is over. With three templates there is a real
    // choice between two, so the loop checks both rules: no pick equals the one before it, and
    // thirty picks reach all three.
    game->arenaLevelCount = 3;
    std::string last;
    std::set<std::string> seen;
    for (int i = 0; i < 30; ++i) {
        ClearTrace();
        game->MenuManagerMainMenuSAButtonTapped(*menu);
        const std::string arena = Loads().at(0);
        EXPECT_NE(arena, last);
        seen.insert(arena);
        last = arena;
    }
    EXPECT_EQ(seen.size(), 3u);
    EXPECT_EQ("arena Prefabs/ArenaLevels/Level" +
                  std::to_string(Prefs().GetInt(GameManager::LastLoadedArenaLevelIdxKey)),
              last);
}

// Tests both sides of each threshold: 4 and 5 for the race, 7 and 8 for the arena. A tap below it
// does nothing but send its report with the progress. On a full counter the level's start is
// reported first and the tap last.
TEST_F(GameManagerTest, MainMenuRaceAndArenaButtonsOfferOnlyAFullCounterAndAlwaysReport) {
    DefineModes();
    struct Case {
        bool race;
        int count;
        bool offered;
    };
    const Case cases[] = {{true, 4, false}, {true, 5, true}, {false, 7, false}, {false, 8, true}};
    Boot();
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.race ? "race " : "arena ") + std::to_string(c.count));
        Prefs().SetInt(c.race ? UnlockManager::raceCountKey : UnlockManager::arenaCountKey, c.count);
        // Goes back to a normal level after an offer from the case before, with the new counter
        // already in the store.
        game->MenuManagerRestartLevelTapped(*menu);
        ClearTrace();
        if (c.race) {
            game->MenuManagerMainMenuWRButtonTapped(*menu);
        } else {
            game->MenuManagerMainMenuSAButtonTapped(*menu);
        }
        const std::string event = c.race ? "wheel_race_button_tapped" : "smash_arena_button_tapped";
        const std::string report = R"({"kind":"event","level":0,"name":")" + event +
                                   R"(","params":{"progress":)" + std::to_string(c.count) + "}}";
        EXPECT_EQ(analytics->Lines().back(), report);
        if (!c.offered) {
            EXPECT_THAT(Loads(), IsEmpty());
            EXPECT_THAT(MenuCalls(), IsEmpty());
            EXPECT_THAT(ads->calls, IsEmpty());
            continue;
        }
        EXPECT_EQ(Loads().size(), 1u);
        EXPECT_EQ(analytics->reports.at(0).kind, AnalyticsKind::LevelStarted);
        EXPECT_FALSE(level()->isTapAndHold());
        const auto calls = MenuCalls();
        ASSERT_GE(calls.size(), 5u);
        EXPECT_THAT(std::vector<std::string>(calls.end() - 5, calls.end()),
                    ElementsAre("DisplayMainMenu[false]", "DisplayGamePanel[false]",
                                c.race ? "DisplayRaceGamePanel[false]" : "DisplayArenaGamePanel[false]",
                                "DisplayTutorialPanel[false,false]",
                                c.race ? "DisplayWannaRacePanel[true]" : "DisplayWannaSmashPanel[true]"));
        EXPECT_THAT(ads->calls, ElementsAre("HideCrossPromo"));
    }
}

// Every mode's load: its template, its own menu calls up to the trace of the load, its start report,
// its steering with the remote tap-and-hold setting on, and where its index is kept.
TEST_F(GameManagerTest, EveryModeLoadsItsTemplateWithItsOwnStepsLabelAndSteering) {
    DefineModes();
    remote->values["tap_and_hold"] = true;
    Prefs().SetInt(UnlockManager::raceCountKey, 5);
    Prefs().SetInt(UnlockManager::arenaCountKey, 8);
    Boot();
    const std::vector<std::string> mainMenuOver = {
        "UpdateLevelProgress[0.0,true]", "DisplayRaceGamePanel[false]",
        "DisplayArenaGamePanel[false]",  "DisplayGamePanel[false]",
        "DisplayChillGamePanel[false]",  "DisplayTutorialPanel[true,true]",
        "DisplayMainMenu[true]",         "HideParticles[]"};
    std::vector<std::string> editorOver = mainMenuOver;
    // Entry 4 is DisplayChillGamePanel, counting from 0. If the order of the list above changes,
    // this position must change with it.
    editorOver.erase(editorOver.begin() + 4);  // the editor load keeps the chill panel as it is
    struct Case {
        std::string loaded;  // "mode template"
        std::function<void(GameManager&, MenuManager&)> load;
        std::vector<std::string> calls;
        std::string started;  // the start report, empty for none
        bool tapAndHold;
        std::string storeKey;  // where the index is kept, empty for nowhere
        int stored;
    };
    const Case cases[] = {
        {"normal Prefabs/ShortLevels/Level2",
         [](GameManager& g, MenuManager& m) { g.MenuManagerLoadLevelTapped(m, 2); }, mainMenuOver,
         R"({"kind":"level_started","level":2,"params":{"level_type":"normal"}})", true,
         std::string(GameManager::CurrentLevelIndexKey), 2},
        {"race Prefabs/RaceLevels/Level1",
         [](GameManager& g, MenuManager& m) { g.MenuManagerMainMenuWRButtonTapped(m); },
         {"UpdateRaceLevelProgress[0.0,0.0]", "HideParticles[]"},
         R"({"kind":"level_started","level":1,"params":{"level_type":"race"}})",
         false,
         std::string(GameManager::LastLoadedRaceLevelIdxKey),
         1},
        {"arena Prefabs/ArenaLevels/Level1",
         [](GameManager& g, MenuManager& m) { g.MenuManagerMainMenuSAButtonTapped(m); },
         {"UpdateArenaLevelProgress[0.0,false]", "UpdateArenaLevelCountdown[20]", "HideParticles[]"},
         R"({"kind":"level_started","level":1,"params":{"level_type":"arena"}})",
         false,
         std::string(GameManager::LastLoadedArenaLevelIdxKey),
         1},
        {"chill Prefabs/ChillLevels/Level0",
         [](GameManager& g, MenuManager& m) { g.MenuManagerMainMenuChillButtonTapped(m); },
         {"HideParticles[]"},
         R"({"kind":"level_started","level":0,"params":{"level_type":"chill"}})",
         true,
         "",
         0},
        {"normal Prefabs/ShortLevels/Level3",
         [](GameManager& g, MenuManager& m) {
             g.MenuManagerEditorBuildLoadLevelButtonTapped(m, Environment::None, 3);
         },
         editorOver, "", true, "", 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.loaded);
        ClearTrace();
        c.load(*game, *menu);
        EXPECT_EQ(Loads(), std::vector<std::string>{c.loaded});
        std::vector<std::string> calls;
        // Stops at the level_loaded line. The calls after it belong to the button that was tapped,
        // such as the panels of an offer, while this test compares the steps of the load itself.
        for (const json& line : trace) {
            if (line["event"] == "level_loaded") break;
            if (line["event"] == "menu")
                calls.push_back(line["call"].get<std::string>() + line["args"].dump());
        }
        EXPECT_EQ(calls, c.calls);
        // Tap events share the record with the start reports, so they are filtered out. The
        // editor's load must leave this list empty.
        std::vector<std::string> started;
        for (const std::string& report : analytics->Lines()) {
            if (report.find("level_started") != std::string::npos) started.push_back(report);
        }
        EXPECT_EQ(started,
                  c.started.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.started});
        EXPECT_EQ(level()->isTapAndHold(), c.tapAndHold);
        if (!c.storeKey.empty()) {
            EXPECT_EQ(Prefs().GetInt(c.storeKey, -1), c.stored);
        }
    }
}

// Every kind of level's reports, answered by its mode: the steps after the first move, the progress
// display, the coins and the completion report and counters. Each is loaded as a normal template,
// the way scale levels come, with the remote tap-and-hold setting on.
TEST_F(GameManagerTest, EveryKindOfLevelAnswersItsReportsWithItsModesOwnSteps) {
    remote->values["tap_and_hold"] = true;
    // The displaying number, 6, and the template index, 1, are different on purpose of the check:
    // normal completions carry 6 in their report, race and arena completions carry 1.
    Boot({{"DisplayingLevel_v1.6", 6}, {"CurrentLevelIndex_v1.6", 1}});
    const std::vector<std::string> startsWithGamePanel = {"DisplayGamePanel[true]", "UpdateLevelIndex[6]",
                                                          "UpdateGamePanelCoins[]", "UpdateGamePanelKeys[0]"};
    struct Case {
        LevelKind kind;
        bool tapAndHold;
        std::vector<std::string> firstMove;  // menu calls after the main menu and tutorial are hidden
        bool started;                        // the first move starts the level
        bool followsCamera;                  // the camera still follows after the first move
        std::vector<std::string> progress;   // of a report of 0.25 with the computer wheel at 0.5
        int coins;                           // 0: the drawn price
        std::string completed;               // the completion report, empty for none
        bool raisesCounters;
    };
    const Case cases[] = {
        {LevelKind::Normal,
         true,
         startsWithGamePanel,
         true,
         true,
         {"UpdateLevelProgress[0.25,false]"},
         0,
         R"({"kind":"level_completed","level":6,"params":{"level_type":"normal"}})",
         true},
        {LevelKind::Scale, false, startsWithGamePanel, true, true, {}, 0, "", false},
        {LevelKind::Race,
         true,
         {},
         false,
         true,
         {"UpdateRaceLevelProgress[0.25,0.5]"},
         Const::RaceCoins,
         R"({"kind":"level_completed","level":1,"params":{"level_type":"race"}})",
         false},
        {LevelKind::Arena,
         true,
         {},
         false,
         false,
         {"UpdateArenaLevelProgress[0.25,true]"},
         Const::ArenaCoins,
         R"({"kind":"level_completed","level":1,"params":{"level_type":"arena"}})",
         false},
        {LevelKind::Chill, true, {}, false, true, {}, 0, "", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.kind));
        // Template 1 becomes the next kind and is loaded by a restart, so the mode's behaviour
        // must come from the kind the level reports and not from the button that loaded it.
        DefineKind(1, c.kind);
        game->MenuManagerRestartLevelTapped(*menu);
        Frames(1);
        ASSERT_EQ(level()->type(), c.kind);
        EXPECT_EQ(level()->isTapAndHold(), c.tapAndHold);
        // A new camera for each case, because the arena stops its camera on the first move, and
        // that state must not reach the next kind.
        CameraFollow* follow = Object::Create("Camera")->AddComponent<CameraFollow>();
        level()->cameraFollow = follow;

        ClearTrace();
        // The reports are sent straight to the game manager and not through the level. What
        // changes afterwards, including the level's state, is therefore the game manager's answer
        // alone.
        game->LevelDidMovePlayerFirstTime(*level());
        std::vector<std::string> firstMove = {"DisplayMainMenu[false]", "DisplayTutorialPanel[false,true]"};
        firstMove.insert(firstMove.end(), c.firstMove.begin(), c.firstMove.end());
        EXPECT_EQ(MenuCalls(), firstMove);
        EXPECT_EQ(level()->state == Level::State::Started, c.started);
        EXPECT_EQ(follow->isPlaying, c.followsCamera);

        ClearTrace();
        game->LevelDidProgress(*level(), 0.25f, 0.5f);
        EXPECT_EQ(MenuCalls(), c.progress);

        ClearTrace();
        const int coinsBefore = unlock->GetCurrentCoinCount();
        const int raceCountBefore = unlock->GetRaceCount();
        game->LevelDidComplete(*level(), 1);
        const int earned = unlock->GetCurrentCoinCount() - coinsBefore;
        EXPECT_EQ(earned, game->lastEarnedCoins());
        // A 0 in the table stands for a drawn price, which can only be checked as a range of 60 to
        // 79. Race and arena pay fixed amounts, while scale and chill levels pay the drawn price
        // although they send no completion report.
        if (c.coins) {
            EXPECT_EQ(earned, c.coins);
        } else {
            EXPECT_GE(earned, 60);
            EXPECT_LE(earned, 79);
        }
        EXPECT_EQ(analytics->Lines(),
                  c.completed.empty() ? std::vector<std::string>{} : std::vector<std::string>{c.completed});
        EXPECT_EQ(unlock->GetRaceCount() - raceCountBefore, c.raisesCounters ? 1 : 0);
        EXPECT_THAT(MenuCalls(), ElementsAre("DisplayTutorialPanel[false,true]",
                                             "DisplaySuccessPanel[6," + std::to_string(earned) + "]",
                                             "DisplaySwipeToFinishPanel[false]"));
    }
}

// The chill button opens its run without an offer panel and without a video. The main menu's shop
// button hides the cross-promotion and closing the shop brings it back; the map's shop button
// leaves it alone, so just two ad calls are expected.
TEST_F(GameManagerTest, ChillAndShopButtonsAndTheShopClosing) {
    DefineModes();
    remote->values["tap_and_hold"] = true;
    Boot();
    ClearTrace();
    game->MenuManagerMainMenuChillButtonTapped(*menu);
    EXPECT_EQ(Loads(), std::vector<std::string>{"chill Prefabs/ChillLevels/Level0"});
    EXPECT_TRUE(level()->isTapAndHold());
    EXPECT_THAT(MenuCalls(),
                ElementsAre("HideParticles[]", "DisplayMainMenu[false]", "DisplayGamePanel[false]",
                            "DisplayRaceGamePanel[false]", "DisplayArenaGamePanel[false]",
                            "DisplayTutorialPanel[true,true]", "DisplayChillGamePanel[true]"));
    EXPECT_THAT(analytics->Lines(),
                ElementsAre(R"({"kind":"level_started","level":0,"params":{"level_type":"chill"}})",
                            R"({"kind":"event","level":0,"name":"chill_button_tapped","params":{}})"));
    EXPECT_THAT(ads->calls, ElementsAre("HideCrossPromo"));

    ClearTrace();
    game->MenuManagerMainMenuShopButtonTapped(*menu);
    game->MenuManagerShopWillDismiss(*menu);
    game->MenuManagerMapShopButtonTapped(*menu);
    EXPECT_THAT(MenuCalls(), ElementsAre("DisplayShopPanel[true]", "DisplayShopPanel[true]"));
    EXPECT_THAT(ads->calls, ElementsAre("HideCrossPromo", "ShowCrossPromo"));
    EXPECT_THAT(analytics->Lines(),
                ElementsAre(R"({"kind":"event","level":0,"name":"shop_mainscreen_tapped","params":{}})",
                            R"({"kind":"event","level":0,"name":"shop_endscreen_tapped","params":{}})"));
}

// The first failure shows its panel after 0.8 s, which is 48 frames: nothing after 47, the offer
// on the next. Once the second chance has been used, a failure goes to the fail panel at once. The
// second chance belongs to the level instance, so a restart gives it back.
TEST_F(GameManagerTest, TheFirstFailureOffersTheSecondChanceAfterADelayTheNextShowsTheFailPanel) {
    Boot({{"DisplayingLevel_v1.6", 5}});
    ads->CompleteInitialization();
    Frames(1);
    Move();
    ClearTrace();
    Fail();
    EXPECT_THAT(analytics->Lines(), ElementsAre(R"({"kind":"level_failed","level":5,"params":{}})"));
    Frames(47);  // 0.8 s is 48 frames
    EXPECT_THAT(MenuCalls(), IsEmpty());
    Frames(1);
    EXPECT_THAT(MenuCalls(), ElementsAre("DisplaySecondChance[true]"));

    // A skipped video changes nothing; a finished one resumes the level.
    ads->rewarded = {ScriptedRewarded::Skipped, ScriptedRewarded::Finished};
    ClearTrace();
    game->MenuManagerSecondChanceAdButtonTapped(*menu);
    Frames(1);
    EXPECT_EQ(level()->state, Level::State::Failed);
    EXPECT_THAT(MenuCalls(), IsEmpty());
    game->MenuManagerSecondChanceAdButtonTapped(*menu);
    Frames(1);
    EXPECT_EQ(level()->state, Level::State::Started);
    EXPECT_TRUE(level()->IsSecondChance());
    EXPECT_EQ(MenuCalls().at(0), "DisplaySecondChance[false]");  // then the resumed level's progress
    EXPECT_THAT(attribution->tokens, ElementsAre("second"));

    ClearTrace();
    Fail();
    EXPECT_THAT(MenuCalls(), ElementsAre("DisplayFailPanel[]"));
    // Waits longer than the 48 frames of the first offer, to show that no delayed second-chance
    // panel follows the fail panel.
    Frames(60);
    EXPECT_THAT(MenuCalls(), ElementsAre("DisplayFailPanel[]"));

    // A new instance of the level offers the second chance again.
    game->MenuManagerRestartLevelTapped(*menu);
    Frames(1);
    Move();
    ClearTrace();
    Fail();
    Frames(48);
    EXPECT_THAT(MenuCalls(), ElementsAre("DisplaySecondChance[true]"));
}

TEST_F(GameManagerTest, ASecondChanceVideoResumesOnceAndALateOneNeverResumesANewerLevel) {
    auto local = std::make_shared<LocalAdService>(engine);
    // Set before Boot, so that the game and its ad manager use the local service from the start.
    // The fixture's scripted `ads` is then not the one being asked, and this test reads level
    // states and tokens instead of its calls.
    engine.SetService<AdService>(local);
    Boot({{"DisplayingLevel_v1.6", 5}});
    Frames(60);  // the local service is ready a second after the game asks
    ASSERT_TRUE(AdManager::Instance()->DidInitialize());
    const auto failAndOffer = [&] {
        Move();
        Fail();
        Frames(48);
        ASSERT_EQ(level()->state, Level::State::Failed);
    };

    // A video answered twice resumes the level once.
    failAndOffer();
    local->SetScript({{ScriptedAnswer::Kind::Twice}});
    game->MenuManagerSecondChanceAdButtonTapped(*menu);
    Frames(2);
    EXPECT_EQ(level()->state, Level::State::Started);
    EXPECT_THAT(attribution->tokens, ElementsAre("second"));

    // A late answer that comes once the player picked another level leaves that level alone.
    game->MenuManagerLoadLevelTapped(*menu, 2);
    Frames(1);
    failAndOffer();
    local->SetScript({{ScriptedAnswer::Kind::Late, 2}});
    game->MenuManagerSecondChanceAdButtonTapped(*menu);
    // The player leaves while the video is still open. The order matters: the video is asked for
    // by the failed level, and its answer arrives when level 3 is already in place.
    game->MenuManagerLoadLevelTapped(*menu, 3);
    Frames(1);
    Level* newer = level();
    // Two and a half seconds of frames give the late answer time to arrive. The newer level must
    // still be waiting for its first move, and the token count shows that the answer was not
    // attributed either.
    Frames(150);
    EXPECT_EQ(level(), newer);
    EXPECT_EQ(newer->state, Level::State::Loaded);
    EXPECT_FALSE(newer->IsSecondChance());
    EXPECT_EQ(std::count(attribution->tokens.begin(), attribution->tokens.end(), "second"), 1);
}

// Each handler is called with a race loaded, and each must come back to the stored normal level 2.
// Refusing a race or an arena also empties that mode's counter, while the other handlers leave
// both at 5 and 8.
TEST_F(GameManagerTest, RefusalsAndRestartReloadTheCurrentNormalLevel) {
    DefineModes();
    Boot({{"CurrentLevelIndex_v1.6", 2}, {"DisplayingLevel_v1.6", 2}});
    struct Case {
        const char* name;
        void (GameManager::*handler)(MenuManager&);
        std::vector<std::string> before;  // menu calls before the load
        std::vector<std::string> after;   // menu calls after it
    };
    const Case cases[] = {
        {"restart", &GameManager::MenuManagerRestartLevelTapped, {}, {}},
        {"second chance refused",
         &GameManager::MenuManagerSecondChanceNoButtonTapped,
         {},
         {"DisplaySecondChance[false]"}},
        {"race refused",
         &GameManager::MenuManagerWannaRaceNoThanksButtonTapped,
         {"DisplayWannaRacePanel[false]"},
         {}},
        {"arena refused",
         &GameManager::MenuManagerWannaSmashNoThanksButtonTapped,
         {"DisplayWannaSmashPanel[false]"},
         {}},
        {"chill refused",
         &GameManager::MenuManagerWannaChillNoThanksButtonTapped,
         {"DisplayWannaChillPanel[false]"},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Prefs().SetInt(UnlockManager::raceCountKey, 5);
        Prefs().SetInt(UnlockManager::arenaCountKey, 8);
        unlock->Refresh();
        game->MenuManagerMainMenuWRButtonTapped(*menu);  // a race behind its offer
        ASSERT_EQ(Events("level_loaded").back()["mode"], "race");
        ClearTrace();
        (game->*c.handler)(*menu);
        EXPECT_EQ(Loads(), std::vector<std::string>{"normal Prefabs/ShortLevels/Level2"});
        const auto calls = MenuCalls();
        // Compares only as many calls at the start and at the end as the case names, so the load's
        // own calls in the middle are left out. An empty list compares an empty slice.
        const std::vector<std::string> before(calls.begin(), calls.begin() + c.before.size());
        const std::vector<std::string> after(calls.end() - c.after.size(), calls.end());
        EXPECT_EQ(before, c.before);
        EXPECT_EQ(after, c.after);
        EXPECT_EQ(analytics->Lines().at(0),
                  R"({"kind":"level_started","level":2,"params":{"level_type":"normal"}})");
        const std::string name = c.name;
        EXPECT_EQ(unlock->GetRaceCount(), name == "race refused" ? 0 : 5);
        EXPECT_EQ(unlock->GetArenaCount(), name == "arena refused" ? 0 : 8);
    }
}

// The tap on accept is reported at once, but the start, the emptied counter and the attribution
// wait for a finished video. After a skipped one the arena is still Loaded and its counter still
// 8, so the player can try again.
TEST_F(GameManagerTest, AnAcceptedArenaStartsOnlyAfterAFinishedVideo) {
    DefineModes();
    for (int i = 0; i < 3; ++i) {
        // The plain Level roots from DefineModes are replaced by ArenaLevel ones, because this
        // test needs a level that reports the arena kind and can be started as one.
        json arena = LevelTemplate();
        arena["components"][0]["type"] = "ArenaLevel";
        TemplateLibrary::Current().Define("Prefabs/ArenaLevels/Level" + std::to_string(i), arena);
    }
    Boot();
    ads->CompleteInitialization();
    Prefs().SetInt(UnlockManager::arenaCountKey, 8);
    unlock->Refresh();
    game->MenuManagerMainMenuSAButtonTapped(*menu);
    ASSERT_EQ(Events("level_loaded").back()["mode"], "arena");
    Frames(1);
    Level* arena = level();
    ASSERT_EQ(arena->type(), Level::Type::Arena);

    ads->rewarded = {ScriptedRewarded::Skipped, ScriptedRewarded::Finished};
    ClearTrace();
    analytics->reports.clear();
    game->MenuManagerWannaSmashAcceptedButtonTapped(*menu);
    Frames(1);
    // The tap is reported even though the video was skipped, which changes nothing else.
    EXPECT_EQ(analytics->Lines().size(), 1u);
    EXPECT_EQ(arena->state, Level::State::Loaded);
    EXPECT_THAT(MenuCalls(), IsEmpty());
    EXPECT_EQ(unlock->GetArenaCount(), 8);

    game->MenuManagerWannaSmashAcceptedButtonTapped(*menu);
    Frames(1);
    EXPECT_EQ(arena->state, Level::State::Started);
    EXPECT_EQ(unlock->GetArenaCount(), 0);
    const auto calls = MenuCalls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 4),
                ElementsAre("DisplayWannaSmashPanel[false]", "DisplayArenaGamePanel[true]",
                            "DisplayTutorialPanel[true,false]", "UpdateArenaLevelCountdown[20]"));
    EXPECT_THAT(attribution->tokens, ElementsAre("arenok"));

    // A video finishing once the arena has started does not start it again.
    ads->rewarded = {ScriptedRewarded::Finished};
    game->MenuManagerWannaSmashAcceptedButtonTapped(*menu);
    Frames(1);
    EXPECT_THAT(attribution->tokens, ElementsAre("arenok"));
}

// The choice reaches the level that is already loaded, through the unlock manager's delegate,
// without a reload. The restart then shows that a newly built wheel gets it as well.
TEST_F(GameManagerTest, ASelectedWheelGoesOnThePlayersWheel) {
    Boot();
    unlock->UnlockWheel(Wheel::EpicC);
    ASSERT_TRUE(unlock->SelectWheel(Wheel::EpicC));
    EXPECT_EQ(level()->player->WheelType(), Wheel::EpicC);
    // And on every later load.
    game->MenuManagerRestartLevelTapped(*menu);
    EXPECT_EQ(level()->player->WheelType(), Wheel::EpicC);
}

// The editor's load changes the indices in memory to 3 but leaves the stored index at 0, reports
// nothing and makes no ad call. Its menu calls also leave out the chill panel, which a normal load
// hides.
TEST_F(GameManagerTest, EditorBuildLoadsWithAnEnvironmentAndStoresDecorations) {
    Boot();
    ClearTrace();
    game->MenuManagerEditorBuildLoadLevelButtonTapped(*menu, Environment::None, 3);
    EXPECT_EQ(Loads(), std::vector<std::string>{"normal Prefabs/ShortLevels/Level3"});
    EXPECT_EQ(game->currentLevelIdx(), 3);
    EXPECT_EQ(game->lastLoadedLevelIdx(), 3);
    EXPECT_EQ(level()->environment, Environment::None);
    EXPECT_THAT(MenuCalls(),
                ElementsAre("UpdateLevelProgress[0.0,true]", "DisplayRaceGamePanel[false]",
                            "DisplayArenaGamePanel[false]", "DisplayGamePanel[false]",
                            "DisplayTutorialPanel[true,false]", "DisplayMainMenu[true]", "HideParticles[]"));
    EXPECT_THAT(analytics->reports, IsEmpty());
    EXPECT_THAT(ads->calls, IsEmpty());
    EXPECT_EQ(Prefs().GetInt(GameManager::CurrentLevelIndexKey), 0);  // the editor load stores nothing

    game->MenuManagerEditorBuildPlayerDecorationChanged(*menu, PlayerDecoration::Type::Truck);
    // The default of -9 lies outside the expected values. It matters most for None below, which is
    // stored as -1 and would look the same as a missing entry with the usual default.
    EXPECT_EQ(Prefs().GetInt(GameManager::EditorBuildPlayerDecorationKey, -9),
              static_cast<int>(PlayerDecoration::Type::Truck));
    EXPECT_FALSE(Prefs().hasUnsavedChanges());
    game->MenuManagerEditorBuildAIPlayerDecorationChanged(*menu, PlayerDecoration::Type::None);
    EXPECT_EQ(Prefs().GetInt(GameManager::EditorBuildAIPlayerDecorationKey, -9), -1);
    EXPECT_FALSE(Prefs().hasUnsavedChanges());
}

// --- the chill run ---

class GameManagerChillTest : public GameManagerTest {
protected:
    // The chill run opened from the main menu, after its first frame.
    void OpenChill() {
        // The chill content has to exist before Boot, because the game manager checks the chill
        // template at start-up and does not offer the run without it.
        DefineModes();
        Boot();
        ads->CompleteInitialization();
        game->MenuManagerMainMenuChillButtonTapped(*menu);
        Frames(1);
        chill = dynamic_cast<ChillLevel*>(level());
        ASSERT_NE(chill, nullptr);
        // The run is set to Started by hand in place of the player's first move, so the wheel can
        // reach a pit stop straight away.
        chill->UpdateState(Level::State::Started);
    }
    // The newest section is at the back of the list, so this is the pit stop still ahead of the
    // wheel. It is null if that section holds none, which EnterPitStop checks.
    PitStop* LastPitStop() const { return chill->sections().back()->GetComponentInChildren<PitStop>(); }
    // The wheel rolls into the newest pit stop; its panel opens a second later.
    void EnterPitStop() {
        // Both records start empty at the entry, so a test sees one pit stop at a time. The tokens
        // need their own clear, as ClearTrace leaves them.
        ClearTrace();
        attribution->tokens.clear();
        PitStop* stop = LastPitStop();
        ASSERT_NE(stop, nullptr);
        chill->TargetDidHitPlayer(*stop->target);
        // One frame more than a second, so that the panel is open when the helper returns.
        Frames(61);
    }
    // Gives the names of the analytics reports. It hides the base fixture's Events(name), which
    // searches the trace; a test of this class needs the qualified name to call that one.
    std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const AnalyticsReport& r : analytics->reports) out.push_back(r.name);
        return out;
    }

    ChillLevel* chill = nullptr;
};

// One run goes through all rows, so their order is the order of the pit stops: smash store, wheel
// wash, wheel store, then the smash store again. Each row must answer its own stop and so build
// the section with the next. The last row refuses, which builds a section too but pays and reports
// nothing.
TEST_F(GameManagerChillTest, EachPitStopOpensItsPanelAndEachAnswerBuildsTheNextSection) {
    OpenChill();
    std::optional<Wheel> offered;
    struct Case {
        PitStop::Type kind;
        std::function<void(GameManager&, MenuManager&)> answer;
        std::vector<std::string> calls;  // from the entry on
        std::vector<std::string> tokens;
        std::vector<std::string> events;
    };
    using T = PitStop::Type;
    const std::vector<Case> cases{
        {T::SmashStore,
         [](GameManager& g, MenuManager& m) { g.MenuManagerPitStopSSRewardButtonTapped(m, {1}); },
         {"DisplayPitStopSS[true,3]", "DisplayPitStopSS[false,0]"},
         {"smashs"},
         {"chill_smash_store_rewarded_tapped"}},
        {T::WheelWash,
         [](GameManager& g, MenuManager& m) { g.MenuManagerPitStopWWRewardButtonTapped(m); },
         {"DisplayPitStopWW[true]", "DisplayPitStopWW[false]", "DisplayChillGamePanel[false]",
          "DisplayChillGamePanel[true]"},
         {"washed"},
         {"chill_wheel_wash_rewarded_tapped"}},
        {T::WheelStore,
         [](GameManager& g, MenuManager& m) { g.MenuManagerPitStopWSRewardButtonTapped(m); },
         {"DisplayPitStopWS[true]", "DisplayPitStopWS[false]"},
         {"wheels"},
         {"chill_wheel_store_rewarded_tapped"}},
        {T::SmashStore,
         [](GameManager& g, MenuManager& m) { g.MenuManagerPitStopNoThanksButtonTapped(m); },
         {"DisplayPitStopSS[true,3]", "DisplayPitStopWS[false]", "DisplayPitStopSS[false,0]",
          "DisplayPitStopWW[false]"},
         {},
         {}},
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(i);
        const int built = chill->pitStopCount;
        ASSERT_EQ(LastPitStop()->type, c.kind);
        // The wheel on offer is noted before the stop is entered, because after the answer the
        // newest pit stop is another one. The checks after the loop need to know which wheel
        // should have been unlocked and selected.
        if (c.kind == T::WheelStore) offered = LastPitStop()->wheel();
        EnterPitStop();
        c.answer(*game, *menu);
        Frames(2);
        EXPECT_EQ(MenuCalls(), c.calls);
        EXPECT_EQ(attribution->tokens, c.tokens);
        EXPECT_EQ(Events(), c.events);
        EXPECT_EQ(chill->pitStopCount, built + 1);
        EXPECT_EQ(chill->state, Level::State::Started);
    }
    // The wheel store's wheel was unlocked and selected before its section was built.
    ASSERT_TRUE(offered.has_value());
    EXPECT_TRUE(unlock->IsWheelUnlocked(*offered));
    EXPECT_EQ(unlock->GetSelectedWheel(), *offered);
    // This content has no wash bay: the wash ends at once and the run goes on.
    EXPECT_EQ(CountLogs(LogLevel::Error,
                        "[WashSceneController] The wash scene 'WashScene' is not in the build "
                        "list; the wash ends at once."),
              1);
}

// The choice applies to the section built by the answer. Index 1 gives a section of apples only;
// an empty choice must not give an empty section but a mix of more than one object.
TEST_F(GameManagerChillTest, TheChosenObjectsLineTheNextSectionAndAnEmptyChoiceMeansEveryObject) {
    OpenChill();
    EnterPitStop();
    game->MenuManagerPitStopSSRewardButtonTapped(*menu, {1});
    Frames(2);
    for (const Smashable* s : chill->sections().back()->GetComponentsInChildren<Smashable>()) {
        EXPECT_EQ(s->object().name(), "Apple");
    }
    // Through the wash to the next smash store, chosen empty.
    EnterPitStop();
    // The smash store comes back after the wash and the wheel store, so these two are passed
    // first: the wash by its video, the wheel store by a refusal.
    game->MenuManagerPitStopWWRewardButtonTapped(*menu);
    Frames(2);
    EnterPitStop();
    game->MenuManagerPitStopNoThanksButtonTapped(*menu);
    EnterPitStop();
    game->MenuManagerPitStopSSRewardButtonTapped(*menu, {});
    Frames(2);
    std::set<std::string> kinds;
    for (const Smashable* s : chill->sections().back()->GetComponentsInChildren<Smashable>()) {
        kinds.insert(s->object().name());
    }
    EXPECT_GT(kinds.size(), 1u);
}

TEST_F(GameManagerChillTest, AVideoThatFailsOrNeverAnswersLeavesThePitStopUntilTheOfferIsRefused) {
    OpenChill();
    const int built = chill->pitStopCount;
    EnterPitStop();
    // A failed video leaves the level in its pit stop with the panel open and no new section, so
    // the player can still try again or refuse.
    ads->rewarded = {ScriptedRewarded::Failed};
    game->MenuManagerPitStopSSRewardButtonTapped(*menu, {0});
    Frames(3);
    EXPECT_EQ(chill->state, Level::State::PitStop);
    EXPECT_EQ(chill->pitStopCount, built);
    EXPECT_EQ(MenuCalls(), std::vector<std::string>{"DisplayPitStopSS[true,3]"});

    // A video asked for, and the offer refused before it answers: the run goes on once, and the
    // late answer, even one that comes at the next pit stop, pays nothing and builds nothing.
    game->MenuManagerPitStopSSRewardButtonTapped(*menu, {0});
    game->MenuManagerPitStopNoThanksButtonTapped(*menu);
    // The second refusal arrives when the run is already moving, and the count below still shows
    // one new section. Without that rule a double tap would build two.
    game->MenuManagerPitStopNoThanksButtonTapped(*menu);
    EXPECT_EQ(chill->state, Level::State::Started);
    EXPECT_EQ(chill->pitStopCount, built + 1);
    // Enters the next stop without EnterPitStop, whose clearing would hide a token or report
    // caused by the late answer. Three frames are enough for the answer but too few for the panel.
    chill->TargetDidHitPlayer(*LastPitStop()->target);
    Frames(3);
    EXPECT_EQ(chill->state, Level::State::PitStop);
    EXPECT_EQ(chill->pitStopCount, built + 1);
    EXPECT_THAT(attribution->tokens, IsEmpty());
    EXPECT_THAT(Events(), IsEmpty());
}

// With nothing left to unlock, a wheel store would have no wheel to offer. A smash store is built
// in its place, and the cycle counts that place as used, so the stop after it is a smash store as
// well.
TEST_F(GameManagerChillTest, WithEveryWheelUnlockedAWheelStoreBecomesASmashStore) {
    OpenChill();
    // Wheel values run from 0 to LegendI without gaps in this loop, and the end is included. The
    // check that follows confirms that no wheel is left to draw.
    for (int w = 0; w <= static_cast<int>(Wheel::LegendI); ++w) unlock->UnlockWheel(static_cast<Wheel>(w));
    ASSERT_FALSE(unlock->GetRandomWheelToUnlock());
    EnterPitStop();
    game->MenuManagerPitStopNoThanksButtonTapped(*menu);  // the next would be a wheel wash
    EnterPitStop();
    game->MenuManagerPitStopNoThanksButtonTapped(*menu);  // and then a wheel store
    EXPECT_EQ(LastPitStop()->type, PitStop::Type::SmashStore);
    EXPECT_EQ(chill->GetNextPitStopType(), PitStop::Type::SmashStore);  // the cycle still moved on
}

TEST_F(GameManagerChillTest, TheBackButtonEndsTheRunWithTheStoredLevel) {
    OpenChill();
    // Written to the store while the chill run is going on. The back button must read the stored
    // level again, so it ends on template 2 with displaying number 5 and not on the level that was
    // there before the run.
    Prefs().SetInt(GameManager::CurrentLevelIndexKey, 2);
    Prefs().SetInt(GameManager::DisplayingLevelKey, 5);
    EnterPitStop();
    ClearTrace();
    game->MenuManagerChillGamePanelBackButtonTapped(*menu);
    EXPECT_EQ(Loads(), std::vector<std::string>{"normal Prefabs/ShortLevels/Level2"});
    EXPECT_EQ(game->GetDisplayingLevelIndex(), 5);
    const std::vector<std::string> calls = MenuCalls();
    ASSERT_GE(calls.size(), 2u);
    EXPECT_EQ(calls[0], "DisplayPitStopSS[false,0]");
    EXPECT_EQ(calls[1], "DisplayPitStopWS[false]");
    EXPECT_THAT(calls, ::testing::Not(::testing::Contains(::testing::StartsWith("DisplayPitStopWW"))));
    EXPECT_THAT(calls, ::testing::Contains("DisplayChillGamePanel[false]"));
    // A pit-stop answer arriving after the run has ended changes nothing.
    game->MenuManagerPitStopNoThanksButtonTapped(*menu);
    EXPECT_EQ(Loads().size(), 1u);
}

// The template loads as a level but lacks two things its sections need. The check at start-up
// names both in one error and hides the button, and the handler refuses as well when it is called
// directly.
TEST_F(GameManagerChillTest, AChillTemplateThatCannotBuildSectionsIsNeverOffered) {
    json broken = ChillLevelTemplate();
    broken["components"][0].erase("roadTemplate");
    broken["components"][0].erase("wheelStoreTemplate");
    DefineModes();
    // Defined after DefineModes, because that call puts the complete chill template under the same
    // path and the later definition is the one that counts.
    DefineChillContent(broken);
    Boot();
    EXPECT_EQ(MenuCalls().front(), "DisplayMainMenuChillButton[false]");
    EXPECT_EQ(
        CountLogs(
            LogLevel::Error,
            "Chill level template 'Prefabs/ChillLevels/Level0': no roadTemplate, no wheelStoreTemplate; the "
            "chill run is not offered"),
        1);
    ClearTrace();
    game->MenuManagerMainMenuChillButtonTapped(*menu);
    EXPECT_THAT(Loads(), IsEmpty());
    EXPECT_EQ(level()->type(), Level::Type::Normal);
}

// The offer from the map needs no video, unlike the race and the arena: accepting it shows the
// run's panel and the tutorial at once and reports the tap.
TEST_F(GameManagerChillTest, TheAcceptedChillOfferShowsTheRunsPanels) {
    OpenChill();
    ClearTrace();
    game->MenuManagerWannaChillAcceptedButtonTapped(*menu);
    EXPECT_THAT(MenuCalls(), ElementsAre("DisplayWannaChillPanel[false]", "DisplayChillGamePanel[true]",
                                         "DisplayTutorialPanel[true,false]"));
    EXPECT_EQ(Events(), std::vector<std::string>{"wanna_chill_accept_tapped"});
}

// A race template: the player's wheel, the computer's wheel and both finish targets.
json RaceTemplate() {
    // The computer's wheel needs more than the player's: a Models node under Body for its look and
    // a container with named decorations, both inactive here, so a test can see which one is
    // switched on. Each wheel has its own finish with its own tag, side by side at z -20.
    json race = json::parse(R"({
      "name": "Race",
      "components": [{"type": "RaceLevel", "environment": "None", "player": "Wheel", "ai": "AIWheel",
                      "leftBounds": 4, "rightBounds": -30}],
      "children": [
        {"name": "Wheel", "tag": "Player", "position": [0, 0, 1],
         "components": [{"type": "Rigidbody"}, {"type": "PanGestureRecognizer"}, {"type": "Player"}]},
        {"name": "AIWheel", "tag": "AIPlayer", "position": [3, 0, 1],
         "components": [{"type": "Rigidbody"},
                        {"type": "Player", "decorationContainer": "AIWheel/Decorations", "fields": {"type": "AI"}}],
         "children": [{"name": "Body", "children": [{"name": "Models"}]},
           {"name": "Decorations", "children": [{"name": "Stickman", "active": false},
                                                {"name": "Hamster", "active": false}]}]},
        {"name": "Finish", "tag": "FinishTarget", "position": [0, 0, -20],
         "components": [{"type": "BoxCollider"}, {"type": "Target"}]},
        {"name": "AIFinish", "tag": "AIFinishTarget", "position": [3, 0, -20],
         "components": [{"type": "BoxCollider"}, {"type": "Target"}]}
      ]
    })");
    // One model per wheel.
    json& models = race["children"][1]["children"][0]["children"][0]["children"];
    // The path above leads to the computer's wheel, its Body and its Models node. That node has no
    // children entry in the text, so the first push_back turns the missing value into an array.
    for (int i = 0; i < 24; ++i) models.push_back({{"name", "Model" + std::to_string(i)}});
    return race;
}

// As with the arena, a skipped video leaves the level Loaded and the counter at 5, and a finished
// one empties the counter. The race then goes into its countdown and not straight into Started, so
// the countdown display follows the panels.
TEST_F(GameManagerTest, AnAcceptedRaceOfferStartsTheCountdownOnlyAfterAFinishedVideo) {
    // Both templates that the race count of 2 allows are replaced, so the test does not depend on
    // which one is picked.
    for (int i = 0; i < 2; ++i)
        TemplateLibrary::Current().Define("Prefabs/RaceLevels/Level" + std::to_string(i), RaceTemplate());
    Boot();
    ads->CompleteInitialization();
    Frames(1);
    Prefs().SetInt(UnlockManager::raceCountKey, 5);
    unlock->Refresh();
    game->MenuManagerMainMenuWRButtonTapped(*menu);
    Frames(1);
    auto* race = dynamic_cast<RaceLevel*>(level());
    ASSERT_NE(race, nullptr);
    // The computer's wheel wears the drawn look: one model shown.
    Transform* models = race->ai->transform().Find("Body/Models");
    ASSERT_NE(models, nullptr);
    int shown = 0;
    for (int i = 0; i < models->childCount(); ++i)
        shown += models->GetChild(i)->object().activeSelf() ? 1 : 0;
    EXPECT_EQ(shown, 1);

    // A skipped video changes nothing but is reported as tapped.
    ads->rewarded = {ScriptedRewarded::Skipped, ScriptedRewarded::Finished};
    ClearTrace();
    game->MenuManagerWannaRaceAcceptedButtonTapped(*menu);
    Frames(1);
    EXPECT_THAT(MenuCalls(), IsEmpty());
    EXPECT_EQ(race->state, Level::State::Loaded);
    EXPECT_EQ(unlock->GetRaceCount(), 5);
    EXPECT_EQ(analytics->Lines().at(0),
              R"({"kind":"event","level":0,"name":"wheel_race_rewarded_tapped","params":{}})");

    ClearTrace();
    game->MenuManagerWannaRaceAcceptedButtonTapped(*menu);
    Frames(1);
    EXPECT_EQ(unlock->GetRaceCount(), 0);
    const auto calls = MenuCalls();
    ASSERT_GE(calls.size(), 4u);
    EXPECT_THAT(std::vector<std::string>(calls.begin(), calls.begin() + 4),
                ElementsAre("DisplayWannaRacePanel[false]", "DisplayRaceGamePanel[true]",
                            "DisplayTutorialPanel[true,false]", "DisplayRaceCountdown[true]"));
    EXPECT_EQ(race->state, Level::State::CountDown);
    EXPECT_THAT(attribution->tokens, ElementsAre("raceok"));

    // Another tap once the race runs starts nothing twice.
    game->MenuManagerWannaRaceAcceptedButtonTapped(*menu);
    Frames(1);
    EXPECT_THAT(attribution->tokens, ElementsAre("raceok"));

    // The editor's computer-wheel decoration goes on the race's computer wheel.
    game->MenuManagerEditorBuildAIPlayerDecorationChanged(*menu, PlayerDecoration::Type::Hamster);
    // The decoration was inactive in the template, so finding it active shows that the handler
    // reached the computer's wheel of the loaded race.
    EXPECT_TRUE(race->ai->transform().Find("Decorations/Hamster")->object().activeSelf());
}

TEST_F(GameManagerTest, TheLanguageHandlerSwitchesAndStoresTheLanguageAndRelabelsHiddenLabels) {
    Boot();
    // There is no localization table in the scene yet. The handler has to get by without one: it
    // logs a warning and goes on.
    game->MenuManagerEditorBuildLanguageChanged(*menu, 3);
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Language change without a localization table"), 1);

    // From here the templates come from the shipped content folder, because the table's real
    // entries are needed to turn "Continue" into "Devam".
    TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
    Localization* table = Object::Create("Table")->AddComponent<Localization>();
    Object* hidden = Object::Create("Hidden");
    hidden->AddComponent<Text>()->text = "Continue";
    hidden->AddComponent<UILocalize>();
    // Hidden before the language changes, as the labels of a closed panel are. The switch must
    // reach inactive objects too, or such a panel would open with its old text.
    hidden->SetActive(false);
    game->MenuManagerEditorBuildLanguageChanged(*menu, 2);  // Turkish
    EXPECT_EQ(table->CurrentLanguage(), "Turkish");
    EXPECT_EQ(Prefs().GetString(Localization::kLanguageKey), "Turkish");
    EXPECT_EQ(hidden->GetComponent<Text>()->text, "Devam");
}

// The service becomes ready once during play and once on the main menu. During play the
// cross-promotion must stay away, since it would cover a running level; after the restart has
// brought the menu back, it is shown.
TEST_F(GameManagerTest, TheAdSdkBecomingReadyShowsTheCrossPromotionOnlyOnTheMainMenu) {
    for (bool started : {true, false}) {
        SCOPED_TRACE(started);
        if (!game) Boot();
        if (started) Move();
        // The start-up and the restart ask for the cross-promotion themselves, so those calls are
        // dropped and just the ones caused by the ready message are counted.
        ads->calls.clear();
        ads->CompleteInitialization();
        Frames(1);
        EXPECT_EQ(ads->CallCount("ShowCrossPromo"), started ? 0 : 1);
        game->MenuManagerRestartLevelTapped(*menu);
        Frames(1);
    }
}

// The game shows no banner. Each loaded one is hidden together with its panel on the next frame,
// and two messages in a row are both answered.
TEST_F(GameManagerTest, ALoadedBannerIsHiddenWithItsPanel) {
    Boot();
    ClearTrace();
    ads->SendAdLoaded("banner", 150);
    ads->SendAdLoaded("banner", 150);
    Frames(1);
    EXPECT_THAT(MenuCalls(), ElementsAre("DisplayBannerAdPanel[false]", "DisplayBannerAdPanel[false]"));
    EXPECT_EQ(ads->CallCount("HideBanner"), 2);
}

TEST_F(GameManagerTest, TheNextLevelAndItsEnvironmentAreReadWhileTheSuccessPanelIsUp) {
    TemplateLibrary& library = TemplateLibrary::Current();
    // With displaying number and index both at 1, the next level is 2. It is given an environment
    // of its own, so the test can see whether the environment is read ahead together with the
    // level.
    json jungle = LevelTemplate();
    jungle["components"][0]["environment"] = "Jungle";
    library.Define("Prefabs/ShortLevels/Level2", jungle);
    library.Define("Environments/JungleEnvironment", json{{"name", "Jungle"}});
    Boot({{"DisplayingLevel_v1.6", 1}, {"CurrentLevelIndex_v1.6", 1}});
    // Neither template is in the cache after the start, so finding them there later can only be
    // the result of the win.
    EXPECT_FALSE(library.IsCached("Prefabs/ShortLevels/Level2"));
    EXPECT_FALSE(library.IsCached("Environments/JungleEnvironment"));
    Win();
    Frames(1);
    // Read before the continue tap and the map's, which open it without parsing.
    EXPECT_TRUE(library.IsCached("Prefabs/ShortLevels/Level2"));
    EXPECT_TRUE(library.IsCached("Environments/JungleEnvironment"));
    // The level read ahead must also be the one that opens: the advance goes from 1 to 2, and the
    // map's button loads it with the Jungle environment.
    game->MenuManagerSuccessPanelContinueButtonTapped(*menu);
    game->MenuManagerMapNextLevelButtonTapped(*menu);
    EXPECT_EQ(game->currentLevelIdx(), 2);
    EXPECT_EQ(level()->environment, Environment::Jungle);
}

}  // namespace
}  // namespace rollover::testing

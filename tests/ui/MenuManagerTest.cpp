// The menu manager on the game's real canvas: creation, the main menu, the sound setting, the HUDs
// of every mode, the hints, the outcome panels and the forwarding of taps to its delegate. Taps go
// through the real hit test at the centre of the element at a path, as the bot and input scripts do.

#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "economy/UnlockManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/CameraShake.h"
#include "platform/services/ReducedMotion.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/RectTransform.h"
#include "player/CameraFollow.h"
#include "support/EngineFixture.h"
#include "support/MenuDelegate.h"
#include "support/Paths.h"
#include "ui/Localization.h"
#include "ui/Map.h"
#include "ui/MapLevelItem.h"
#include "ui/MenuManager.h"
#include "ui/UILocalize.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;

// Each test first stores the preferences or adds the components that creation should see, then
// calls Create, drives the menu by taps or direct calls, and reads the result back from the canvas
// by path. The delegate records what the menu forwards, and the trace keeps the engine's event
// lines.
class MenuManagerTest : public EngineFixture {
protected:
    // The scene has to exist before any canvas does: the game types are registered and the content
    // root set before Create instantiates the prefab, and the camera, economy and delegate are
    // ready to be wired to it.
    MenuManagerTest() {
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
        Object* cameraObject = Object::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        economy = Object::Create("UnlockManager")->AddComponent<UnlockManager>();
        delegateObject = Object::Create("GameManager");
        delegate = delegateObject->AddComponent<MenuDelegate>();
        // The sink captures this and collects from construction on, so a test that counts lines
        // has to filter by event, and also sees whatever Create itself caused.
        engine.trace().SetSink([this](const json& line) { trace.push_back(line); });
    }

    // The game canvas, wired as the game manager wires it, after its first frame.
    void Create(bool withDelegate = true) {
        canvas = Instantiate("Prefabs/UI/GameCanvas");
        // A gtest ASSERT leaves only the function it stands in and needs that function to return
        // void, which is why Create returns nothing and hands its results over through the fields.
        ASSERT_NE(canvas, nullptr);
        menu = canvas->GetComponent<MenuManager>();
        // The economy and the delegate are set before the frame below runs, so the menu already
        // has both when it goes through its first frame.
        menu->unlockManager = economy;
        if (withDelegate) menu->menuDelegate = static_cast<IMenuManager*>(delegate);
        Frames(1);
    }

    // Finds an element by its path below the canvas, hidden or not. A wrong path fails the test
    // with the path in the message and yields the canvas itself, so that the returned reference
    // stays valid and the test can run on; later failures in that test may then only be a
    // consequence.
    Object& At(const std::string& path) {
        Transform* t = canvas->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->object() : *canvas;
    }
    // True only if the element and all its ancestors are active. Where a parent panel may be
    // hidden, the tests read activeSelf instead, which tells the element's own switch apart from
    // its parent's.
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
    // The text is read from the component, so this also works on labels inside hidden panels.
    std::string TextAt(const std::string& path) { return At(path).GetComponent<Text>()->text; }
    float FillAt(const std::string& path) { return At(path).GetComponent<Image>()->fillAmount; }

    // Writes the counters to the preferences and has the economy read them again. Labels and
    // badges already on screen keep their old values until a menu call rewrites them.
    void StoreEconomy(int race, int arena, int coins) {
        Prefs().SetInt(UnlockManager::raceCountKey, race);
        Prefs().SetInt(UnlockManager::arenaCountKey, arena);
        Prefs().SetInt(UnlockManager::coinCountKey, coins);
        economy->Refresh();
    }

    Camera* camera = nullptr;
    UnlockManager* economy = nullptr;
    Object* delegateObject = nullptr;
    MenuDelegate* delegate = nullptr;
    // Both this and the menu stay null until Create has run; the pointers above are set by the
    // constructor.
    Object* canvas = nullptr;
    MenuManager* menu = nullptr;
    std::vector<json> trace;
};

// Start is run again by hand after the panels were forced visible, so the test shows that Start
// hides them and does not depend on the state the prefab ships with.
TEST_F(MenuManagerTest, CreationHidesTheEditorButtonTheShopAndTheMapAndCachesTheMainCamera) {
    Create();
    At("MapPanel").SetActive(true);  // as if the content had shipped it visible
    At("ShopPanel").SetActive(true);
    menu->Start();
    // Its own flag is checked, because Shown would also be false if merely the game panel around
    // it were hidden.
    EXPECT_FALSE(At("GamePanel/EditorBuildButton").activeSelf());
    EXPECT_FALSE(Shown("MapPanel"));
    EXPECT_FALSE(Shown("ShopPanel"));
    EXPECT_EQ(menu->mainCamera(), camera);
}

TEST_F(MenuManagerTest, SoundIsOnAtFirstStartAndEachTapOfTheVolumeButtonSwapsStoresAndAppliesIt) {
    Create();
    // Falling back to sound on must not write the preference: the key appears with the first tap.
    EXPECT_FALSE(Prefs().HasKey(MenuManager::audioVolumeKey));
    EXPECT_EQ(menu->audioVolume(), 1);
    EXPECT_EQ(AudioListener::volume(), 1.0f);

    EXPECT_FALSE(Shown("MainMenuPanel/SettingsPanel"));
    Tap("MainMenuPanel/SettingsButton");
    ASSERT_TRUE(Shown("MainMenuPanel/SettingsPanel"));
    // The two buttons name the current state, not what a tap does: SoundOnButton shows while the
    // sound is on, and tapping it turns the sound off.
    EXPECT_TRUE(Shown("MainMenuPanel/SettingsPanel/SoundOnButton"));
    EXPECT_FALSE(Shown("MainMenuPanel/SettingsPanel/SoundOffButton"));

    Tap("MainMenuPanel/SettingsPanel/SoundOnButton");
    // The fallback of -1 is neither stored value, so a key that was not written fails here instead
    // of passing as 0 or 1.
    EXPECT_EQ(Prefs().GetInt(MenuManager::audioVolumeKey, -1), 0);
    EXPECT_EQ(menu->audioVolume(), 0);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    EXPECT_FALSE(Shown("MainMenuPanel/SettingsPanel/SoundOnButton"));
    EXPECT_TRUE(Shown("MainMenuPanel/SettingsPanel/SoundOffButton"));

    Tap("MainMenuPanel/SettingsPanel/SoundOffButton");
    EXPECT_EQ(Prefs().GetInt(MenuManager::audioVolumeKey, -1), 1);
    EXPECT_EQ(AudioListener::volume(), 1.0f);
    EXPECT_TRUE(Shown("MainMenuPanel/SettingsPanel/SoundOnButton"));
    EXPECT_FALSE(Shown("MainMenuPanel/SettingsPanel/SoundOffButton"));

    Tap("MainMenuPanel/SettingsButton");
    EXPECT_FALSE(Shown("MainMenuPanel/SettingsPanel"));
}

TEST_F(MenuManagerTest, ReducedMotionIsStoredAndStopsEveryCameraShakeUntilItIsSwitchedBack) {
    // The shaker is what moves the camera for the shake service, so without it the rotation checks
    // below would have nothing to observe.
    camera->object().AddComponent<CameraShaker>();
    Prefs().SetInt(MenuManager::reducedMotionKey, 1);  // chosen in an earlier run
    Create();
    EXPECT_TRUE(ReducedMotion::On());  // the effects' switch follows the stored choice
    // Taken while no shake runs, as the reference for both later checks: different during the
    // shake, equal again after it is cut off.
    const Quaternion rest = camera->transform().rotation();
    CameraShakeService& shakes = CameraShakeService::Current();
    shakes.ShakeOnce(2, 1, 0.1f, 0.1f);
    // With reduced motion on, the request is dropped at once and not merely kept from moving the
    // camera, so nothing is left to start when the setting is switched back.
    EXPECT_EQ(shakes.activeShakes(), 0u);

    Tap("MainMenuPanel/SettingsButton");
    EXPECT_TRUE(Shown("MainMenuPanel/SettingsPanel/MotionOffButton"));
    Tap("MainMenuPanel/SettingsPanel/MotionOffButton");
    EXPECT_EQ(Prefs().GetInt(MenuManager::reducedMotionKey, -1), 0);
    EXPECT_FALSE(ReducedMotion::On());
    EXPECT_TRUE(Shown("MainMenuPanel/SettingsPanel/MotionOnButton"));
    shakes.ShakeOnce(2, 1, 0.5f, 0.5f);
    // Ten frames are a sixth of a second, and the shake has to be still running after them so that
    // the next tap interrupts it.
    Frames(10);
    EXPECT_EQ(shakes.activeShakes(), 1u);
    EXPECT_NE(camera->transform().rotation(), rest);

    // Switching it on mid-shake puts the camera back at rest on the next frame.
    Tap("MainMenuPanel/SettingsPanel/MotionOnButton");
    EXPECT_EQ(Prefs().GetInt(MenuManager::reducedMotionKey, -1), 1);
    EXPECT_TRUE(menu->reducedMotion());
    EXPECT_EQ(shakes.activeShakes(), 0u);
    EXPECT_EQ(camera->transform().rotation(), rest);
}

TEST_F(MenuManagerTest, AStoredSoundOffIsAppliedAtCreation) {
    Prefs().SetInt(MenuManager::audioVolumeKey, 0);
    Create();
    EXPECT_EQ(menu->audioVolume(), 0);
    EXPECT_EQ(AudioListener::volume(), 0.0f);
    // The settings panel has not been opened, so only the buttons' own flags can tell which of the
    // two was chosen.
    EXPECT_FALSE(At("MainMenuPanel/SettingsPanel/SoundOnButton").activeSelf());
    EXPECT_TRUE(At("MainMenuPanel/SettingsPanel/SoundOffButton").activeSelf());
}

// Each counter is written as count/goal and its bar filled to the same ratio: with goals of 5 and
// 8, counts of 3 and 6 give 3/5 = 0.6 and 6/8 = 0.75.
TEST_F(MenuManagerTest, ShowingTheMainMenuWritesTheCountersAndShowsTheStoreBadgeFromTheWheelPrice) {
    struct Case {
        int race, arena, coins;
        const char* raceText;
        const char* arenaText;
        float raceFill, arenaFill;
        bool badge;
    };
    // 999 and 1000 coins sit on either side of the price, so the badge must appear exactly when
    // the balance reaches it. The last row goes back to zero to show that fills and badge are also
    // taken back.
    const Case cases[] = {
        {3, 6, 999, "3/5", "6/8", 0.6f, 0.75f, false},
        {5, 8, 1000, "5/5", "8/8", 1.0f, 1.0f, true},
        {0, 0, 0, "0/5", "0/8", 0.0f, 0.0f, false},
    };
    Create();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.coins);
        StoreEconomy(c.race, c.arena, c.coins);
        // Hiding the menu first makes every round a real change from hidden to shown, which is
        // when the new counters are expected to be written.
        menu->DisplayMainMenu(false);
        EXPECT_FALSE(Shown("MainMenuPanel"));
        menu->DisplayMainMenu(true);
        EXPECT_TRUE(Shown("MainMenuPanel"));
        EXPECT_EQ(TextAt("MainMenuPanel/RaceButton/Count"), c.raceText);
        EXPECT_EQ(TextAt("MainMenuPanel/ArenaButton/Count"), c.arenaText);
        EXPECT_FLOAT_EQ(FillAt("MainMenuPanel/RaceButton/Bar/Fill"), c.raceFill);
        EXPECT_FLOAT_EQ(FillAt("MainMenuPanel/ArenaButton/Bar/Fill"), c.arenaFill);
        EXPECT_EQ(Shown("MainMenuPanel/ShopButton/Badge"), c.badge);
    }
}

TEST_F(MenuManagerTest, TheGameHudShowsCoinsKeysTheLevelAndAProgressThatOnlyAForcedValueMovesBack) {
    Create();
    StoreEconomy(0, 0, 345);
    menu->DisplayGamePanel(true);
    menu->UpdateGamePanelCoins();
    EXPECT_EQ(TextAt("GamePanel/Coins/Count"), "345");
    // The menu takes a zero-based index and shows a one-based number, so index 2 reads LEVEL 3.
    menu->UpdateLevelIndex(2);
    EXPECT_EQ(TextAt("GamePanel/LevelText"), "LEVEL 3");

    const std::vector<std::string> keys{"GamePanel/Keys/Slot1/Key", "GamePanel/Keys/Slot2/Key",
                                        "GamePanel/Keys/Slot3/Key"};
    // The counts do not simply rise: 2 after 3 shows that a lit key goes dark again, and 5 shows
    // that a count above the three slots lights them all and does no harm.
    for (int count : {0, 1, 3, 2, 5}) {
        menu->UpdateGamePanelKeys(count);
        for (int i = 0; i < 3; ++i) EXPECT_EQ(Shown(keys[i]), i < count) << count << " keys, image " << i;
    }

    menu->UpdateLevelProgress(0.6f, false);
    // A lower value without the force flag is ignored, so the bar stays at 0.6; the forced zero
    // further down is how the bar gets back to empty.
    menu->UpdateLevelProgress(0.4f, false);
    EXPECT_FLOAT_EQ(FillAt("GamePanel/ProgressBar/Fill"), 0.6f);
    menu->UpdateLevelProgress(0.7f, false);
    EXPECT_FLOAT_EQ(FillAt("GamePanel/ProgressBar/Fill"), 0.7f);
    menu->UpdateLevelProgress(0.0f, true);
    EXPECT_FLOAT_EQ(FillAt("GamePanel/ProgressBar/Fill"), 0.0f);
}

// The first argument drives the fill and the second the marker. The marker runs along x from -250
// at the start to 224 at the finish, a span of 474, so 0.5 gives -250 + 237 = -13.
TEST_F(MenuManagerTest, TheRaceMarkerFollowsTheOpponentAndStopsAtTheFinishEnd) {
    Create();
    struct Case {
        float progress, ai, x;
    };
    // The last row reports an opponent at 1.2, past the finish; the marker is clamped to the same
    // 224 that 1 gives.
    const Case cases[] = {{0, 0, -250}, {0.3f, 0.5f, -13}, {0.9f, 1, 224}, {1, 1.2f, 224}};
    auto* marker = At("RaceGamePanel/ProgressBar/OpponentMarker").GetComponent<RectTransform>();
    // The height comes from the prefab, and only x may change as the marker moves.
    const float y = marker->anchoredPosition.y;
    for (const Case& c : cases) {
        menu->UpdateRaceLevelProgress(c.progress, c.ai);
        EXPECT_FLOAT_EQ(FillAt("RaceGamePanel/ProgressBar/Fill"), c.progress);
        EXPECT_NEAR(marker->anchoredPosition.x, c.x, 1e-4) << c.ai;
        EXPECT_EQ(marker->anchoredPosition.y, y);
    }

    menu->DisplayRaceCountdown(true);
    menu->UpdateRaceCountdown("GO!");
    // The race panel is not shown in this test, so the countdown's own flag is what can be
    // checked.
    EXPECT_TRUE(At("RaceGamePanel/Countdown").activeSelf());
    EXPECT_EQ(TextAt("RaceGamePanel/Countdown"), "GO!");
    menu->DisplayRaceCountdown(false);
    EXPECT_FALSE(At("RaceGamePanel/Countdown").activeSelf());
}

TEST_F(MenuManagerTest, TheArenaFillGlidesFromWhatShowsAndTheCountdownHasAtLeastTwoDigits) {
    Create();
    menu->DisplayArenaGamePanel(true);
    const std::string fill = "ArenaGamePanel/ProgressBar/Fill";
    // Without the animation flag the fill jumps to the value in the same call, which gives the
    // glide below a known start.
    menu->UpdateArenaLevelProgress(0.2f, false);
    EXPECT_FLOAT_EQ(FillAt(fill), 0.2f);

    menu->UpdateArenaLevelProgress(0.6f, true);
    EXPECT_FLOAT_EQ(FillAt(fill), 0.2f);  // the first step comes with the next frame
    Frames(6);                            // 0.1 s of 0.2 s
    // The glide is linear: half of its 0.2 s has passed, so the fill is 0.2 + 0.4 * 0.5 = 0.4.
    EXPECT_NEAR(FillAt(fill), 0.4f, 1e-4);
    // A new report starts from the fill shown now and replaces the glide still running.
    menu->UpdateArenaLevelProgress(0.5f, true);
    Frames(6);
    // Halfway again, but from the 0.4 on screen to the new target: 0.4 + 0.1 * 0.5 = 0.45.
    // Starting from the old target of 0.6 would give 0.55.
    EXPECT_NEAR(FillAt(fill), 0.45f, 1e-4);
    Frames(6);
    EXPECT_FLOAT_EQ(FillAt(fill), 0.5f);
    // Another 0.2 s, long enough for a leftover first glide to show itself by pulling the fill
    // towards 0.6.
    Frames(12);
    EXPECT_FLOAT_EQ(FillAt(fill), 0.5f);

    // Seconds are padded to two digits behind a fixed "00:" and are not split into minutes, so 120
    // reads 00:120 and not 02:00.
    for (const auto& [seconds, shown] : std::vector<std::pair<int, std::string>>{
             {5, "00:05"}, {30, "00:30"}, {0, "00:00"}, {120, "00:120"}}) {
        menu->UpdateArenaLevelCountdown(seconds);
        EXPECT_EQ(TextAt("ArenaGamePanel/Countdown"), shown);
    }
}

// The second argument picks tap and hold. Once that has been shown, the hand and the line stay
// hidden even when the swipe hint returns; only the text follows the mode each time.
TEST_F(MenuManagerTest, TapAndHoldHidesTheSwipeIllustrationForGoodAndEachModeHasItsText) {
    Create();
    menu->DisplayTutorialPanel(true, false);
    EXPECT_TRUE(Shown("TutorialPanel"));
    EXPECT_TRUE(Shown("TutorialPanel/Hand"));
    EXPECT_TRUE(Shown("TutorialPanel/Line"));
    EXPECT_EQ(TextAt("TutorialPanel/Text"), "Swipe to move");

    menu->DisplayTutorialPanel(true, true);
    EXPECT_TRUE(Shown("TutorialPanel"));
    EXPECT_FALSE(Shown("TutorialPanel/Hand"));
    EXPECT_FALSE(Shown("TutorialPanel/Line"));
    EXPECT_EQ(TextAt("TutorialPanel/Text"), "Tap & hold to move");

    menu->DisplayTutorialPanel(false, false);
    EXPECT_FALSE(Shown("TutorialPanel"));
    EXPECT_EQ(TextAt("TutorialPanel/Text"), "Tap & hold to move");  // hiding writes nothing

    menu->DisplayTutorialPanel(true, false);
    EXPECT_EQ(TextAt("TutorialPanel/Text"), "Swipe to move");
    // The panel is visible again here, so these flags show that the illustration itself was
    // switched off and not brought back.
    EXPECT_FALSE(At("TutorialPanel/Hand").activeSelf());
    EXPECT_FALSE(At("TutorialPanel/Line").activeSelf());
}

TEST_F(MenuManagerTest, TheFailPanelShowsOnceAndItsRestartButtonForwardsBeforeHidingIt) {
    Create();
    menu->DisplayFailPanel();
    // The second call finds the panel already shown and must not report it again; the trace is
    // used because the panel's visibility alone could not tell one showing from two.
    menu->DisplayFailPanel();
    int shownEvents = 0;
    for (const json& line : trace) {
        // The comparison chain is a bool, so each matching line adds one. Lines that report the
        // panel being hidden have shown set to false and do not count.
        shownEvents += line["event"] == "panel" && line["panel"] == "FailPanel" && line["shown"] == true;
    }
    EXPECT_EQ(shownEvents, 1);

    bool visibleDuringCall = false;
    // The delegate runs this inside the tap, so it samples the panel at the moment of forwarding;
    // after the tap the panel is hidden and the order could no longer be seen.
    delegate->onCall = [&](const std::string&) { visibleDuringCall = Shown("FailPanel"); };
    Tap("FailPanel/RestartButton");
    EXPECT_THAT(delegate->calls, ElementsAre("RestartLevel"));
    EXPECT_TRUE(visibleDuringCall);
    EXPECT_FALSE(Shown("FailPanel"));
}

// Covers the buttons whose forwarding needs no arguments and no particular order. To cover another
// one, add a row with its panel, its path and the call name the delegate records.
TEST_F(MenuManagerTest, EveryButtonForwardsItsTapToTheDelegate) {
    Create();
    struct Case {
        const char* panel;  // shown for the tap instead of the main menu ("" for the main menu)
        const char* button;
        const char* call;
    };
    // Several buttons may share one call: both chest buttons continue, and the three pit stop
    // panels have the same refusal but a reward call of their own.
    const Case cases[] = {
        {"", "MainMenuPanel/RaceButton", "MainMenuWR"},
        {"", "MainMenuPanel/ArenaButton", "MainMenuSA"},
        {"", "MainMenuPanel/ChillButton", "MainMenuChill"},
        {"", "MainMenuPanel/ShopButton", "MainMenuShop"},
        {"SuccessPanel", "SuccessPanel/ContinueButton", "SuccessContinue"},
        {"SuccessPanel", "SuccessPanel/ClaimButton", "SuccessAd"},
        {"MapPanel", "MapPanel/ShopButton", "MapShop"},
        {"ShopPanel", "ShopPanel/BackButton", "ShopWillDismiss"},
        {"ChestPanel", "ChestPanel/ContinueButton", "ChestContinue"},
        {"ChestPanel", "ChestPanel/ContinueImageButton", "ChestContinue"},
        {"SecondChancePanel", "SecondChancePanel/VideoButton", "SecondChanceAd"},
        {"SecondChancePanel", "SecondChancePanel/NoThanksButton", "SecondChanceNo"},
        {"WannaRacePanel", "WannaRacePanel/AcceptButton", "WannaRaceAccepted"},
        {"WannaRacePanel", "WannaRacePanel/NoThanksButton", "WannaRaceNoThanks"},
        {"WannaSmashPanel", "WannaSmashPanel/AcceptButton", "WannaSmashAccepted"},
        {"WannaSmashPanel", "WannaSmashPanel/NoThanksButton", "WannaSmashNoThanks"},
        {"WannaChillPanel", "WannaChillPanel/AcceptButton", "WannaChillAccepted"},
        {"WannaChillPanel", "WannaChillPanel/NoThanksButton", "WannaChillNoThanks"},
        {"ChillGamePanel", "ChillGamePanel/BackButton", "ChillBack"},
        {"PitStopWSPanel", "PitStopWSPanel/RewardButton", "PitStopWS"},
        {"PitStopWSPanel", "PitStopWSPanel/NoThanksButton", "PitStopNoThanks"},
        {"PitStopWWPanel", "PitStopWWPanel/RewardButton", "PitStopWW"},
        {"PitStopWWPanel", "PitStopWWPanel/NoThanksButton", "PitStopNoThanks"},
        {"PitStopSSPanel", "PitStopSSPanel/RewardButton", "PitStopSS"},
        {"PitStopSSPanel", "PitStopSSPanel/NoThanksButton", "PitStopNoThanks"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Cleared for every row, so the check below accepts exactly one call, made by this tap
        // alone.
        delegate->calls.clear();
        // A mode's panel shows once the main menu has gone.
        At("MainMenuPanel").SetActive(!*c.panel);
        // The panel is activated directly and not through its Display method, since only the
        // wiring of the button matters here.
        if (*c.panel) At(c.panel).SetActive(true);
        At(c.button).SetActive(true);  // a button its panel shows only at times
        Tap(c.button);
        EXPECT_THAT(delegate->calls, ElementsAre(c.call));
        // Taps go through the real hit test, so a panel left open could lie over the next row's
        // button and take its tap.
        if (*c.panel) At(c.panel).SetActive(false);
    }
}

// The two panels differ in order: the level list is already gone when the delegate hears of the
// choice, while the map is still up during its call and hides only afterwards.
TEST_F(MenuManagerTest, TheLevelListHidesBeforeForwardingAndTheMapAfterward) {
    Create();
    std::vector<std::string> seen;
    // Each call is recorded together with what is visible while it is being made, so a single list
    // proves both the order of the calls and the state during each.
    delegate->onCall = [&](const std::string& call) {
        seen.push_back(call + (Shown("LevelSelectPanel") ? " list shown" : " list hidden") +
                       (Shown("MapPanel") ? " map shown" : " map hidden"));
    };
    Tap("MainMenuPanel/LevelsButton");
    ASSERT_TRUE(Shown("LevelSelectPanel"));
    // The buttons are numbered from 1 and the forwarded index from 0, so Level7 arrives as
    // LoadLevel 6.
    Tap("LevelSelectPanel/Grid/Level7");
    EXPECT_FALSE(Shown("LevelSelectPanel"));

    menu->DisplayMapPanel(true, 4);
    Tap("MapPanel/NextLevelButton");
    EXPECT_FALSE(Shown("MapPanel"));
    EXPECT_THAT(seen,
                ElementsAre("LoadLevel 6 list hidden map hidden", "MapNextLevel list hidden map shown"));
}

// The fail panel, the level list and the map are hidden by the menu itself, so they close without
// a delegate. The second chance panel stays open, as the menu only forwards its taps.
TEST_F(MenuManagerTest, WithoutADelegateTapsForwardNothingButTheThreePanelsStillHide) {
    Create(false);
    Tap("MainMenuPanel/ShopButton");
    menu->DisplayFailPanel();
    Tap("FailPanel/RestartButton");
    EXPECT_FALSE(Shown("FailPanel"));
    menu->DisplayLevelSelectionPanel(true);
    Tap("LevelSelectPanel/Grid/Level1");
    EXPECT_FALSE(Shown("LevelSelectPanel"));
    menu->DisplayMapPanel(true, 0);
    Tap("MapPanel/NextLevelButton");
    EXPECT_FALSE(Shown("MapPanel"));
    menu->DisplaySecondChance(true);
    Tap("SecondChancePanel/NoThanksButton");
    EXPECT_TRUE(Shown("SecondChancePanel"));
    // The delegate component still exists in the scene but was not wired, so an empty list shows
    // that the menu uses its field and does not look for a delegate by itself.
    EXPECT_TRUE(delegate->calls.empty());
    // Taps without a receiver are an accepted case and must not be logged as errors.
    for (const auto& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(MenuManagerTest, HidingTheParticlesHidesTheConfettiSoItBurstsFromTheStartNextTime) {
    Create();
    StoreEconomy(0, 0, 270);
    menu->DisplaySuccessPanel(0, 70);
    auto* confetti = At("SuccessConfetti").GetComponent<ParticleSystem>();
    ASSERT_TRUE(Shown("SuccessConfetti"));
    // Half a second, so the burst is under way, with time and particles that a mere pause would
    // leave behind.
    Frames(30);
    EXPECT_GT(confetti->time(), 0.4f);
    EXPECT_GT(confetti->particleCount(), 0);

    menu->HideParticles();
    EXPECT_FALSE(Shown("SuccessConfetti"));
    // The particles have to be gone as well as hidden; otherwise the next success would show the
    // rest of the old burst.
    EXPECT_EQ(confetti->particleCount(), 0);
    menu->DisplaySuccessPanel(1, 70);
    EXPECT_TRUE(confetti->isPlaying());
    // Read before any further frame runs, so a restarted effect stands at exactly zero, whereas a
    // resumed one would carry on from about half a second.
    EXPECT_EQ(confetti->time(), 0.0f);
}

TEST_F(MenuManagerTest, TheConfettiBurstsInTheLowerHalfOfTheViewWhereverTheLevelEnded) {
    Create();
    struct Pose {
        Vector3 position, euler;
    };
    // Two poses far apart and turned to different sides: confetti left at a fixed place in the
    // world could not be in view from both.
    for (const Pose& pose : {Pose{{-4.6f, 2.2f, -17.4f}, {15, 135, 0}}, Pose{{30, 5, 240}, {25, -40, 0}}}) {
        camera->transform().SetPosition(pose.position);
        camera->transform().SetEulerAngles(pose.euler);
        menu->DisplaySuccessPanel(0, 70);
        const Vector3 seen = camera->WorldToScreenPoint(At("SuccessConfetti").transform().position());
        // The z of a screen point is its distance in front of the camera; a point behind it could
        // still land inside the screen's x and y range, so this is checked first.
        EXPECT_GT(seen.z, 1.0f);
        EXPECT_GT(seen.x, 0.0f);
        EXPECT_LT(seen.x, static_cast<float>(camera->pixelWidth()));
        EXPECT_GT(seen.y, 0.0f);
        // Screen y grows upwards from the bottom edge, so the lower half is everything below half
        // the pixel height.
        EXPECT_LT(seen.y, camera->pixelHeight() * 0.5f);
        // Hides the effect so that the second pose has to place it anew.
        menu->HideParticles();
    }
}

TEST_F(MenuManagerTest, TheSuccessPanelShowsTheCoinsAndCountsTheClaimUpOverOneSecond) {
    Create();
    StoreEconomy(0, 0, 200);
    menu->DisplaySuccessPanel(0, 70);
    EXPECT_TRUE(Shown("SuccessPanel"));
    EXPECT_TRUE(Shown("SuccessPanel/ClaimButton"));
    EXPECT_TRUE(At("SuccessPanel").GetComponent<AudioSource>()->isPlaying());
    EXPECT_TRUE(Shown("SuccessConfetti"));
    EXPECT_EQ(TextAt("SuccessPanel/Earned/Count"), "70");
    // The total is the stored balance as it stands; the 70 earned is not added to it, so the
    // caller has to have credited the coins already.
    EXPECT_EQ(TextAt("SuccessPanel/Total/Count"), "200");

    // The arguments are the earned count and the total to start from, and the amount added to
    // both. Over 60 frames 70 climbs to 210 and 200 to 340; at frame 30 half of the 140 has been
    // added, giving 140 and 270.
    menu->AnimateSuccessPanelAfterClaim(70, 200, 140);
    EXPECT_FALSE(Shown("SuccessPanel/ClaimButton"));
    Frames(30);
    EXPECT_EQ(TextAt("SuccessPanel/Earned/Count"), "140");
    EXPECT_EQ(TextAt("SuccessPanel/Total/Count"), "270");
    Frames(30);
    EXPECT_EQ(TextAt("SuccessPanel/Earned/Count"), "210");
    EXPECT_EQ(TextAt("SuccessPanel/Total/Count"), "340");

    menu->HideSuccessPanel();
    EXPECT_FALSE(Shown("SuccessPanel"));
    menu->DisplaySuccessPanel(1, 65);
    // The claim hid the button, so the next showing has to bring it back or a later level could
    // not be claimed.
    EXPECT_TRUE(Shown("SuccessPanel/ClaimButton"));
}

// The map's dots in canvas order: 25 a page, each with its sprite, and the pin on at most one.
struct MapDot {
    // Kept next to the item so that the dot's image and its Current pin can be looked up again.
    std::string path;
    const MapLevelItem* item;
};

TEST_F(MenuManagerTest, TheMapMarksTheLevelsBeforeTheNextOnePlayedAndShowsItsPage) {
    Create();
    StoreEconomy(0, 0, 999);
    std::vector<MapDot> dots;
    // Level numbers run on across the pages, so Level26 is the first dot of Page2. The position in
    // the list equals the zero-based level index that DisplayMapPanel takes.
    for (int level = 1; level <= 2 * Map::kLevelsPerPage; ++level) {
        const std::string path = "MapPanel/Pages/Page" +
                                 std::to_string(level <= Map::kLevelsPerPage ? 1 : 2) + "/Level" +
                                 std::to_string(level);
        dots.push_back({path, At(path).GetComponent<MapLevelItem>()});
        ASSERT_NE(dots.back().item, nullptr) << path;
    }
    struct Case {
        int levelIdx;
        int page;    // 1 or 2
        int played;  // the dots before this one are played
    };
    // The rows sit on the edges: 24 is the last dot of page 1 and 25 the first of page 2. 50 and
    // 80 lie past the last dot, so page 2 shows with all 50 played; -1 shows page 1 with none
    // played.
    for (const Case& c : {Case{0, 1, 0}, Case{1, 1, 1}, Case{24, 1, 24}, Case{25, 2, 25}, Case{49, 2, 49},
                          Case{50, 2, 50}, Case{80, 2, 50}, Case{-1, 1, 0}}) {
        SCOPED_TRACE(c.levelIdx);
        menu->DisplayMapPanel(true, c.levelIdx);
        EXPECT_EQ(Shown("MapPanel/Pages/Page1"), c.page == 1);
        EXPECT_EQ(Shown("MapPanel/Pages/Page2"), c.page == 2);
        for (size_t i = 0; i < dots.size(); ++i) {
            const bool played = static_cast<int>(i) < c.played;
            const MapLevelItem& dot = *dots[i].item;
            ASSERT_EQ(dot.state, played ? MapLevelItem::State::Played : MapLevelItem::State::NotPlayed) << i;
            // The expected name is built from the dot's own size and environment, so this checks
            // that the image follows the state; the literal names further down check the naming
            // itself.
            EXPECT_EQ(At(dots[i].path).GetComponent<Image>()->sprite,
                      MapLevelItem::SpriteName(dot.isLarge, dot.environment, dot.state));
            // For -1, 50 and 80 no position matches, so the pin must be off on every dot.
            EXPECT_EQ(At(dots[i].path + "/Current").activeSelf(), static_cast<int>(i) == c.levelIdx) << i;
        }
    }
    // The first dots follow the level table's environments; every fifth is large.
    menu->DisplayMapPanel(true, 25);
    EXPECT_EQ(At(dots[0].path).GetComponent<Image>()->sprite, "MapLevelItem1");       // City
    EXPECT_EQ(At(dots[4].path).GetComponent<Image>()->sprite, "MapLevelItemLarge2");  // Jungle
    EXPECT_EQ(At(dots[9].path).GetComponent<Image>()->sprite, "MapLevelItemLarge4");  // Snow
    // Dots not yet played lose the environment number and keep only their size: index 25 is the
    // first such dot here, and index 29, level 30, is a large one.
    EXPECT_EQ(At(dots[25].path).GetComponent<Image>()->sprite, "MapLevelItemEmpty");
    EXPECT_EQ(At(dots[29].path).GetComponent<Image>()->sprite, "MapLevelItemLargeEmpty");
    // Every sprite the dots ask for is drawn, so the map warns about none.
    for (const auto& l : logs) EXPECT_NE(l.level, LogLevel::Warning) << l.text;

    EXPECT_EQ(TextAt("MapPanel/Title"), "LEVEL 26");
    EXPECT_EQ(TextAt("MapPanel/Coins/Count"), "999");
    // 999 coins are one short of the price, so the badge stays off.
    EXPECT_FALSE(Shown("MapPanel/ShopButton/Badge"));
    menu->DisplayMapPanel(false, 25);
    EXPECT_FALSE(Shown("MapPanel"));
}

// The balance and the badge are refreshed by separate calls, and neither changes just because the
// economy does; whoever spends coins while the map is open has to ask for both.
TEST_F(MenuManagerTest, TheMapsBalanceAndBadgeFollowTheCoinsWhenAskedAndEachCallIsTraced) {
    Create();
    StoreEconomy(0, 0, 1000);
    menu->DisplayMapPanel(true, 4);
    EXPECT_EQ(TextAt("MapPanel/Coins/Count"), "1000");
    EXPECT_TRUE(Shown("MapPanel/ShopButton/Badge"));

    StoreEconomy(0, 0, 400);  // a wheel bought in the shop over the map
    EXPECT_EQ(TextAt("MapPanel/Coins/Count"), "1000");
    menu->MapPanelUpdateCoins();
    EXPECT_EQ(TextAt("MapPanel/Coins/Count"), "400");
    // 400 coins no longer reach the price, yet the badge stays, as the call above rewrites only
    // the balance.
    EXPECT_TRUE(Shown("MapPanel/ShopButton/Badge"));
    menu->MapUpdateStoreBadge();
    EXPECT_FALSE(Shown("MapPanel/ShopButton/Badge"));

    std::vector<std::string> calls;
    for (const json& line : trace) {
        // The fallback lets lines without an event pass by. The list has to match exactly, so the
        // calls must be traced once each and creation must add none of its own.
        if (line.value("event", "") == "menu") calls.push_back(line["call"].get<std::string>());
    }
    EXPECT_THAT(calls, ElementsAre("DisplayMapPanel", "MapPanelUpdateCoins", "MapUpdateStoreBadge"));
}

TEST_F(MenuManagerTest, AMapDotWhoseSpriteIsMissingIsDrawnPlainWithOneWarning) {
    Create();
    Object* dot = Object::Create("Dot");
    dot->AddComponent<Image>();
    auto* item = dot->AddComponent<MapLevelItem>();
    // The environment's number becomes part of the sprite name, so None asks for MapLevelItem0.
    item->environment = Environment::None;  // no sprite is drawn for it
    const std::string warning = "Map: no sprite 'MapLevelItem0'; the level dot is drawn plain";
    // Repeating the same update is the point: the map redraws its dots each time it is shown, and
    // a missing sprite must not warn again every time.
    for (int i = 0; i < 3; ++i) item->UpdateState(MapLevelItem::State::Played);
    EXPECT_EQ(item->state, MapLevelItem::State::Played);
    EXPECT_EQ(dot->GetComponent<Image>()->sprite, "MapLevelItem0");
    EXPECT_EQ(CountLogs(LogLevel::Warning, warning), 1);
    item->UpdateState(MapLevelItem::State::NotPlayed);
    // The sprite for a level not yet played does not depend on the environment, so this dot has a
    // valid one and the warning count stays at one.
    EXPECT_EQ(dot->GetComponent<Image>()->sprite, "MapLevelItemEmpty");
    EXPECT_EQ(CountLogs(LogLevel::Warning, warning), 1);
}

TEST_F(MenuManagerTest, TheChestPanelShowsAndHides) {
    Create();
    StoreEconomy(0, 0, 1000);
    menu->DisplayChestPanel(Wheel::LegendB);
    EXPECT_TRUE(Shown("ChestPanel"));
    menu->HideChestPanel();
    EXPECT_FALSE(Shown("ChestPanel"));
}

}  // namespace
}  // namespace rollover::testing

namespace rollover::testing {
namespace {

TEST_F(MenuManagerTest, TheLanguageListNamesEachLanguageInItsOwnWordsAndATapSwitchesAndRelabels) {
    Create();
    // A language is identified by its position in this list: the delegate gets the zero-based
    // index, while the buttons are named from 1. Looking Russian up by name keeps the test valid
    // if the order in between changes.
    const auto& languages = Localization::Languages();
    const int russian =
        static_cast<int>(std::find(languages.begin(), languages.end(), "Russian") - languages.begin());
    // The game manager's handler: switch, then relabel every label.
    delegate->onCall = [](const std::string& call) {
        // rfind with position 0 only matches at the very start, which makes this a prefix test.
        if (call.rfind("EditorLanguage ", 0) == 0) {
            // The prefix with its space is 15 characters long, so the rest is the index alone;
            // "EditorLanguage 3" yields 3.
            Localization::Instance()->SetLanguageTo(std::stoi(call.substr(15)));
            UILocalize::LocalizeAll();
        }
    };
    // Written before the switch, so the relabelling has to rebuild the text with its number and
    // not just fetch a fixed phrase.
    menu->UpdateLevelIndex(4);
    EXPECT_EQ(TextAt("GamePanel/LevelText"), "LEVEL 5");

    Tap("MainMenuPanel/SettingsButton");
    Tap("MainMenuPanel/SettingsPanel/LanguageButton");
    ASSERT_TRUE(Shown("LanguagePanel"));
    const std::string button = "LanguagePanel/Grid/Language" + std::to_string(russian + 1);
    EXPECT_EQ(TextAt(button + "/Label"), "Русский");
    EXPECT_EQ(TextAt("LanguagePanel/Grid/Language1/Label"), "English");
    // The last button is addressed through the size of the list, which also checks that the grid
    // has a button for the final entry.
    EXPECT_EQ(TextAt("LanguagePanel/Grid/Language" + std::to_string(languages.size()) + "/Label"), "한국어");
    EXPECT_TRUE(Shown("LanguagePanel/Grid/Language1/Selected"));
    EXPECT_FALSE(Shown(button + "/Selected"));

    Tap(button);
    EXPECT_THAT(delegate->calls, ElementsAre("EditorLanguage " + std::to_string(russian)));
    EXPECT_TRUE(Shown(button + "/Selected"));
    EXPECT_FALSE(Shown("LanguagePanel/Grid/Language1/Selected"));
    // Labels the code wrote keep their number, in the new language; hidden panels follow too.
    EXPECT_EQ(TextAt("GamePanel/LevelText"), "УРОВЕНЬ 5");
    EXPECT_EQ(TextAt("LanguagePanel/CloseButton/Label"), "Закрыть");
    // Language names are not translated: a player who picked the wrong language can still
    // recognise their own.
    EXPECT_EQ(TextAt("LanguagePanel/Grid/Language1/Label"), "English");
    menu->UpdateLevelIndex(6);
    EXPECT_EQ(TextAt("GamePanel/LevelText"), "УРОВЕНЬ 7");

    Tap("LanguagePanel/CloseButton");
    EXPECT_FALSE(Shown("LanguagePanel"));
}

}  // namespace
}  // namespace rollover::testing

namespace rollover::testing {
namespace {

TEST_F(MenuManagerTest, TheEditorPanelForwardsItsChoicesAndItsSlidersMoveTheCameraFromTheLevelsDefaults) {
    // Added before Create, because the menu picks the component up from the main camera and the
    // check below expects it to be there already.
    CameraFollow* follow = camera->object().AddComponent<CameraFollow>();
    Create();
    EXPECT_EQ(menu->editorBuildCameraFollow.get(), follow);
    menu->editorBuildDefaultCameraOffset = {-4, 1, 3};
    menu->editorBuildDefaultCameraRotation = {15, 135, 0};
    // Called directly, since creation hides the button and a tap could not reach it.
    menu->EditorBuildButtonTapped();
    ASSERT_TRUE(Shown("EditorBuildPanel"));

    // Decoration option 0 is none (-1), option k the decoration k - 1; the language is its position.
    At("EditorBuildPanel/PlayerDecoration").GetComponent<Dropdown>()->SetValue(3);
    At("EditorBuildPanel/AIPlayerDecoration").GetComponent<Dropdown>()->SetValue(1);
    // Goes to 1 first and then back to 0, so that choosing none is a real change of the dropdown's
    // value and gets forwarded as -1.
    At("EditorBuildPanel/AIPlayerDecoration").GetComponent<Dropdown>()->SetValue(0);
    At("EditorBuildPanel/Language").GetComponent<Dropdown>()->SetValue(2);
    EXPECT_THAT(delegate->calls, ElementsAre("EditorPlayerDecoration 2", "EditorAIPlayerDecoration 0",
                                             "EditorAIPlayerDecoration -1", "EditorLanguage 2"));

    auto slider = [&](const std::string& name) {
        return At("EditorBuildPanel/Camera/" + name).GetComponent<EditorSlider>();
    };
    // Sliders add to the level's defaults: at 0.5, PosY adds 5 to the default 1 and gives 6, and
    // RotX adds 25 degrees to 15 and gives 40. The x offset has a slider of its own and must stay
    // at -4.
    slider("PosY")->SetValue(0.5f);
    slider("RotX")->SetValue(0.5f);
    EXPECT_EQ(TextAt("EditorBuildPanel/Camera/PosY/Value"), "0.50");
    EXPECT_NEAR(follow->offset.y, 6.0f, 1e-4f);
    EXPECT_NEAR(follow->offset.x, -4.0f, 1e-4f);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 40.0f, 1e-3f);
    slider("PosY")->SetValue(0);
    slider("RotX")->SetValue(0);
    // Back at zero the defaults return exactly, so each value is worked out from the default and
    // does not pile up on the camera's current pose.
    EXPECT_NEAR(follow->offset.y, 1.0f, 1e-4f);
    EXPECT_NEAR(camera->transform().localEulerAngles().x, 15.0f, 1e-3f);

    delegate->calls.clear();
    At("EditorBuildPanel/Environments").GetComponent<Dropdown>()->SetValue(4);
    At("EditorBuildPanel/Levels").GetComponent<Dropdown>()->SetValue(7);
    Tap("EditorBuildPanel/LoadButton");
    // The two dropdowns forward nothing when changed; their values travel together, environment
    // first, once the load button is tapped, and the panel then closes.
    EXPECT_THAT(delegate->calls, ElementsAre("EditorLoad 4 7"));
    EXPECT_FALSE(Shown("EditorBuildPanel"));
}

}  // namespace
}  // namespace rollover::testing

// The chest panel on the game's real canvas, tapped where a player taps: stored keys open chests
// first, then the video's six openings; the continue button switches between its two forms; the
// video hides the legend wheel in a closed chest and pays exactly once for a finished video, never
// for any other answer, nor for a late one after the panel closed.

#include <gmock/gmock.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "economy/UnlockManager.h"
#include "monetisation/AdManager.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/render/Camera.h"
#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "support/ScriptedServices.h"
#include "support/UiSoundsStandIn.h"
#include "ui/MenuManager.h"
#include "ui/RewardedSequences.h"
#include "ui/UiSounds.h"

namespace rollover::testing {
namespace {

// Counts the wheel selections the unlock manager reports, as the game manager hears them.
struct SelectionRecorder : Component, IUnlockManager {
    std::vector<Wheel> selected;
    void UnlockManagerDidSelectWheel(UnlockManager& unlockManager) override {
        selected.push_back(unlockManager.GetSelectedWheel());
    }
};

class ChestPanelTest : public EngineFixture {
protected:
    ChestPanelTest() {
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
        TemplateLibrary::Current().Define("config/deployment",
                                          json{{"adUnits",
                                                {{"rewardedVideo", {std::string(32, 'a')}},
                                                 {"banner", json::array()},
                                                 {"interstitial", json::array()}}},
                                               {"attributionTokens", {{"chest_reward", "chest1"}}}});
        engine.SetService<AdService>(ads);
        attribution = &RecordingAttribution::Install(engine);
        Object* cameraObject = Object::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        economy = Object::Create("UnlockManager")->AddComponent<UnlockManager>();
        selections = Object::Create("GameManager")->AddComponent<SelectionRecorder>();
        economy->unlockDelegate = static_cast<IUnlockManager*>(selections);
        AdManager::Instance()->InitializeAds();
        canvas = Instantiate("Prefabs/UI/GameCanvas");
        menu = canvas->GetComponent<MenuManager>();
        menu->unlockManager = economy;
        Frames(61);  // the local service is ready after a second
        At("MainMenuPanel").SetActive(false);
    }

    void Open(int keys, Wheel wheel = Wheel::LegendB) {
        Prefs().SetInt(UnlockManager::keyCountKey, keys);
        Prefs().SetInt(UnlockManager::coinCountKey, 0);
        economy->Refresh();
        menu->DisplayChestPanel(wheel);
        panel = At("ChestPanel").GetComponent<ChestPanel>();
    }

    Object& At(const std::string& path) {
        Transform* t = canvas->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->object() : *canvas;
    }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
    static std::string Chest(int i) { return "ChestPanel/Grid/Chest" + std::to_string(i + 1); }
    ChestItem& Item(int i) { return *At(Chest(i)).GetComponent<ChestItem>(); }

    // "plain", "prominent" or "none": the continue button a player sees.
    std::string Continue() {
        const bool plain = Shown("ChestPanel/ContinueButton");
        const bool prominent = Shown("ChestPanel/ContinueImageButton");
        EXPECT_FALSE(plain && prominent);
        return plain ? "plain" : prominent ? "prominent" : "none";
    }
    int KeysShown() {
        int n = 0;
        for (int i = 1; i <= 3; ++i) n += Shown("ChestPanel/Keys/Slot" + std::to_string(i) + "/Key");
        return n;
    }
    std::vector<int> ChestsHolding(ChestItem::Item item, ChestItem::State state) {
        std::vector<int> out;
        for (int i = 0; i < ChestPanel::kChestCount; ++i) {
            if (Item(i).GetItem() == item && Item(i).GetState() == state) out.push_back(i);
        }
        return out;
    }
    std::vector<int> Closed() {
        std::vector<int> out;
        for (int i = 0; i < ChestPanel::kChestCount; ++i) {
            if (Item(i).GetState() == ChestItem::State::Closed) out.push_back(i);
        }
        return out;
    }
    int Rewards() const {
        return static_cast<int>(std::count(attribution->tokens.begin(), attribution->tokens.end(), "chest1"));
    }

    std::shared_ptr<LocalAdService> ads = std::make_shared<LocalAdService>(engine);
    RecordingAttribution* attribution = nullptr;
    UnlockManager* economy = nullptr;
    SelectionRecorder* selections = nullptr;
    Object* canvas = nullptr;
    MenuManager* menu = nullptr;
    ChestPanel* panel = nullptr;
};

TEST_F(ChestPanelTest, ThreeKeysOpenThreeCoinChestsThenThePlainContinueShowsAndMoreTapsAreIgnored) {
    Open(3);
    ASSERT_TRUE(Shown("ChestPanel"));
    EXPECT_EQ(Closed().size(), 9u);
    EXPECT_TRUE(ChestsHolding(ChestItem::Item::Best, ChestItem::State::Closed).empty());
    for (int i = 0; i < ChestPanel::kChestCount; ++i) {
        EXPECT_TRUE(Shown(Chest(i) + "/Chest"));
        EXPECT_FALSE(Shown(Chest(i) + "/Amount"));
        EXPECT_EQ(Item(i).GetWheel(), Wheel::LegendB);
    }
    EXPECT_EQ(KeysShown(), 3);
    EXPECT_TRUE(Shown("ChestPanel/RewardButton"));
    EXPECT_EQ(Continue(), "none");

    int paid = 0;
    const int opened[] = {0, 4, 8};
    for (int n = 0; n < 3; ++n) {
        const int i = opened[n];
        paid += ChestItem::Coins(Item(i).GetItem());
        Tap(Chest(i));
        EXPECT_EQ(Item(i).GetState(), ChestItem::State::Opened);
        EXPECT_FALSE(Shown(Chest(i) + "/Chest"));
        EXPECT_TRUE(Shown(Chest(i) + "/Amount"));
        EXPECT_EQ(economy->GetCurrentCoinCount(), paid);
        EXPECT_EQ(economy->GetCurrentKeyCount(), 2 - n);
        EXPECT_EQ(KeysShown(), 2 - n);
        EXPECT_FALSE(At("GamePanel/Keys/Slot" + std::to_string(3 - n) + "/Key").activeSelf());
        EXPECT_EQ(Continue(), n < 2 ? "none" : "plain");
    }

    // No opening left: a closed chest stays closed, an opened one is no longer a button.
    Tap(Chest(1));
    Tap(Chest(0));
    EXPECT_EQ(Closed().size(), 6u);
    EXPECT_EQ(economy->GetCurrentCoinCount(), paid);
    EXPECT_EQ(economy->GetCurrentKeyCount(), 0);
    EXPECT_TRUE(Shown("ChestPanel/RewardButton"));
    EXPECT_TRUE(selections->selected.empty());

    // Opened without a key, the panel offers its way out at once.
    menu->HideChestPanel();
    Open(0);
    EXPECT_EQ(Continue(), "plain");
    EXPECT_EQ(KeysShown(), 0);
    Tap(Chest(0));
    EXPECT_EQ(Closed().size(), 9u);
}

TEST_F(ChestPanelTest, EachCoinChestShowsTwiceWhatItPaysAndARandomChestHoldsOnlyCoins) {
    struct Case {
        ChestItem::Item item;
        const char* label;
        int coins;
    };
    const Case cases[] = {{ChestItem::Item::Coins50, "+100", 50},
                          {ChestItem::Item::Coins75, "+150", 75},
                          {ChestItem::Item::Coins100, "+200", 100}};
    Open(3);
    int paid = 0;
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(cases[i].label);
        Item(i).UpdateItem(cases[i].item);
        Tap(Chest(i));
        paid += cases[i].coins;
        EXPECT_EQ(economy->GetCurrentCoinCount(), paid);
        EXPECT_EQ(At(Chest(i) + "/Amount/Count").GetComponent<Text>()->text, cases[i].label);
        EXPECT_FALSE(Shown(Chest(i) + "/Wheel"));
    }

    std::set<ChestItem::Item> drawn;
    for (int n = 0; n < 300; ++n) drawn.insert(ChestItem::GetRandomItem());
    EXPECT_THAT(drawn, ::testing::ElementsAre(ChestItem::Item::Coins50, ChestItem::Item::Coins75,
                                              ChestItem::Item::Coins100));
}

TEST_F(ChestPanelTest, AVideoAfterTwoOpeningsHidesTheLegendWheelAndGivesSevenMoreOpenings) {
    Open(3, Wheel::LegendD);
    Tap(Chest(0));
    Tap(Chest(1));
    Tap("ChestPanel/RewardButton");
    ASSERT_NE(ads->overlay(), std::nullopt);  // a video plays over the game
    Frames(5 * 60 + 2);
    EXPECT_EQ(panel->leftRewardedKeys(), 6);
    EXPECT_EQ(Rewards(), 1);
    const std::vector<int> best = ChestsHolding(ChestItem::Item::Best, ChestItem::State::Closed);
    ASSERT_EQ(best.size(), 1u);
    EXPECT_GE(best[0], 2);
    EXPECT_FALSE(Shown("ChestPanel/RewardButton"));
    EXPECT_EQ(Continue(), "none");  // one stored key is left

    // The stored key goes first; then the prominent continue shows while the video's openings remain.
    std::vector<int> rest = Closed();
    std::erase(rest, best[0]);
    Tap(Chest(rest[0]));
    EXPECT_EQ(economy->GetCurrentKeyCount(), 0);
    EXPECT_EQ(panel->leftRewardedKeys(), 6);
    EXPECT_EQ(Continue(), "prominent");

    // The best chest unlocks and selects its wheel at once.
    EXPECT_FALSE(economy->IsWheelUnlocked(Wheel::LegendD));
    Tap(Chest(best[0]));
    EXPECT_TRUE(economy->IsWheelUnlocked(Wheel::LegendD));
    EXPECT_EQ(economy->GetSelectedWheel(), Wheel::LegendD);
    EXPECT_THAT(selections->selected, ::testing::ElementsAre(Wheel::LegendD));
    EXPECT_TRUE(Shown(Chest(best[0]) + "/Wheel"));
    EXPECT_FALSE(Shown(Chest(best[0]) + "/Amount"));
    EXPECT_EQ(panel->leftRewardedKeys(), 5);

    for (int i : Closed()) Tap(Chest(i));
    EXPECT_TRUE(Closed().empty());
    EXPECT_EQ(panel->leftRewardedKeys(), 0);
    EXPECT_EQ(Continue(), "prominent");
    EXPECT_EQ(Rewards(), 1);

    // A new round starts afresh: closed coin chests, the offer back, no openings from the video.
    menu->HideChestPanel();
    Open(3, Wheel::LegendE);
    EXPECT_EQ(Closed().size(), 9u);
    EXPECT_TRUE(ChestsHolding(ChestItem::Item::Best, ChestItem::State::Closed).empty());
    EXPECT_EQ(panel->leftRewardedKeys(), 0);
    EXPECT_TRUE(Shown("ChestPanel/RewardButton"));
    EXPECT_EQ(Continue(), "none");
}

TEST_F(ChestPanelTest, TheVideoPaysOnceForAFinishedAnswerToTheRoundThatAskedAndNeverOtherwise) {
    for (const RewardedSequence& c : RewardedSequences()) {
        SCOPED_TRACE(c.name);
        attribution->tokens.clear();
        ads->SetScript(c.script);
        Open(3);
        Tap("ChestPanel/RewardButton");
        for (int frame = 1; frame <= 300; ++frame) {
            if (frame == c.closeAt) {
                menu->HideChestPanel();
                if (c.reopen) Open(3);
            }
            if (frame == c.tapAgainAt) Tap("ChestPanel/RewardButton");
            Frames(1);
        }
        EXPECT_EQ(panel->leftRewardedKeys(), c.paid ? 6 : 0);
        EXPECT_EQ(ChestsHolding(ChestItem::Item::Best, ChestItem::State::Closed).size(), c.paid ? 1u : 0u);
        EXPECT_EQ(Rewards(), c.paid ? 1 : 0);
        if (Shown("ChestPanel")) {
            EXPECT_EQ(Shown("ChestPanel/RewardButton"), !c.paid);
        }
        // Settle whatever is left so the next case starts clean.
        AdManager::Instance()->displayInterstitialAd([](bool) {});
        ads->SetScript({});
        menu->HideChestPanel();
    }
}

TEST_F(ChestPanelTest, AMissingWheelSpriteShowsTheStandInWithOneWarningAndAShippedOneShows) {
    // The shipped content has every wheel's picture: this one is made unusable (a bad sprite file
    // is left out of the atlas) and another one is given a plain shape.
    TemplateLibrary::Current().Define("Sprites/WheelLegendA", json{{"layers", 5}});
    TemplateLibrary::Current().Define("Sprites/WheelLegendC", json{{"layers", {{{"shape", "circle"}}}}});
    const std::string warning = "No sprite 'WheelLegendA' for the wheel picture";
    Image* best = At("ChestPanel/BestReward/Wheel").GetComponent<Image>();
    for (int round = 0; round < 2; ++round) {
        Open(3, Wheel::LegendA);
        EXPECT_EQ(best->sprite, ChestItem::kWheelStandInSprite);
        Item(0).UpdateItem(ChestItem::Item::Best);
        Tap(Chest(0));
        EXPECT_EQ(At(Chest(0) + "/Wheel").GetComponent<Image>()->sprite, ChestItem::kWheelStandInSprite);
        Frames(10);
        menu->HideChestPanel();
    }
    EXPECT_EQ(CountLogs(LogLevel::Warning, warning), 1);

    Open(3, Wheel::LegendC);
    EXPECT_EQ(best->sprite, "WheelLegendC");
    Item(2).UpdateItem(ChestItem::Item::Best);
    Tap(Chest(2));
    EXPECT_EQ(At(Chest(2) + "/Wheel").GetComponent<Image>()->sprite, "WheelLegendC");
    EXPECT_EQ(CountLogs(LogLevel::Warning, "No sprite 'WheelLegendC' for the wheel picture"), 0);
}

// The interface sounds as the game scene places them: a tap on any button clicks, an opened chest
// plays its sound, a chest that stays shut (no openings left) only clicks; a click from code is silent.
TEST_F(ChestPanelTest, EveryButtonTapClicksAndAnOpenedChestSoundsAsItOpens) {
    const UiSounds* sounds = AddUiSoundsStandIn("Pop");
    Object* holder = &sounds->object();
    const auto playing = [&](UiSound s) { return sounds->Source(s)->isPlaying(); };
    const auto stopAll = [&] {
        for (size_t i = 0; i < kUiSoundNames.size(); ++i) sounds->Source(static_cast<UiSound>(i))->Stop();
    };

    Open(1);
    Tap(Chest(0));
    EXPECT_TRUE(playing(UiSound::Tap));
    EXPECT_TRUE(playing(UiSound::Chest));
    stopAll();
    Tap(Chest(1));  // no key left: the chest stays shut
    EXPECT_EQ(Item(1).GetState(), ChestItem::State::Closed);
    EXPECT_TRUE(playing(UiSound::Tap));
    EXPECT_FALSE(playing(UiSound::Chest));
    stopAll();
    At("ChestPanel/RewardButton").GetComponent<Button>()->Click();
    EXPECT_FALSE(playing(UiSound::Tap));

    // Without the sounds' object taps are silent.
    holder->SetActive(false);
    EXPECT_EQ(UiSounds::Instance(), nullptr);
    UiSounds::Play(UiSound::Chest);
    EXPECT_FALSE(playing(UiSound::Chest));
}

}  // namespace
}  // namespace rollover::testing

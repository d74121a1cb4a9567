// The wheel shop on the game's real canvas: its cells, the purchase, the two video rewards, the tabs
// and the back button, tapped where a player taps, with the ad service scripted.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "economy/IUnlockManager.h"
#include "economy/UnlockManager.h"
#include "monetisation/AdManager.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/input/UiAutomation.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Sprites.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "support/ScriptedServices.h"
#include "ui/MenuManager.h"
#include "ui/RewardedSequences.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = ShopWheelItem::State;

// Stands in for the game manager: records the shop's dismissal and each selected wheel.
struct ShopDelegate : Component, IUnlockManager {
    // Holds one entry per notification in the order they came, repeats included, so its size tells
    // how often the game was told. The wheel is read back from the manager inside the callback, so
    // the manager must already hold the new selection when it calls.
    std::vector<Wheel> selected;
    void UnlockManagerDidSelectWheel(UnlockManager& u) override { selected.push_back(u.GetSelectedWheel()); }
};

// The constructor prepares services and economy only; the canvas comes from Open, which a test
// calls before it uses At, Shown, Coins, StateOf or InState. The order lets each test set coins
// and owned wheels before the shop is built.
class ShopPanelTest : public EngineFixture {
protected:
    ShopPanelTest() {
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
        ads = &ScriptedAdService::Install(engine);
        attribution = &RecordingAttribution::Install(engine);
        // The two tokens given here are the strings the tests expect back from the attribution
        // recorder, so a change here has to be made in those expectations too.
        TemplateLibrary::Current().Define(
            "config/deployment",
            json{{"adUnits",
                  {{"rewardedVideo", {std::string(32, 'a')}},
                   {"banner", {std::string(32, 'b')}},
                   {"interstitial", {std::string(32, 'c')}}}},
                 {"attributionTokens", {{"shop_coin_reward", "coins5"}, {"shop_epic_wheel", "epicw1"}}}});
        AdManager::Instance()->InitializeAds();
        // Initialization is completed by hand, with no frames run; ShopVideoTest below uses a
        // service that needs them.
        ads->CompleteInitialization();
        economy = Object::Create("UnlockManager")->AddComponent<UnlockManager>();
        game = Object::Create("GameManager")->AddComponent<ShopDelegate>();
        // ShopDelegate has two bases, and the cast picks the IUnlockManager one.
        economy->unlockDelegate = static_cast<IUnlockManager*>(game);
    }

    // Coins go into the store first and Refresh makes the manager read them; wheels are then
    // unlocked through the manager, which leaves the selection as it was. Only after that is the
    // canvas built. The function returns void because ASSERT_NE can only be used in such a
    // function.
    void Open(int coins, const std::vector<Wheel>& owned = {}) {
        Prefs().SetInt(UnlockManager::coinCountKey, coins);
        economy->Refresh();
        for (Wheel w : owned) economy->UnlockWheel(w);
        canvas = Instantiate("Prefabs/UI/GameCanvas");
        ASSERT_NE(canvas, nullptr);
        menu = canvas->GetComponent<MenuManager>();
        menu->unlockManager = economy;
        Frames(1);
        menu->DisplayShopPanel(true);
        Frames(1);
    }

    // A wrong path fails the test but still yields an object, the canvas itself, so the remaining
    // checks run instead of dereferencing null. Hidden objects are found as well, which the checks
    // for things not shown depend on.
    Object& At(const std::string& path) {
        Transform* t = canvas->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->object() : *canvas;
    }
    bool Shown(const std::string& path) { return At(path).activeInHierarchy(); }
    std::string Coins() { return At("ShopPanel/Coins/Count").GetComponent<Text>()->text; }
    State StateOf(Wheel w) {
        // The argument true includes inactive cells; without it the cells on the tab page that is
        // not open would be missed.
        for (ShopWheelItem* cell : canvas->GetComponentsInChildren<ShopWheelItem>(true)) {
            if (cell->wheel == w) return cell->state();
        }
        ADD_FAILURE() << "no cell for " << WheelName(w);
        return State::locked;
    }
    // Asks for the wheels by rising value, so expected lists must be in wheel order, not in the
    // order of unlocking. Each wheel is looked up afresh, and one without a cell adds a failure.
    std::vector<Wheel> InState(State s) {
        std::vector<Wheel> out;
        for (int w = 0; w < kWheelCount; ++w) {
            if (StateOf(static_cast<Wheel>(w)) == s) out.push_back(static_cast<Wheel>(w));
        }
        return out;
    }

    ScriptedAdService* ads = nullptr;
    RecordingAttribution* attribution = nullptr;
    UnlockManager* economy = nullptr;
    ShopDelegate* game = nullptr;
    // Null, like menu, until Open has run.
    Object* canvas = nullptr;
    MenuManager* menu = nullptr;
};

TEST_F(ShopPanelTest, CellsFollowTheEconomyInWheelOrderAndATapSelectsAnOwnedWheel) {
    Open(0, {Wheel::RareC, Wheel::EpicB});
    const std::vector<ShopWheelItem*> cells =
        canvas->GetComponent<MenuManager>()->GetComponentInChildren<ShopPanel>(true)->Cells();
    ASSERT_EQ(cells.size(), static_cast<size_t>(kWheelCount));
    for (int w = 0; w < kWheelCount; ++w)
        EXPECT_EQ(cells[static_cast<size_t>(w)]->wheel, static_cast<Wheel>(w));
    // A fresh store already owns and selects RareA. The unlocked state means owned but not
    // selected, so each wheel appears in one list only: RareA here, RareC and EpicB in the next.
    EXPECT_THAT(InState(State::selected), ElementsAre(Wheel::RareA));
    EXPECT_THAT(InState(State::unlocked), ElementsAre(Wheel::RareC, Wheel::EpicB));
    EXPECT_TRUE(Shown("ShopPanel/Pages/Rare/RareC/Wheel"));
    EXPECT_FALSE(Shown("ShopPanel/Pages/Rare/RareC/QuestionMark"));
    EXPECT_FALSE(Shown("ShopPanel/Pages/Rare/RareB/Wheel"));
    EXPECT_TRUE(Shown("ShopPanel/Pages/Rare/RareB/QuestionMark"));
    EXPECT_FALSE(At("ShopPanel/Pages/Rare/RareB").GetComponent<Button>()->interactable);

    Tap("ShopPanel/Pages/Rare/RareC");
    EXPECT_THAT(game->selected, ElementsAre(Wheel::RareC)) << "the wheel on the road changes at once";
    EXPECT_THAT(InState(State::selected), ElementsAre(Wheel::RareC));
    EXPECT_THAT(InState(State::unlocked), ElementsAre(Wheel::RareA, Wheel::EpicB));
    // Sprite names are "Wheel" followed by the wheel's name, the same rule by which the icon test
    // at the end builds its list.
    EXPECT_EQ(At("ShopPanel/Selected/Wheel").GetComponent<Image>()->sprite, "WheelRareC");

    // A locked cell's button does nothing; a tap that reached the shop anyway only refreshes.
    Tap("ShopPanel/Pages/Rare/RareB");
    // The loop above has shown that index and wheel value agree, so cells[1] is RareB's cell.
    // Calling the handler directly goes past the disabled button.
    menu->ShopWheelItemDidTap(*cells[1], Wheel::RareB);
    EXPECT_THAT(game->selected, ElementsAre(Wheel::RareC));
    EXPECT_EQ(economy->GetSelectedWheel(), Wheel::RareC);

    // Tabs: one page and one highlight at a time; the epic page holds the epic cells.
    Tap("ShopPanel/Tabs/EpicTab");
    EXPECT_FALSE(Shown("ShopPanel/Pages/Rare"));
    EXPECT_TRUE(Shown("ShopPanel/Pages/Epic"));
    EXPECT_TRUE(Shown("ShopPanel/Tabs/EpicTab/Highlight"));
    EXPECT_FALSE(Shown("ShopPanel/Tabs/RareTab/Highlight"));
    // EpicB was owned from the start, but its cell can be tapped only now that the tab has brought
    // up its page.
    Tap("ShopPanel/Pages/Epic/EpicB");
    EXPECT_EQ(economy->GetSelectedWheel(), Wheel::EpicB);
}

TEST_F(ShopPanelTest, TheRarePurchaseTakesAThousandCoinsForALockedRareWheelAndSelectsIt) {
    // The price is 1000: 1500 leaves 500, 999 is one short and stays, and exactly 1000 is enough
    // and leaves 0. With every rare wheel owned, 5000 stays untouched because there is nothing to
    // buy.
    struct Case {
        int coins;
        bool allRaresOwned;
        int coinsAfter;
        bool bought;
    };
    for (const Case& c : {Case{1500, false, 500, true}, Case{999, false, 999, false},
                          Case{1000, false, 0, true}, Case{5000, true, 5000, false}}) {
        SCOPED_TRACE(c.coins);
        // Open sets only the coin count, so wheels bought or unlocked in the case before would
        // stay owned if the store were not emptied.
        Prefs().DeleteAll();
        game->selected.clear();
        std::vector<Wheel> owned;
        if (c.allRaresOwned) {
            // Values 1 to 8 are RareB to RareI; RareA, value 0, is owned anyway.
            for (int w = 1; w <= 8; ++w) owned.push_back(static_cast<Wheel>(w));
        } else {
            // Leaves RareH and RareI locked. The purchase may give either, so the check below
            // accepts both and then compares the cells with the one the game was told about.
            owned = {Wheel::RareB, Wheel::RareC, Wheel::RareD, Wheel::RareE, Wheel::RareF, Wheel::RareG};
        }
        Open(c.coins, owned);
        Tap("ShopPanel/RareUnlockButton");
        EXPECT_EQ(economy->GetCurrentCoinCount(), c.coinsAfter);
        EXPECT_EQ(Coins(), std::to_string(c.coinsAfter));
        if (c.bought) {
            ASSERT_EQ(game->selected.size(), 1u);
            const Wheel w = game->selected[0];
            EXPECT_TRUE(w == Wheel::RareH || w == Wheel::RareI) << WheelName(w);
            EXPECT_THAT(InState(State::selected), ElementsAre(w));
        } else {
            EXPECT_THAT(game->selected, IsEmpty());
            EXPECT_THAT(InState(State::selected), ElementsAre(Wheel::RareA));
        }
        // Open builds a new canvas for each case. The old one is destroyed and a frame run first,
        // so that a tap by path does not meet two shops.
        Object::Destroy(canvas);
        Frames(1);
    }
}

TEST_F(ShopPanelTest, EachVideoRewardPaysOnceForAFinishedVideoOnly) {
    Open(100);
    // Skipped and failed videos pay nothing.
    ads->rewarded = {ScriptedRewarded::Skipped, ScriptedRewarded::Failed};
    Tap("ShopPanel/CoinsVideoButton");
    Tap("ShopPanel/EpicVideoButton");
    Frames(2);
    EXPECT_EQ(economy->GetCurrentCoinCount(), 100);
    EXPECT_THAT(InState(State::unlocked), IsEmpty());
    EXPECT_THAT(attribution->tokens, IsEmpty());

    // The coins are stored at once and the label counts up to them over one second.
    ads->rewarded = {ScriptedRewarded::Finished};
    Tap("ShopPanel/CoinsVideoButton");
    Frames(1);
    EXPECT_EQ(economy->GetCurrentCoinCount(), 600);
    EXPECT_EQ(Prefs().GetInt(UnlockManager::coinCountKey, 0), 600);
    // From 100 to 600 in 60 frames, an even count adds about 8 coins a frame: near 108 after the
    // first and near 358 after 31. The bounds are wide so that the exact curve does not matter.
    // After 71 frames the second is over and the label must be exact.
    const int early = std::stoi(Coins());
    EXPECT_GE(early, 100);
    EXPECT_LT(early, 250);
    Frames(30);
    const int half = std::stoi(Coins());
    EXPECT_GT(half, 250);
    EXPECT_LT(half, 450);
    Frames(40);
    EXPECT_EQ(Coins(), "600");
    EXPECT_THAT(attribution->tokens, ElementsAre("coins5"));

    // The epic video unlocks and selects an epic wheel, free.
    ads->rewarded = {ScriptedRewarded::Finished};
    Tap("ShopPanel/EpicVideoButton");
    Frames(1);
    ASSERT_EQ(game->selected.size(), 1u);
    const int epic = static_cast<int>(game->selected[0]);
    // The six epic wheels have the values 9 to 14; which one is given is left open.
    EXPECT_TRUE(epic >= 9 && epic <= 14) << epic;
    EXPECT_THAT(InState(State::selected), ElementsAre(game->selected[0]));
    EXPECT_EQ(economy->GetCurrentCoinCount(), 600);
    // The recorder was not cleared, so the coin video's token still comes first.
    EXPECT_THAT(attribution->tokens, ElementsAre("coins5", "epicw1"));
}

// The shop on the local ad service answering from its script.
class ShopVideoTest : public ShopPanelTest {
protected:
    // The base constructor has already set up the scripted service; this puts the local one in its
    // place and initializes again. The member local is set by its initializer before this body
    // runs, so it can be used here although it is declared further down.
    ShopVideoTest() {
        engine.SetService<AdService>(local);
        AdManager::Instance()->InitializeAds();
        Frames(61);  // the local service is ready after a second
    }
    std::shared_ptr<LocalAdService> local = std::make_shared<LocalAdService>(engine);
};

TEST_F(ShopVideoTest, EachVideoRewardPaysOnceForAFinishedAnswerInTheVisitThatAskedAndNeverOtherwise) {
    struct Reward {
        const char* button;
        const char* token;
    };
    Open(100);
    for (const Reward& reward :
         {Reward{"ShopPanel/CoinsVideoButton", "coins5"}, Reward{"ShopPanel/EpicVideoButton", "epicw1"}}) {
        for (const RewardedSequence& c : RewardedSequences()) {
            SCOPED_TRACE(std::string(reward.button) + ", " + c.name);
            // All cases share one canvas, so coins, wheels and selection are put back by hand and
            // Refresh makes the manager reread them.
            Prefs().SetInt(UnlockManager::coinCountKey, 100);
            Prefs().DeleteKey(UnlockManager::unlockedWheelsKey);
            Prefs().DeleteKey(UnlockManager::selectedWheelKey);
            economy->Refresh();
            attribution->tokens.clear();
            game->selected.clear();
            // Starts a new visit, also after a case that left the shop closed.
            menu->DisplayShopPanel(true);
            local->SetScript(c.script);
            Tap(reward.button);
            // Counting starts at 1, so a closeAt or tapAgainAt of -1 matches no frame. A panel
            // closed at 60 leaves 240 more frames in which a late answer can arrive.
            for (int frame = 1; frame <= 300; ++frame) {
                if (frame == c.closeAt) {
                    menu->DisplayShopPanel(false);
                    // Reopens with no frame in between: the shop is showing when the late answer
                    // comes, yet it is another visit and must not be paid.
                    if (c.reopen) menu->DisplayShopPanel(true);
                }
                if (frame == c.tapAgainAt) Tap(reward.button);
                Frames(1);
            }
            const bool coins = std::string(reward.token) == "coins5";
            EXPECT_EQ(economy->GetCurrentCoinCount(), c.paid && coins ? 600 : 100);
            EXPECT_EQ(Prefs().GetInt(UnlockManager::coinCountKey, 0), c.paid && coins ? 600 : 100);
            // The size is tested first so that element 0 is read only when it exists. An unpaid
            // case still has RareA selected, which makes the left side false.
            EXPECT_EQ(InState(State::selected).size() == 1 && InState(State::selected)[0] != Wheel::RareA,
                      c.paid && !coins);
            EXPECT_EQ(game->selected.size(), c.paid && !coins ? 1u : 0u);
            EXPECT_EQ(attribution->tokens,
                      c.paid ? std::vector<std::string>{reward.token} : std::vector<std::string>{});
            // Settle whatever is left so the next case starts clean.
            AdManager::Instance()->displayInterstitialAd([](bool) {});
            local->SetScript({});
        }
    }
}

TEST_F(ShopPanelTest, BackTellsTheGameOnlyWhenTheMapIsNotShowingAndRefreshesTheBadges) {
    struct Delegate : Component, IMenuManager {
        int dismissed = 0;
        void MenuManagerShopWillDismiss(MenuManager&) override { ++dismissed; }
// Makes an empty override from a name and its extra parameter types. __VA_OPT__ adds the comma
// only when there are such types: "MenuManagerLoadLevelTapped, int" takes a MenuManager& and an
// int, a name alone just the MenuManager&. Because of override, a signature that does not match
// the interface fails to compile.
#define ROLLOVER_IGNORE(name, ...) \
    void name(MenuManager& __VA_OPT__(, ) __VA_ARGS__) override {}
        ROLLOVER_IGNORE(MenuManagerMainMenuWRButtonTapped)
        ROLLOVER_IGNORE(MenuManagerMainMenuSAButtonTapped)
        ROLLOVER_IGNORE(MenuManagerMainMenuChillButtonTapped)
        ROLLOVER_IGNORE(MenuManagerMainMenuShopButtonTapped)
        ROLLOVER_IGNORE(MenuManagerRestartLevelTapped)
        ROLLOVER_IGNORE(MenuManagerLoadLevelTapped, int)
        ROLLOVER_IGNORE(MenuManagerSuccessPanelContinueButtonTapped)
        ROLLOVER_IGNORE(MenuManagerSuccessPanelAdButtonTapped)
        ROLLOVER_IGNORE(MenuManagerMapNextLevelButtonTapped)
        ROLLOVER_IGNORE(MenuManagerMapShopButtonTapped)
        ROLLOVER_IGNORE(MenuManagerMysteryBoxDone)
        ROLLOVER_IGNORE(MenuManagerSecondChanceAdButtonTapped)
        ROLLOVER_IGNORE(MenuManagerSecondChanceNoButtonTapped)
        ROLLOVER_IGNORE(MenuManagerChestContinueButtonTapped)
        ROLLOVER_IGNORE(MenuManagerWannaRaceAcceptedButtonTapped)
        ROLLOVER_IGNORE(MenuManagerWannaRaceNoThanksButtonTapped)
        ROLLOVER_IGNORE(MenuManagerWannaSmashAcceptedButtonTapped)
        ROLLOVER_IGNORE(MenuManagerWannaSmashNoThanksButtonTapped)
        ROLLOVER_IGNORE(MenuManagerEditorBuildLoadLevelButtonTapped, Environment, int)
        ROLLOVER_IGNORE(MenuManagerEditorBuildPlayerDecorationChanged, PlayerDecoration::Type)
        ROLLOVER_IGNORE(MenuManagerEditorBuildAIPlayerDecorationChanged, PlayerDecoration::Type)
        ROLLOVER_IGNORE(MenuManagerEditorBuildLanguageChanged, int)
        ROLLOVER_IGNORE(MenuManagerPitStopWSRewardButtonTapped)
        ROLLOVER_IGNORE(MenuManagerPitStopSSRewardButtonTapped, std::vector<int>)
        ROLLOVER_IGNORE(MenuManagerPitStopWWRewardButtonTapped)
        ROLLOVER_IGNORE(MenuManagerPitStopNoThanksButtonTapped)
        ROLLOVER_IGNORE(MenuManagerChillGamePanelBackButtonTapped)
        ROLLOVER_IGNORE(MenuManagerWannaChillAcceptedButtonTapped)
        ROLLOVER_IGNORE(MenuManagerWannaChillNoThanksButtonTapped)
#undef ROLLOVER_IGNORE
    };
    // Enough for one purchase: 1200 - 1000 = 200, the count the map must show afterwards. The
    // badge is lit at 1200 and gone at 200.
    Open(1200);
    Delegate* d = Object::Create("Delegate")->AddComponent<Delegate>();
    menu->menuDelegate = static_cast<IMenuManager*>(d);
    menu->DisplayMainMenu(false);
    menu->DisplayMapPanel(true, 3);
    Frames(1);
    EXPECT_TRUE(Shown("MapPanel/ShopButton/Badge"));
    Tap("ShopPanel/RareUnlockButton");
    Tap("ShopPanel/BackButton");
    EXPECT_EQ(d->dismissed, 0) << "over the map";
    EXPECT_FALSE(Shown("ShopPanel"));
    EXPECT_EQ(At("MapPanel/Coins/Count").GetComponent<Text>()->text, "200");
    EXPECT_FALSE(Shown("MapPanel/ShopButton/Badge"));

    // With the map gone, the same button must now reach the delegate, raising its count from 0 to
    // 1.
    menu->DisplayMapPanel(false, 3);
    menu->DisplayMainMenu(true);
    menu->DisplayShopPanel(true);
    Frames(1);
    Tap("ShopPanel/BackButton");
    EXPECT_EQ(d->dismissed, 1) << "over the main menu";
}

TEST_F(ShopPanelTest, EveryWheelAndItemHasAnIconRenderedFromItsModel) {
    const SpriteAtlas atlas(&TemplateLibrary::Current());
    std::vector<std::string> names;
    for (int w = 0; w < kWheelCount; ++w)
        names.push_back("Wheel" + std::string(WheelName(static_cast<Wheel>(w))));
    // Items run from -1 to 37, and 33 is left out because no item has that value, which makes 38
    // names.
    for (int i = -1; i <= 37; ++i) {
        if (i == 33) continue;
        names.push_back("Item" + std::string(ItemName(static_cast<Item>(i))));
    }
    for (const std::string& name : names) {
        const SpriteInfo* s = atlas.Find(name);
        ASSERT_NE(s, nullptr) << name;
        const Texture& t = atlas.texture();
        int covered = 0;
        // The sprite is a square of the atlas with its corner at (s->x, s->y), and pixels lie row
        // by row, hence row times atlas width plus column. A pixel counts when it is more than
        // half opaque.
        for (int y = 0; y < s->size; ++y) {
            for (int x = 0; x < s->size; ++x) {
                covered += t.pixels()[static_cast<size_t>(s->y + y) * static_cast<size_t>(t.width()) +
                                      static_cast<size_t>(s->x + x)]
                                       .a > 128
                               ? 1
                               : 0;
            }
        }
        // More than a twenty-fifth, or 4 percent, must be covered: a sprite 100 pixels wide needs
        // over 400 such pixels. An empty picture fails.
        EXPECT_GT(covered, s->size * s->size / 25) << name;
    }
    // A log line of any level fails the test, warnings included.
    for (const auto& l : logs) ADD_FAILURE() << l.text;
}

}  // namespace
}  // namespace rollover::testing

// The pit-stop panels on the game's real canvas with a small chill run's smash store items
// (tests/support/ChillContent.h): the grid's cells and their locks, toggling, the choice sent by
// the reward button, the grid's width rule, and a smash store opened without items.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "economy/UnlockManager.h"
#include "levels/ChillLevel.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/input/UiAutomation.h"
#include "support/ChillContent.h"
#include "support/EngineFixture.h"
#include "support/MenuDelegate.h"
#include "support/Paths.h"
#include "ui/MenuManager.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using State = SmashStoreCell::State;

class MenuManagerPitStopTest : public EngineFixture {
protected:
    MenuManagerPitStopTest() {
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
        DefineChillContent();
        economy = Object::Create("UnlockManager")->AddComponent<UnlockManager>();
        economy->itemUnlockData = {{0, Item::Apple}, {3, Item::Egg}, {12, Item::Lighter}};
        delegate = Object::Create("GameManager")->AddComponent<MenuDelegate>();
        Object* canvas = Instantiate("Prefabs/UI/GameCanvas");
        menu = canvas->GetComponent<MenuManager>();
        menu->unlockManager = economy;
        menu->menuDelegate = static_cast<IMenuManager*>(delegate);
        Frames(1);
        Object* level = Instantiate("Prefabs/ChillLevels/Level0");
        items = level->GetComponent<ChillLevel>()->smashStoreItems;
        Object::Destroy(level);
    }

    // Opens the smash store and lets the grid place its cells.
    std::vector<SmashStoreCell*> Open() {
        menu->DisplayPitStopSS(true, &items);
        Frames(1);
        return menu->SmashStoreCells();
    }
    static std::vector<State> States(const std::vector<SmashStoreCell*>& cells) {
        std::vector<State> out;
        for (const SmashStoreCell* c : cells) out.push_back(c->state);
        return out;
    }

    UnlockManager* economy = nullptr;
    MenuDelegate* delegate = nullptr;
    MenuManager* menu = nullptr;
    std::vector<ChillLevel::SmashStoreItem> items;
};

TEST_F(MenuManagerPitStopTest, ACellIsLockedWhileAnItemOfItsObjectsWaitsForItsLevel) {
    // The apple's level is done; the egg waits for level 4; the crate's first object is in no
    // table row, its second waits for level 13.
    (void)economy->UnlockItemOfLevel(0);
    const std::vector<SmashStoreCell*> cells = Open();
    ASSERT_EQ(cells.size(), 3u);
    EXPECT_THAT(States(cells), ElementsAre(State::Locked, State::NotSelected, State::Locked));
    EXPECT_EQ(cells[0]->unlockLevelText->text, "4");
    EXPECT_EQ(cells[2]->unlockLevelText->text, "13");
    EXPECT_TRUE(cells[0]->locked->activeSelf());
    EXPECT_FALSE(cells[1]->locked->activeSelf());
    EXPECT_EQ(cells[1]->thumbnailImage->sprite, "ItemApple");
    EXPECT_EQ(cells[1]->Index(), 1);

    // An item absent from the table never locks a cell by itself.
    economy->itemUnlockData = {{12, Item::Egg}};
    EXPECT_THAT(States(Open()), ElementsAre(State::Locked, State::NotSelected, State::NotSelected));
}

TEST_F(MenuManagerPitStopTest, TapsToggleTheFreeCellsAndTheRewardSendsTheSelectedOnesInGridOrder) {
    (void)economy->UnlockItemOfLevel(0);
    (void)economy->UnlockItemOfLevel(3);
    Open();
    Tap("PitStopSSPanel/Grid/Cell2");  // locked: ignored
    Tap("PitStopSSPanel/Grid/Cell1");
    Tap("PitStopSSPanel/Grid/Cell0");
    Tap("PitStopSSPanel/Grid/Cell0");
    Tap("PitStopSSPanel/Grid/Cell0");
    EXPECT_TRUE(menu->SmashStoreCells()[1]->selectedImage->object().activeSelf());
    Tap("PitStopSSPanel/RewardButton");
    EXPECT_THAT(delegate->calls, ElementsAre("PitStopSS"));
    EXPECT_THAT(delegate->smashables, ElementsAre(0, 1));

    // Twice on the same cell: nothing chosen.
    Tap("PitStopSSPanel/Grid/Cell1");
    Tap("PitStopSSPanel/Grid/Cell0");
    Tap("PitStopSSPanel/RewardButton");
    EXPECT_THAT(delegate->smashables, IsEmpty());

    // The next pit stop's smash store starts unselected, with new cells only.
    Tap("PitStopSSPanel/Grid/Cell0");
    const std::vector<SmashStoreCell*> cells = Open();
    EXPECT_EQ(cells.size(), 3u);
    EXPECT_THAT(States(cells), ElementsAre(State::NotSelected, State::NotSelected, State::Locked));
}

TEST_F(MenuManagerPitStopTest, TheGridIsAtLeastTheCanvasWideWithAColumnForEveryThreeItems) {
    GridLayoutGroup grid;
    grid.padding = {40, 60, 0, 0};
    grid.spacing = {20, 20};
    struct Case {
        float cell;
        int items;
        float width;
    };
    for (const Case& c : std::vector<Case>{{300, 0, 1080},
                                           {300, 6, 1080},   // 40 + 3 x 300 + 2 x 20 + 60 = 1040
                                           {300, 7, 1080},   // 7 / 3 + 1 = 3 columns as well
                                           {300, 9, 1360},   // 4 columns
                                           {340, 6, 1160}})  // 40 + 1020 + 40 + 60
    {
        grid.cellSize = {c.cell, c.cell};
        EXPECT_FLOAT_EQ(MenuManager::SmashStoreGridWidth(grid, c.items), c.width) << c.cell << " " << c.items;
    }
}

TEST_F(MenuManagerPitStopTest, WhileAPitStopOfferIsUpTheHudsBackButtonTakesNoPress) {
    // Else the run could end under an offer that would stay on screen over the next level.
    menu->DisplayMainMenu(false);
    menu->DisplayChillGamePanel(true);
    Frames(1);
    const UiAutomation& ui = engine.State<UiAutomation>();
    const std::string back = "ChillGamePanel/BackButton";
    Vector2 centre;
    std::string error;
    ASSERT_TRUE(ui.locate(back, centre, error)) << error;
    ASSERT_EQ(ui.hitPath(centre), back);
    menu->DisplayPitStopWS(true);
    Frames(1);
    EXPECT_NE(ui.hitPath(centre), back);
    menu->DisplayPitStopWS(false);
    menu->DisplayPitStopWW(true);
    Frames(1);
    EXPECT_NE(ui.hitPath(centre), back);
    menu->DisplayPitStopWW(false);
    menu->DisplayPitStopSS(true, &items);
    Frames(1);
    EXPECT_NE(ui.hitPath(centre), back);
}

TEST_F(MenuManagerPitStopTest, ASmashStoreWithoutItemsOpensEmptyAndSendsAnEmptyChoice) {
    const std::vector<ChillLevel::SmashStoreItem> none;
    menu->DisplayPitStopSS(true, &none);
    Frames(1);
    EXPECT_THAT(menu->SmashStoreCells(), IsEmpty());
    EXPECT_EQ(CountLogs(LogLevel::Error, "Smash store opened without items; it offers nothing to choose"), 1);
    Tap("PitStopSSPanel/RewardButton");
    EXPECT_THAT(delegate->smashables, IsEmpty());
}

}  // namespace
}  // namespace rollover::testing

// Layout of UI trees on windows of several shapes.

#include <gmock/gmock.h>

#include "UiTestSupport.h"
#include "platform/ui/Button.h"
#include "platform/ui/GridLayoutGroup.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace rollover::testing {
namespace {

// Builds small UI trees in code, lays them out with ComputeUiLayout for a given window size and
// compares the rectangles with values worked out by hand. The trees hang from the canvas object
// made by UiFixture. Sizes and offsets are set in reference pixels, which the layout multiplies by
// its scale; the resulting rectangles are in window pixels, with the origin at the bottom left and
// y running upwards. After a change to a tree, a test computes a new layout before it checks the
// effect.
class UiLayoutTest : public UiFixture {
protected:
    // An object without a place in the layout fails the test here but yields an empty rectangle,
    // so the remaining checks still run instead of dereferencing null.
    UiRect RectOf(const UiLayout& layout, const Object* o) {
        const UiElement* e = layout.Find(o);
        EXPECT_NE(e, nullptr) << o->name();
        return e ? e->rect : UiRect{};
    }
};

TEST_F(UiLayoutTest, AFixedSizeElementIsPlacedByItsAnchorPivotAndOffsetInScaledReferencePixels) {
    // Anchor and pivot are both the bottom right corner, so the offset (-40, 60) sets that corner:
    // at scale 0.5 it lies 20 left of the window's right edge and 30 up, and the 200 x 100 size
    // becomes 100 x 50.
    Object* box = UiObject(canvasObject, "Box", {1, 0}, {1, 0}, {1, 0}, {-40, 60}, {200, 100});
    const UiLayout layout = ComputeUiLayout(engine, 540, 960);  // scale 0.5
    EXPECT_FLOAT_EQ(layout.scale, 0.5f);
    const UiRect r = RectOf(layout, box);
    EXPECT_EQ(r, (UiRect{{540 - 20 - 100, 30}, {540 - 20, 30 + 50}}));
}

TEST_F(UiLayoutTest, TheTransformMovesAndScalesAnElementAboutItsPivotAndItsChildrenFollow) {
    // Anchored at the bottom left with the pivot there: rest rectangle (50, 50)-(150, 100) at scale 0.5.
    Object* box = UiObject(canvasObject, "Box", {0, 0}, {0, 0}, {0, 0}, {100, 100}, {200, 100});
    Object* child = UiBox(box, "Child", {0, 0}, {100, 100});
    // The move is scaled like the offsets: (40, -20) becomes (20, -10) pixels, which takes the
    // pivot from (50, 50) to (70, 40). Doubling x about that pivot then widens the box from 100 to
    // 200 pixels, to the right.
    box->transform().SetLocalPosition({40, -20, 7});  // z plays no part
    box->transform().SetLocalScale({2, 1, 1});
    const UiLayout layout = ComputeUiLayout(engine, 540, 960);
    EXPECT_EQ(RectOf(layout, box), (UiRect{{70, 40}, {270, 90}}));
    // The child is centred in the parent's moved and widened rectangle, at x = (70 + 270) / 2 =
    // 170. Its own width stays 100 * 0.5 = 50, so the parent's scale shifts the child without
    // stretching it.
    EXPECT_EQ(RectOf(layout, child), (UiRect{{145, 40}, {195, 90}}));
}

TEST_F(UiLayoutTest, EdgeAnchoredPanelsStayOnTheirEdgesAndButtonsStayInsideOnEveryAspectRatio) {
    // A menu-like screen: a top bar and a bottom bar stretched across, side buttons on the left and
    // right edges, a centred grid of shop cells, and buttons inside the bars.
    Object* top = UiObject(canvasObject, "Top", {0, 1}, {1, 1}, {0.5f, 1}, {0, 0}, {0, 220});
    Object* bottom = UiObject(canvasObject, "Bottom", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300});
    Object* left = UiObject(canvasObject, "Left", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {160, 160});
    Object* right = UiObject(canvasObject, "Right", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {0, 0}, {160, 160});
    Object* coins = UiObject(top, "Coins", {1, 0.5f}, {1, 0.5f}, {1, 0.5f}, {-30, 0}, {320, 140});
    Object* play = UiObject(bottom, "Play", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {700, 220});
    Object* shop = UiBox(canvasObject, "Shop", {0, 0}, {1000, 1000});
    // Three columns need 3 * 300 + 2 * 20 + 2 * 20 = 980 of the shop's 1000 units, and three rows
    // need the same height, so the nine cells fit inside the shop.
    auto* grid = shop->AddComponent<GridLayoutGroup>();
    grid->cellSize = {300, 300};
    grid->spacing = {20, 20};
    grid->padding = {20, 20, 20, 20};
    grid->constraintCount = 3;
    std::vector<Object*> buttons{left, right, coins, play};
    for (int i = 0; i < 9; ++i) buttons.push_back(UiBox(shop, "Cell" + std::to_string(i), {0, 0}, {10, 10}));
    for (Object* b : buttons) b->AddComponent<Button>();

    struct Case {
        int width, height;
        float scale;
    };
    // The expected scale is the smaller of width / 1080 and height / 1920, so that the reference
    // area fits both ways. For 1280 x 720 these are 1.185 and 0.375, and the height decides.
    const Case cases[] = {{540, 960, 0.5f},
                          {1080, 2340, 1.0f},
                          {1080, 2520, 1.0f},
                          {1536, 2048, 2048.0f / 1920.0f},
                          {1280, 720, 0.375f}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::to_string(c.width) + "x" + std::to_string(c.height));
        const UiLayout layout = ComputeUiLayout(engine, c.width, c.height);
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        EXPECT_FLOAT_EQ(layout.scale, c.scale);
        // The anchors span the parent's width and the size adds 0 to it, so the bar is as wide as
        // the window while its height follows the scale.
        EXPECT_EQ(RectOf(layout, top), (UiRect{{0, h - 220 * c.scale}, {w, h}}));
        EXPECT_EQ(RectOf(layout, bottom), (UiRect{{0, 0}, {w, 300 * c.scale}}));
        EXPECT_FLOAT_EQ(RectOf(layout, left).min.x, 0);
        EXPECT_FLOAT_EQ(RectOf(layout, right).max.x, w);
        EXPECT_FLOAT_EQ(RectOf(layout, coins).max.x, w - 30 * c.scale);
        for (Object* b : buttons) {
            const UiRect r = RectOf(layout, b);
            // The small allowance on the far edges absorbs float rounding, as a scale such as 2048
            // / 1920 has no exact value.
            EXPECT_TRUE(r.min.x >= 0 && r.min.y >= 0 && r.max.x <= w + 1e-3f && r.max.y <= h + 1e-3f)
                << b->name();
        }
    }
}

TEST_F(UiLayoutTest, AGridPlacesItsActiveChildrenRowByRowFromTheTopLeft) {
    Screen& screen = engine.State<Screen>();
    screen = {1080, 1920};  // scale 1
    Object* shop = UiObject(canvasObject, "Shop", {0, 1}, {0, 1}, {0, 1}, {0, 0}, {700, 700});
    auto* grid = shop->AddComponent<GridLayoutGroup>();
    // The first padding value is the left inset and the third the top inset, as the expected x of
    // 10 and the 20 taken off the top show.
    grid->padding = {10, 0, 20, 0};
    grid->cellSize = {200, 100};
    grid->spacing = {30, 40};
    std::vector<Object*> cells;
    // The cells' own 1 x 1 size and centred anchors have no effect: the grid gives them its cell
    // size and position.
    for (int i = 0; i < 5; ++i) cells.push_back(UiBox(shop, "Cell" + std::to_string(i), {0, 0}, {1, 1}));
    cells[1]->SetActive(false);  // skipped: the others close up

    const UiLayout layout = ComputeUiLayout(engine, 1080, 1920);
    // Flexible columns: (700 - 10 + 30) / 230 = 3 per row.
    EXPECT_EQ(grid->ColumnCount(RectOf(layout, shop), 1), 3);
    const float top = 1920 - 20;
    EXPECT_EQ(RectOf(layout, cells[0]), (UiRect{{10, top - 100}, {210, top}}));
    EXPECT_EQ(RectOf(layout, cells[2]), (UiRect{{240, top - 100}, {440, top}}));
    // With cell 1 inactive, cell 4 is the fourth one placed and starts the second row, 100 + 40 =
    // 140 below the first.
    EXPECT_EQ(RectOf(layout, cells[4]), (UiRect{{10, top - 240}, {210, top - 140}}));
    EXPECT_EQ(layout.Find(cells[1]), nullptr);

    // Two columns now hold cells 0 and 2 in the first row, so cell 3 opens the second, where cell
    // 4 was before.
    grid->constraintCount = 2;
    EXPECT_EQ(RectOf(ComputeUiLayout(engine, 1080, 1920), cells[3]),
              (UiRect{{10, top - 240}, {210, top - 140}}));
}

TEST_F(UiLayoutTest, RightToLeftMirrorsEveryRectangleInItsParentExceptWhatKeepsItsSide) {
    // A bottom bar with a back button on its left and a row of two cells; a score of two parts that
    // keeps its side; an animated badge moved right of its rest place.
    Object* bar = UiObject(canvasObject, "Bar", {0, 0}, {1, 0}, {0.5f, 0}, {0, 0}, {0, 300});
    Object* back = UiObject(bar, "Back", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {40, 0}, {200, 200});
    back->AddComponent<Button>();
    Object* row = UiObject(bar, "Row", {0.5f, 0.5f}, {0.5f, 0.5f}, {0.5f, 0.5f}, {100, 0}, {500, 200});
    auto* grid = row->AddComponent<GridLayoutGroup>();
    grid->cellSize = {200, 200};
    grid->spacing = {100, 0};
    Object* first = UiBox(row, "First", {0, 0}, {1, 1});
    UiBox(row, "Second", {0, 0}, {1, 1});
    Object* score = UiObject(canvasObject, "Score", {0, 1}, {0, 1}, {0, 1}, {60, 0}, {300, 100});
    // Set on the score alone; the digits below it are expected to stay unmirrored too, so the
    // setting covers the subtree.
    score->GetComponent<RectTransform>()->keepSide = true;
    Object* digits = UiObject(score, "Digits", {0, 0}, {0, 1}, {0, 0.5f}, {0, 0}, {100, 0});
    Object* badge = UiObject(canvasObject, "Badge", {0, 0.5f}, {0, 0.5f}, {0, 0.5f}, {0, 0}, {100, 100});
    badge->transform().SetLocalPosition({50, 0, 0});

    const UiLayout ltr = ComputeUiLayout(engine, 1080, 1920);
    const UiLayout rtl = ComputeUiLayout(engine, 1080, 1920, true);
    const float w = 1080;
    // Reflecting x to w - x swaps the two sides, so the new left edge comes from the old right
    // one. Parents are mirrored as well, which makes the nested reflections add up to a single one
    // across the window: the back button's 40..240 becomes 840..1040.
    const auto mirrored = [&](const UiRect& r) {
        return UiRect{{w - r.max.x, r.min.y}, {w - r.min.x, r.max.y}};
    };
    for (const Object* o : {bar, back, first, badge}) {
        EXPECT_EQ(RectOf(rtl, o), mirrored(RectOf(ltr, o))) << o->name();
        EXPECT_TRUE(rtl.Find(o)->mirrored) << o->name();
    }
    EXPECT_EQ(RectOf(rtl, back).max.x, w - 40) << "the back button moves to the right edge";
    // At rest the badge covers 0..100 and its transform moves it to 50..150; mirrored, that is
    // 930..1030.
    EXPECT_EQ(RectOf(rtl, badge).min.x, w - 150) << "its animation moves it left";
    for (const Object* o : {score, digits}) {
        EXPECT_EQ(RectOf(rtl, o), RectOf(ltr, o)) << o->name();
        EXPECT_FALSE(rtl.Find(o)->mirrored) << o->name();
    }
    // Taps follow the mirrored layout.
    EXPECT_EQ(UiSystem::Of(engine).HitTest(rtl, RectOf(rtl, back).centre()).element, back);
}

TEST_F(UiLayoutTest, HiddenAndLowerCanvasesFollowTheSortOrder) {
    Object* second = Object::Create("Overlay");
    second->AddComponent<Canvas>()->sortOrder = -1;
    UiBox(second, "A", {0, 0}, {10, 10});
    UiBox(canvasObject, "B", {0, 0}, {10, 10});
    UiLayout layout = ComputeUiLayout(engine, 540, 960);
    // Two canvases with one box each. The assertion stops the test before the indexing below could
    // run past the end.
    ASSERT_EQ(layout.elements.size(), 4u);
    EXPECT_EQ(layout.elements[0].object, second);  // lower sort order draws first
    EXPECT_EQ(layout.elements[2].object, canvasObject);

    // Disabling the canvas component drops its box as well, leaving the other canvas and its box.
    // Deactivating that canvas's object then empties the layout.
    canvas->SetEnabled(false);
    layout = ComputeUiLayout(engine, 540, 960);
    EXPECT_EQ(layout.elements.size(), 2u);
    second->SetActive(false);
    EXPECT_TRUE(ComputeUiLayout(engine, 540, 960).elements.empty());
}

}  // namespace
}  // namespace rollover::testing

// The input model as the frame loop samples it.

#include <gmock/gmock.h>

#include <limits>

#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Records what the pointer looked like in each Update.
struct PointerProbe : Component {
    std::vector<std::string> seen;
    // Writes one entry per frame: the states that are set, in the order down, held, up, ui, then
    // the position with two decimals. The frame of a press has both "down" and "held".
    void Update() override {
        const Input& in = Engine::Current().input();
        std::string s;
        if (in.GetMouseButtonDown()) s += "down ";
        if (in.GetMouseButton()) s += "held ";
        if (in.GetMouseButtonUp()) s += "up ";
        if (in.IsPointerOverUI()) s += "ui ";
        s += math::ToString(in.mousePosition());
        seen.push_back(s);
    }
};

// Events injected between frames reach the probe in the next one, so the entries in seen follow
// the frames one to one.
class InputTest : public EngineFixture {
protected:
    PointerProbe* probe = Object::Create("probe")->AddComponent<PointerProbe>();
    Input& input = engine.input();
};

// If the press and release were applied together, Update would never see the button held, so the
// release waits a frame. The move does not wait: the press already shows at x 30.
TEST_F(InputTest, APressAndReleaseInOneFrameAreSpreadOverTwoFrames) {
    input.InjectPointerDown({10, 20});
    input.InjectPointerMove({30, 20});
    input.InjectPointerUp();
    Frames(3);
    EXPECT_THAT(probe->seen,
                ::testing::ElementsAre("down held (30.00, 20.00)", "up (30.00, 20.00)", "(30.00, 20.00)"));
}

TEST_F(InputTest, AFingerDrivesThePointerAndTouchesKeepTheirIdsAndDeltas) {
    input.InjectTouch(7, TouchPhase::Began, {100, 100});
    Frames(1);
    ASSERT_EQ(input.touchCount(), 1);
    EXPECT_EQ(input.GetTouch(0).fingerId, 7);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Began);
    input.InjectTouch(3, TouchPhase::Began, {500, 500});  // a second finger does not move the pointer
    input.InjectTouch(7, TouchPhase::Moved, {110, 95});
    Frames(1);
    ASSERT_EQ(input.touchCount(), 2);
    EXPECT_EQ(input.GetTouch(0).phase, TouchPhase::Moved);
    // From (100, 100) to (110, 95) is 10 across and 5 down, counted from the last frame's
    // position.
    EXPECT_EQ(input.GetTouch(0).deltaPosition, Vector2(10, -5));
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse X"), 1.0f);  // 10 px times 0.1
    EXPECT_FLOAT_EQ(input.GetAxis("Mouse Y"), -0.5f);
    input.InjectTouch(7, TouchPhase::Ended, {110, 95});
    Frames(1);
    input.InjectTouch(3, TouchPhase::Ended, {500, 500});
    Frames(1);
    // Finger 3 still counts in the frame that reports its end; finger 7, which ended a frame
    // earlier, is already gone.
    EXPECT_EQ(input.touchCount(), 1);  // ended touches are gone the frame after
    Frames(1);
    EXPECT_EQ(input.touchCount(), 0);
    // After finger 7 lifts, the pointer stays at (110, 95) and does not jump to finger 3, which is
    // still down.
    EXPECT_THAT(probe->seen,
                ::testing::ElementsAre("down held (100.00, 100.00)", "held (110.00, 95.00)",
                                       "up (110.00, 95.00)", "(110.00, 95.00)", "(110.00, 95.00)"));
}

TEST_F(InputTest, TheUiHitTestIsAskedOncePerFrameAtThePointer) {
    int asks = 0;
    // Counts its calls, so two frames must give exactly 2. A y of 950 lies above 900 and counts as
    // UI, 100 does not.
    input.SetUiHitTest([&](Vector2 p) {
        ++asks;
        return p.y > 900;
    });
    input.InjectPointerDown({10, 950});
    Frames(1);
    input.InjectPointerMove({10, 100});
    Frames(1);
    EXPECT_EQ(asks, 2);
    EXPECT_THAT(probe->seen, ::testing::ElementsAre("down held ui (10.00, 950.00)", "held (10.00, 100.00)"));
}

TEST_F(InputTest, ScrollStepsLastOneFrame) {
    // Steps within one frame add up, 1 + 1 = 2; the later one does not replace the earlier.
    input.InjectScroll({0, 1});
    input.InjectScroll({0, 1});
    Frames(1);
    EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 2));
    Frames(1);
    EXPECT_EQ(input.mouseScrollDelta(), Vector2(0, 0));
}

TEST_F(InputTest, PositionsOffEveryScreenAreDroppedWithOneWarningAndAReleaseStillReleases) {
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();
    input.InjectPointerDown({10, 20});
    Frames(1);
    for (const Vector2 bad : {Vector2{inf, 20}, Vector2{10, -inf}, Vector2{nan, 0}, Vector2{2e6f, 0}}) {
        input.InjectPointerMove(bad);
        input.InjectTouch(3, TouchPhase::Began, bad);
        input.InjectScroll(bad);
    }
    Frames(1);
    // Only the position is dropped here. If the whole event were, the button would stay held;
    // instead it comes up at the last good position, (10, 20).
    input.InjectPointerUp({1e30f, 0});
    Frames(1);
    EXPECT_THAT(probe->seen, ::testing::ElementsAre("down held (10.00, 20.00)", "held (10.00, 20.00)",
                                                    "up (10.00, 20.00)"));
    EXPECT_EQ(input.touchCount(), 0);
    EXPECT_EQ(input.mouseScrollDelta().y, 0);
    // Four bad values tried in three ways, and a bad release, still leave a single warning.
    EXPECT_EQ(logs.size(), 1u);
}

}  // namespace
}  // namespace rollover::testing

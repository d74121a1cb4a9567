// The pan gesture recognizer driven through the real frame loop: drag values per fixed step, the
// 60-pixel cap, the fling and its decay, and the ways a press is refused or a touch cut short.

#include <gmock/gmock.h>

#include <cmath>

#include "player/PanGestureRecognizer.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

struct Receiver : Component, IPanGestureRecognizer {
    std::vector<float> values;
    int starts = 0, ends = 0;
    bool accept = true;
    std::function<void(PanGestureRecognizer&)> onEnd;
    bool PanGestureRecognizerShouldStartListening(PanGestureRecognizer&) override { return accept; }
    void PanGestureRecognizerDidStartListening(PanGestureRecognizer&) override { ++starts; }
    void PanGestureRecognizerDidChangeValue(PanGestureRecognizer&, float v) override { values.push_back(v); }
    void PanGestureRecognizerDidEndListening(PanGestureRecognizer& r) override {
        ++ends;
        if (onEnd) onEnd(r);
    }
};

class PanGestureTest : public EngineFixture {
protected:
    PanGestureTest() {
        Object* wheel = Object::Create("Wheel");
        pan = wheel->AddComponent<PanGestureRecognizer>();
        receiver = wheel->AddComponent<Receiver>();
        pan->panDelegate = static_cast<IPanGestureRecognizer*>(receiver);
        pan->velocityLimit = 100;
        Frames(1);  // frame 0: Start
    }
    void Press(float x) {
        engine.input().InjectPointerDown({x, 300});
        Frames(1);
    }
    void MoveTo(float x, int frames = 1) {
        engine.input().InjectPointerMove({x, 300});
        Frames(frames);
    }
    void Release(int frames = 1) {
        engine.input().InjectPointerUp();
        Frames(frames);
    }
    std::vector<float> NonZero() const {
        std::vector<float> out;
        for (float v : receiver->values) {
            if (v != 0) out.push_back(v);
        }
        return out;
    }
    PanGestureRecognizer* pan = nullptr;
    Receiver* receiver = nullptr;
};

TEST_F(PanGestureTest, DragsDeliverOneValuePerStepCappedAtSixtyPixels) {
    Press(100);
    EXPECT_TRUE(pan->IsTouching());
    EXPECT_EQ(receiver->starts, 1);
    MoveTo(125, 3);  // 25 px
    MoveTo(225, 3);  // 100 px, capped at 60
    MoveTo(215, 3);  // -10 px
    EXPECT_THAT(NonZero(), ::testing::ElementsAre(2.5f, 6.0f, -1.0f));
    // A drag that does not move still delivers 0 on every step: one value per fixed step so far.
    const size_t steps = receiver->values.size();
    Frames(6);
    EXPECT_EQ(receiver->values.size(), steps + 5);
    EXPECT_EQ(pan->GetVelocity(), 0.0f);
}

TEST_F(PanGestureTest, DragSpeedScalesDragValues) {
    pan->dragSpeed = 2;
    Press(100);
    MoveTo(125, 3);
    EXPECT_THAT(NonZero(), ::testing::ElementsAre(5.0f));
}

TEST_F(PanGestureTest, AFlingDecaysByTheDampingUntilItStopsAtExactlyZero) {
    Press(100);
    MoveTo(130, 1);
    MoveTo(160, 1);
    Release(1);
    EXPECT_FALSE(pan->IsTouching());
    EXPECT_EQ(receiver->ends, 1);
    const float velocity = pan->GetVelocity();
    EXPECT_GT(velocity, 0.0f);
    receiver->values.clear();
    Frames(600);
    const auto& fling = receiver->values;
    ASSERT_GT(fling.size(), 5u);
    // The first fling value is velocity / 0.02 * speed * 0.1, then each is 0.9 of the one before.
    EXPECT_NEAR(fling[0], velocity / 0.02f * 0.1f, 1e-4f);
    for (size_t i = 1; i < fling.size(); ++i) EXPECT_NEAR(fling[i] / fling[i - 1], 0.9f, 1e-4f);
    EXPECT_EQ(pan->GetVelocity(), 0.0f);
    const size_t count = fling.size();
    Frames(60);
    EXPECT_EQ(receiver->values.size(), count);
}

struct FlingCase {
    const char* name;
    float damping;
    float velocityLimit;
    size_t flingValues;    // values delivered after the release
    bool velocityRemains;  // GetVelocity() still non-zero afterwards
};

class FlingCaseTest : public PanGestureTest, public ::testing::WithParamInterface<FlingCase> {};

TEST_P(FlingCaseTest, DampingAndLimitShapeTheFling) {
    pan->damping = GetParam().damping;
    pan->velocityLimit = GetParam().velocityLimit;
    Press(100);
    MoveTo(160, 2);
    Release(1);
    receiver->values.clear();
    Frames(300);
    EXPECT_EQ(receiver->values.size(), GetParam().flingValues);
    EXPECT_EQ(pan->GetVelocity() != 0.0f, GetParam().velocityRemains);
}

INSTANTIATE_TEST_SUITE_P(Cases, FlingCaseTest,
                         ::testing::Values(FlingCase{"NoLimitNoFling", 1, 0, 0, false},
                                           FlingCase{"ZeroDampingNeverDelivers", 0, 100, 0, true},
                                           FlingCase{"NegativeDampingNeverDelivers", -1, 100, 0, true},
                                           FlingCase{"DampingTenDeliversOnce", 10, 100, 1, false}),
                         [](const auto& param) { return std::string(param.param.name); });

TEST_F(PanGestureTest, APressOverTheUiOrRefusedByTheDelegateChangesNothing) {
    engine.input().SetUiHitTest([](Vector2) { return true; });
    Press(100);
    EXPECT_FALSE(pan->IsTouching());
    engine.input().SetUiHitTest(nullptr);
    Release(1);
    receiver->accept = false;
    Press(100);
    EXPECT_FALSE(pan->IsTouching());
    EXPECT_EQ(receiver->starts, 0);
    EXPECT_TRUE(receiver->values.empty());
}

TEST_F(PanGestureTest, WithoutADelegatePressesAreAcceptedAndValuesDropped) {
    pan->panDelegate = nullptr;
    Press(100);
    MoveTo(150, 1);
    MoveTo(200, 1);
    EXPECT_TRUE(pan->IsTouching());
    Release(1);
    EXPECT_GT(pan->GetVelocity(), 0.0f);
    Frames(30);
    EXPECT_TRUE(receiver->values.empty());
}

TEST_F(PanGestureTest, ForceStopDuringATouchMeasuresTheNextStepFromZero) {
    Press(40);
    Frames(3);
    pan->ForceStop();
    receiver->values.clear();
    Frames(2);
    // The history restarts from 0, so the next step measures the whole coordinate: min(40, 60) * 0.1.
    EXPECT_THAT(NonZero(), ::testing::ElementsAre(4.0f));
}

TEST_F(PanGestureTest, AReleaseWithAnEmptyHistoryStillEndsTheTouchWithoutAFling) {
    Press(100);
    MoveTo(200, 3);
    // Frame 6k+1 runs no fixed step: empty the history just before such a frame and release in it.
    while (engine.frameCount() % 6 != 1) Frames(1);
    pan->ForceStop();
    Release(1);
    EXPECT_FALSE(pan->IsTouching());
    EXPECT_EQ(receiver->ends, 1);
    EXPECT_EQ(pan->GetVelocity(), 0.0f);
}

TEST_F(PanGestureTest, AQuickTapDuringAFlingOfTheSameSignAddsToIt) {
    Press(100);
    MoveTo(160, 2);
    Release(1);
    ASSERT_GT(pan->GetVelocity(), 0.0f);
    // Press in a frame 6k and release in frame 6k+1, which runs no fixed step: the fling is not reset.
    while (engine.frameCount() % 6 != 0) Frames(1);
    Press(100);
    const float before = pan->GetVelocity();
    ASSERT_GT(before, 0.0f);
    engine.input().InjectPointerMove({130, 300});
    engine.input().InjectPointerUp();
    Frames(1);  // the move and the release land in the same frame
    // n = 1: a = (1/60) * (130 - 100) / 1 * speed * 0.5.
    EXPECT_NEAR(pan->GetVelocity(), before + (1.0f / 60.0f) * 30.0f * 0.5f, 1e-5f);
}

}  // namespace
}  // namespace rollover::testing

// Tweens: easings, exact end values, relative unbounded turns, loops and stopping by owner.

#include <gmock/gmock.h>

#include <cmath>

#include "platform/tween/TweenService.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Runs tweens against an engine stepped frame by frame and counts or records what their callbacks
// receive. A tween started between two Frames calls gets its first update in the next frame,
// already one step in, so at 60 fps a 0.5 s tween yields 30 values. Most tests step past the
// expected end to show that nothing more arrives.
class TweenTest : public EngineFixture {
protected:
    // The base fixture is constructed before these initializers run, so the engine already exists
    // when they use it.
    Object* owner = Object::Create("owner");
    TweenService& tweens = engine.tweens();
};

TEST(EaseTest, EveryEasingStartsAtZeroEndsAtOneAndHasItsShape) {
    struct Case {
        Ease ease;
        float atHalf;
    };
    // The expected midpoints come from the curves: OutQuad gives 1 - 0.5^2 = 0.75 and InExpo gives
    // 2^-5 = 0.03125. The exact check at 0 matters most for InExpo, since 2^(10(t - 1)) alone
    // gives about 0.001 there.
    const Case cases[] = {{Ease::Linear, 0.5f},
                          {Ease::OutQuad, 0.75f},
                          {Ease::InSine, 1.0f - std::cos(math::kPi / 4)},
                          {Ease::InExpo, std::pow(2.0f, -5.0f)}};
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.ease));
        EXPECT_EQ(Evaluate(c.ease, 0.0f), 0.0f);
        EXPECT_EQ(Evaluate(c.ease, 1.0f), 1.0f);
        EXPECT_NEAR(Evaluate(c.ease, 0.5f), c.atHalf, 1e-6f);
    }
}

TEST_F(TweenTest, FirstUpdateComesNextFrameAndTheLastLandsExactlyOnTheEnd) {
    for (Ease ease : {Ease::Linear, Ease::OutQuad, Ease::InSine, Ease::InExpo}) {
        SCOPED_TRACE(static_cast<int>(ease));
        std::vector<float> values;
        bool completed = false;
        Frames(1);
        tweens.Value(*owner, 3.0f, 7.3f, 0.5, [&](float v) { values.push_back(v); })
            .SetEase(ease)
            .OnComplete([&] {
                completed = true;
                EXPECT_EQ(values.back(), 7.3f);  // completion after the final update
            });
        EXPECT_TRUE(values.empty());
        Frames(1);
        ASSERT_EQ(values.size(), 1u);
        EXPECT_GE(values[0], 3.0f);
        Frames(29);
        EXPECT_EQ(values.size(), 30u);  // 0.5 s at 60 fps
        // Compared exactly on purpose: computing 3.0f + (7.3f - 3.0f) * t may round to a neighbour
        // of 7.3f even at t = 1.
        EXPECT_EQ(values.back(), 7.3f);
        EXPECT_TRUE(completed);
        for (size_t i = 1; i < values.size(); ++i) EXPECT_GE(values[i], values[i - 1]);
        Frames(5);
        EXPECT_EQ(values.size(), 30u);
    }
}

TEST_F(TweenTest, IntTweensRoundToNearest) {
    Frames(1);
    std::vector<int> values;
    tweens.ValueInt(*owner, 0, 10, 1.0, [&](int v) { values.push_back(v); });
    // One frame more than the 60 updates needed, so the size check also catches an update after
    // the end.
    Frames(61);
    ASSERT_EQ(values.size(), 60u);
    EXPECT_EQ(values[0], 0);  // 10 * 1/60 = 0.17
    EXPECT_EQ(values[3], 1);  // 0.67
    EXPECT_EQ(values[9], 2);  // 1.67
    EXPECT_EQ(values.back(), 10);
}

// -2262 degrees is six full turns and another -102. Interpolating towards the final orientation
// could take the short way and turn only -102, so the test sums the turn of every frame.
TEST_F(TweenTest, ARelativeRotationOfMinus2262DegreesTurnsThatFar) {
    owner->transform().SetLocalEulerAngles({0, 30, 0});
    Frames(1);
    float turned = 0;
    float previousY = owner->transform().eulerAngles().y;
    tweens.RotateAround(*owner, math::kUp, -2262.0f, 2.0);
    for (int i = 0; i < 121; ++i) {
        Frames(1);
        const float y = owner->transform().eulerAngles().y;
        // The angle wraps, so only the shortest difference between frames can be added up. This
        // works while a frame turns less than 180 degrees; here the average is 2262 / 120 = 18.85.
        turned += math::DeltaAngle(previousY, y);
        previousY = y;
    }
    EXPECT_NEAR(turned, -2262.0f, 0.01f);
    EXPECT_NEAR(owner->transform().eulerAngles().y, math::NormalizeAngle(30.0f - 2262.0f), 1e-3f);
}

TEST_F(TweenTest, MoveAndScaleReachTheirTargets) {
    owner->transform().SetPosition({1, 2, 3});
    tweens.Move(*owner, {4, 5, 6}, 0.25);
    tweens.Scale(*owner, {2, 2, 2}, 0.25);
    // 0.25 s takes 15 frames, so both tweens are over by now and must have left the active count.
    Frames(20);
    EXPECT_EQ(owner->transform().position(), Vector3(4, 5, 6));
    EXPECT_EQ(owner->transform().localScale(), Vector3(2, 2, 2));
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, StoppingOrDestroyingTheOwnerStopsWithoutCompletionButInactiveOwnersRun) {
    Object* other = Object::Create("other");
    Frames(1);
    int updates = 0, completions = 0, otherUpdates = 0;
    tweens.Value(*owner, 0, 1, 1.0, [&](float) { ++updates; }).OnComplete([&] { ++completions; });
    tweens.Value(*other, 0, 1, 1.0, [&](float) { ++otherUpdates; }).OnComplete([&] { ++completions; });
    owner->SetActive(false);
    Frames(10);
    EXPECT_EQ(updates, 10);  // inactive owners keep their tweens running
    tweens.Cancel(*owner);
    // Destroy takes effect at the end of the next frame, so this owner's tween gets one more
    // update, its 11th, whereas Cancel stops the other at 10 at once.
    Object::Destroy(other);
    Frames(100);
    EXPECT_EQ(updates, 10);
    EXPECT_EQ(otherUpdates, 11);  // the frame that ends with the Destroy still updates
    EXPECT_EQ(completions, 0);
    EXPECT_EQ(tweens.activeCount(), 0u);
}

TEST_F(TweenTest, ALoopingTweenStartsOverAndNeverCompletes) {
    Frames(1);
    std::vector<float> values;
    bool completed = false;
    tweens.Value(*owner, 0, 1, 0.5, [&](float v) { values.push_back(v); }).SetLoop().OnComplete([&] {
        completed = true;
    });
    Frames(62);
    EXPECT_FALSE(completed);
    EXPECT_EQ(values[29], 1.0f);
    // The second pass does not spend a frame at 0: its first update is already 1/60 s into 0.5 s,
    // which is 1/30.
    EXPECT_NEAR(values[30], 1.0f / 30.0f, 1e-5f);
    EXPECT_EQ(values[59], 1.0f);
}

}  // namespace
}  // namespace rollover::testing

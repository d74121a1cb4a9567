// The wheel against a level whose type and state the test sets: moves and rolls per pan value,
// bounds, tap-and-hold, touch constraints, the finish-tutorial self-drive, jumps, wheel models,
// decorations and the fail animation.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "levels/Level.h"
#include "platform/anim/Animator.h"
#include "platform/physics/Collision.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Decal.h"
#include "platform/tween/TweenService.h"
#include "player/Player.h"
#include "support/EngineFixture.h"
#include "support/ScriptedServices.h"

namespace rollover::testing {
namespace {

// A level that skips its own first frame, so only the wheel is under test.
struct FakeLevel : Level {
    // Read on each type() call, so a test can switch the level type between two values without
    // building a new level.
    Type fakeType = Type::Normal;
    [[nodiscard]] Type type() const override { return fakeType; }
    void Start() override {}
};

// Counts the player's callbacks. A test takes the count before an action and compares it
// afterwards, because the counters are not reset between the cases of a table.
struct MoveRecorder : Component, IPlayer {
    int moves = 0, starts = 0, ends = 0;
    void PlayerDidMove(Player&) override { ++moves; }
    void PlayerDidStartTouching(Player&) override { ++starts; }
    void PlayerDidEndTouching(Player&) override { ++ends; }
};

// Distance along z for a pan value of 1, about 0.00992. Positive values lower z: a value of 6
// moves the wheel by about -0.0595.
constexpr float kStep = 1.0f / 100.8f;

// Puts a wheel with its recognizer on one object and the fake level with the move recorder on
// another. The level's state is left to each test, since it decides whether values and touches are
// taken at all.
class PlayerTest : public EngineFixture {
protected:
    PlayerTest() {
        Object* levelObject = Object::Create("Level");
        level = levelObject->AddComponent<FakeLevel>();
        // Left is the high end of z and right the low end, because rolling right lowers z. The
        // room of 10 each way keeps the bounds out of the tests that do not set their own.
        level->leftBounds = 10;
        level->rightBounds = -10;
        recorder = levelObject->AddComponent<MoveRecorder>();

        Object* wheelObject = Object::Create("Wheel");
        body = wheelObject->AddComponent<Rigidbody>();
        // There is no ground in this scene, so gravity would make the wheel fall and spoil the
        // height and velocity checks.
        body->SetUseGravity(false);
        pan = wheelObject->AddComponent<PanGestureRecognizer>();
        // With a limit of 0 a release leaves no velocity, and the touch test needs a fling to tell
        // an ordinary release from a tap-and-hold one.
        pan->velocityLimit = 100;
        player = wheelObject->AddComponent<Player>();
        player->level = static_cast<Level*>(level);
        player->playerDelegate = static_cast<IPlayer*>(recorder);
        // The first frame lets the player find the recognizer and body on its own object, which
        // the tests below rely on.
        Frames(1);
    }
    float Z() const { return player->transform().position().z; }
    // Calls the delegate method directly, without pointer input, the recognizer or a frame, so the
    // effect of one value can be read straight after the call.
    void Value(float v) { player->PanGestureRecognizerDidChangeValue(*pan, v); }

    FakeLevel* level = nullptr;
    MoveRecorder* recorder = nullptr;
    Rigidbody* body = nullptr;
    PanGestureRecognizer* pan = nullptr;
    Player* player = nullptr;
};

TEST_F(PlayerTest, FirstFrameBindsTheHorizontalRecognizer) {
    EXPECT_EQ(player->horizontalPanGesture.get(), pan);
    EXPECT_EQ(pan->panDelegate.get(), static_cast<IPanGestureRecognizer*>(player));
    EXPECT_EQ(player->rigidbody.get(), body);
    // The speed when no remote configuration is installed. The tap-and-hold cases further down use
    // this 10 as their expected value.
    EXPECT_EQ(player->tapAndHoldSpeed, 10.0f);
}

TEST_F(PlayerTest, EachValueReportsAMoveThenMovesAndRolls) {
    level->state = Level::State::Started;
    struct Case {
        float value;
        float dz;
        float roll;
    };
    // Each unit of value rolls the wheel by -0.6 degrees: 1 gives -0.6 and -6 gives 3.6. A value
    // of 0 moves nothing but must still be reported as a move.
    for (const Case& c : {Case{0, 0, 0}, Case{1, -kStep, -0.6f}, Case{-6, 6 * kStep, 3.6f}}) {
        SCOPED_TRACE(c.value);
        const int moves = recorder->moves;
        const float z = Z();
        const float roll = player->currentRotation.x;
        Value(c.value);
        EXPECT_EQ(recorder->moves, moves + 1);
        EXPECT_NEAR(Z() - z, c.dz, 1e-6f);
        EXPECT_NEAR(player->currentRotation.x - roll, c.roll, 1e-5f);
    }
}

TEST_F(PlayerTest, AtABoundTheWheelKeepsRollingButStops) {
    level->state = Level::State::Started;
    // Five values reach about -0.0496 and the sixth would pass -0.05, so the position is clamped
    // there. The roll is not clamped: ten values at -0.6 degrees give -6.
    level->rightBounds = -0.05f;
    for (int i = 0; i < 10; ++i) Value(1);
    EXPECT_FLOAT_EQ(Z(), -0.05f);
    EXPECT_NEAR(player->currentRotation.x, -6.0f, 1e-4f);
    // Going back from -0.05, seven values reach about 0.0194 and the eighth is cut off at 0.02.
    level->leftBounds = 0.02f;
    for (int i = 0; i < 10; ++i) Value(-1);
    EXPECT_FLOAT_EQ(Z(), 0.02f);
}

TEST_F(PlayerTest, AFailedLevelIgnoresValues) {
    level->state = Level::State::Failed;
    // The value is dropped before it is reported, so the recorder hears nothing and the wheel
    // stays put.
    Value(5);
    EXPECT_EQ(recorder->moves, 0);
    EXPECT_EQ(Z(), 0.0f);
}

TEST_F(PlayerTest, TapAndHoldReplacesTheDragOnlyOnNormalAndChillLevelsBeforeTheFinish) {
    using T = Level::Type;
    using S = Level::State;
    struct Case {
        T type;
        S state;
        float expectedValue;  // what the wheel moves by for a drag of 2
    };
    // An expected 10 is the tap-and-hold speed replacing the drag, and 2 is the drag passing
    // through unchanged. The scale level moves by 0 although the value is still reported.
    const Case cases[] = {
        {T::Normal, S::Started, 10}, {T::Normal, S::Loaded, 10},        {T::Chill, S::Started, 10},
        {T::Chill, S::Loaded, 10},   {T::Normal, S::FinishTutorial, 2}, {T::Race, S::Started, 2},
        {T::Arena, S::Started, 2},   {T::Scale, S::Started, 0},
    };
    player->isTapAndHold = true;
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << int(c.type) << "/" << int(c.state));
        level->fakeType = c.type;
        level->state = c.state;
        const int moves = recorder->moves;
        const float z = Z();
        Value(2);
        EXPECT_EQ(recorder->moves, moves + 1);
        EXPECT_NEAR(z - Z(), c.expectedValue * kStep, 1e-6f);
    }
}

TEST_F(PlayerTest, ATouchMayBeginByLevelTypeAndState) {
    using T = Level::Type;
    using S = Level::State;
    struct Case {
        T type;
        std::vector<S> allowed;
    };
    const Case cases[] = {{T::Normal, {S::Loaded, S::Started, S::FinishTutorial}},
                          {T::Race, {S::Started}},
                          {T::Arena, {S::Started}},
                          {T::Chill, {S::Loaded, S::Started}},
                          {T::Scale, {S::Loaded, S::Started}}};
    for (const Case& c : cases) {
        level->fakeType = c.type;
        // Walks the states by number from 0 to PitStop and expects a refusal for each one not
        // listed. A state added after PitStop would not be covered until this bound moves.
        for (int s = 0; s <= static_cast<int>(S::PitStop); ++s) {
            level->state = static_cast<S>(s);
            const bool expected =
                std::find(c.allowed.begin(), c.allowed.end(), level->state) != c.allowed.end();
            EXPECT_EQ(player->PanGestureRecognizerShouldStartListening(*pan), expected)
                << "type " << int(c.type) << " state " << s;
        }
    }
}

// The parameter switches tap-and-hold on or off; the touch itself is the same in both runs.
class PlayerTouchTest : public PlayerTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PlayerTouchTest, TouchSetsConstraintsAndTapAndHoldReleaseHasNoFling) {
    const bool tapAndHold = GetParam();
    player->isTapAndHold = tapAndHold;
    level->state = Level::State::Started;
    engine.input().InjectPointerDown({100, 300});
    Frames(1);
    EXPECT_EQ(recorder->starts, 1);
    // During a touch the body is free along y alone. After the release z and the rotation about x
    // are freed as well, so the body can roll on along the track.
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePositionX |
                                       RigidbodyConstraints::FreezePositionZ |
                                       RigidbodyConstraints::FreezeRotation);
    // A steady drag of 30 pixels every two frames gives the recognizer movement to measure at the
    // release. Without it an ordinary release could also end with no velocity.
    for (float x : {130.0f, 160.0f, 190.0f}) {
        engine.input().InjectPointerMove({x, 300});
        Frames(2);
    }
    engine.input().InjectPointerUp();
    Frames(1);
    EXPECT_EQ(recorder->ends, 1);
    EXPECT_EQ(body->constraints(), RigidbodyConstraints::FreezePositionX |
                                       RigidbodyConstraints::FreezeRotationY |
                                       RigidbodyConstraints::FreezeRotationZ);
    // The same drag leaves a velocity behind in the ordinary case, so the zero here comes from
    // tap-and-hold and not from a missing fling.
    if (tapAndHold) {
        EXPECT_EQ(pan->GetVelocity(), 0.0f);
    } else {
        EXPECT_NE(pan->GetVelocity(), 0.0f);
    }
}

INSTANTIATE_TEST_SUITE_P(PlayerTouch, PlayerTouchTest, ::testing::Bool());

TEST_F(PlayerTest, PerFrameDirectionAndSpeedDriveTheDecoration) {
    Object* decorationObject = Object::Create("Rider");
    auto* animator = decorationObject->AddComponent<Animator>();
    auto* rider = decorationObject->AddComponent<PlayerDecoration>();
    rider->animator = animator;
    rider->coefficent = 2;
    player->decoration = rider;
    Frames(1);
    // The wheel has not moved yet, so the animator stands still.
    EXPECT_EQ(animator->speed, 0.0f);

    level->state = Level::State::Started;
    Value(6);  // right
    Frames(1);
    EXPECT_EQ(player->direction, Direction::right);
    // Over the two frames since the last reading: the frame between ran no physics step.
    const float speed = 6 * kStep * 30;
    // 6 * kStep is about 0.0595, covered in two frames of 1/60 s, which is about 1.79 a second.
    // The coefficient of 2 makes the animator run at about 3.57.
    EXPECT_NEAR(player->currentSpeed, speed, 1e-3f);
    EXPECT_NEAR(animator->speed, 2 * speed, 2e-3f);
    Value(-6);  // left: the decoration runs backwards
    Frames(1);
    EXPECT_EQ(player->direction, Direction::left);
    EXPECT_LT(animator->speed, 0.0f);
    // No value came since the last reading, so the wheel now counts as still.
    Frames(1);
    EXPECT_EQ(player->direction, Direction::still);
}

// Sixty frames a second against fifty physics steps: a frame that ran no step keeps the last
// readings, so a wheel dragged steadily never reads as standing still.
TEST_F(PlayerTest, ASteadyDragNeverReadsStillOnFramesWithoutAStep) {
    level->state = Level::State::Started;
    engine.input().InjectPointerDown({100, 300});
    Frames(1);
    std::vector<Direction> seen;
    for (int i = 1; i <= 30; ++i) {
        engine.input().InjectPointerMove({100.0f + 10.0f * static_cast<float>(i), 300});
        Frames(1);
        // The first two moves are left out while the drag gets going; the remaining 28 readings
        // must all agree.
        if (i > 2) seen.push_back(player->direction);
    }
    EXPECT_THAT(seen, ::testing::Each(Direction::right));
    EXPECT_GT(player->currentSpeed, 0.0f);
}

TEST_F(PlayerTest, FinishTutorialDrivesTheWheelAndFreezesItsReadings) {
    level->state = Level::State::Started;
    // Gives direction and speed real readings first. Otherwise the later check that they are
    // frozen would compare resting values with resting values.
    Value(6);
    Frames(1);
    const Direction direction = player->direction;
    const float speed = player->currentSpeed;
    level->state = Level::State::FinishTutorial;
    const float z = Z();
    const double fixedBefore = engine.fixedTime();
    Frames(12);
    // The wheel is driven per physics step, not per frame, so the steps are counted from the fixed
    // clock. Rounding absorbs the error of dividing doubles by 0.02; 0.2 s gives 10 steps.
    const long steps = std::lround((engine.fixedTime() - fixedBefore) / 0.02);
    ASSERT_GT(steps, 0);
    // No input is injected here: each step rolls the wheel as a pan value of 1 would.
    EXPECT_NEAR(z - Z(), static_cast<float>(steps) * kStep, 1e-5f);
    EXPECT_EQ(player->direction, direction);
    EXPECT_EQ(player->currentSpeed, speed);
}

TEST_F(PlayerTest, TapAndHoldKeepsRollingAfterTheFinishTarget) {
    player->isTapAndHold = true;
    level->state = Level::State::Finishing;
    const float z = Z();
    const double fixedBefore = engine.fixedTime();
    Frames(6);
    const long steps = std::lround((engine.fixedTime() - fixedBefore) / 0.02);
    // Each physics step moves by the tap-and-hold speed of 10 without any touch. Five steps, for
    // example, cover about 0.496.
    EXPECT_NEAR(z - Z(), static_cast<float>(steps) * 10 * kStep, 1e-5f);
}

TEST_F(PlayerTest, UpwardSwipeJumpsWithCappedVelocity) {
    Object* swipeObject = Object::Create("Swipe");
    // The second recognizer sits on its own object. The player tells a swipe from a drag by which
    // recognizer is passed in, so both can share one delegate method.
    auto* vertical = swipeObject->AddComponent<PanGestureRecognizer>();
    vertical->direction = PanGestureRecognizer::Direction::vertical;
    player->verticalPanGesture = vertical;
    level->state = Level::State::Started;
    struct Case {
        float value;
        float upward;
        const char* log;
    };
    // The multiplier is a tenth of the value, capped at 0.75, and the upward velocity is 20 times
    // that. So 5 gives 0.5 and 10, while 7.5 and 30 both give 0.75 and 15.
    for (const Case& c : {Case{5, 10, "Multiplier: 0.5"}, Case{7.5f, 15, "Multiplier: 0.75"},
                          Case{30, 15, "Multiplier: 0.75"}}) {
        SCOPED_TRACE(c.value);
        Collision landing;
        // Landing ends the previous jump. Without it the second and third cases would still be in
        // the air and their swipes ignored.
        player->OnCollisionEnter(landing);
        player->PanGestureRecognizerDidChangeValue(*vertical, c.value);
        EXPECT_TRUE(player->isJumping());
        EXPECT_NEAR(body->velocity().y, c.upward, 1e-4f);
        EXPECT_GE(CountLogs(LogLevel::Info, c.log), 1);
    }
    // In the air a second swipe does nothing; a downward one never jumps.
    body->SetVelocity({0, 1, 0});
    player->PanGestureRecognizerDidChangeValue(*vertical, 5);
    EXPECT_NEAR(body->velocity().y, 1, 1e-4f);
    // Vertical values are jumps only and must not reach the delegate as moves.
    EXPECT_EQ(recorder->moves, 0);
}

TEST_F(PlayerTest, UpdateWheelShowsOnlyTheChosenModel) {
    Object* visuals = Object::Create("Visuals");
    // The models hang two levels below the wheel, one child per wheel in enum order, so the enum
    // value doubles as the child index.
    visuals->transform().SetParent(&player->transform());
    Object* models = Object::Create("Models");
    models->transform().SetParent(&visuals->transform());
    for (int i = 0; i < kWheelCount; ++i)
        Object::Create("Model")->transform().SetParent(&models->transform());
    player->UpdateWheel(Wheel::EpicA);
    for (int i = 0; i < kWheelCount; ++i) {
        EXPECT_EQ(models->transform().GetChild(i)->object().activeSelf(), i == static_cast<int>(Wheel::EpicA))
            << i;
    }
    EXPECT_EQ(player->WheelType(), Wheel::EpicA);
}

TEST_F(PlayerTest, UpdateDecorationShowsOneOrNone) {
    Object* container = Object::Create("Decorations");
    std::vector<PlayerDecoration*> riders;
    for (int i = 0; i < 5; ++i) {
        Object* o = Object::Create("Decoration");
        o->transform().SetParent(&container->transform());
        riders.push_back(o->AddComponent<PlayerDecoration>());
    }
    player->decorationContainer = container;
    // Decorations are chosen by their place in the container: Truck is child 2. None hides all
    // five and clears the reference as well.
    player->UpdateDecoration(PlayerDecoration::Type::Truck);
    for (int i = 0; i < 5; ++i) EXPECT_EQ(riders[i]->object().activeSelf(), i == 2) << i;
    EXPECT_EQ(player->decoration.get(), riders[2]);
    player->UpdateDecoration(PlayerDecoration::Type::None);
    for (int i = 0; i < 5; ++i) EXPECT_FALSE(riders[i]->object().activeSelf()) << i;
    EXPECT_FALSE(player->decoration);
}

TEST_F(PlayerTest, FailAnimationSinksAndRecoverRestores) {
    player->transform().SetPosition({0, 1, 0});
    // Starts tilted, so the check below can show that the fail animation sets the wheel upright at
    // once.
    player->transform().SetEulerAngles({40, 0, 0});
    player->DisplayFailAnimation();
    EXPECT_TRUE(body->isKinematic());
    EXPECT_NEAR(player->transform().eulerAngles().x, 0.0f, 1e-4f);
    // The sink of 0.288 takes 0.3 s. Nine frames reach the middle at 0.144, and twelve more pass
    // the end, where the height must stay.
    Frames(9);  // 0.15 s: half-way
    EXPECT_NEAR(player->transform().position().y, 1 - 0.144f, 1e-3f);
    Frames(12);
    EXPECT_NEAR(player->transform().position().y, 1 - 0.288f, 1e-5f);
    // Recovery restores the height and the dynamic body within the call; no frame runs before the
    // checks.
    player->Recover();
    EXPECT_NEAR(player->transform().position().y, 1.0f, 1e-6f);
    EXPECT_FALSE(body->isKinematic());
}

TEST_F(PlayerTest, RemoteConfigSetsTheTapAndHoldSpeed) {
    // Read on the first frame; a new wheel in the same engine picks up the configured speed.
    FixedRemoteConfig::Install(engine, {{"tap_and_hold_speed", int32_t{14}}});
    Object* other = Object::Create("Other");
    auto* second = other->AddComponent<Player>();
    Frames(1);
    // The configured value is an integer and must arrive in the float field.
    EXPECT_EQ(second->tapAndHoldSpeed, 14.0f);
}

TEST_F(PlayerTest, ClearDecalsRemovesTheStainsButNotTheWheel) {
    Object* tyre = Object::Create("Tyre");
    tyre->transform().SetParent(&player->transform());
    Object* splash = Object::Create("Splash");
    splash->transform().SetParent(&tyre->transform());
    splash->AddComponent<Decal>();
    Object* hidden = Object::Create("Hidden");
    hidden->transform().SetParent(&tyre->transform());
    hidden->AddComponent<Decal>();
    // An inactive stain must be found too, or it would come back when its object is shown again.
    hidden->SetActive(false);
    // On the wheel itself just the decal component may go. Destroying its object, as is done for
    // the stains below, would take the player with it.
    player->object().AddComponent<Decal>();
    player->ClearDecals();
    // The removals are checked after a frame has passed, once they have taken effect.
    Frames(1);
    EXPECT_EQ(tyre->transform().childCount(), 0);
    EXPECT_EQ(player->GetComponent<Decal>(), nullptr);
    EXPECT_NE(Object::FindObjectOfType<Player>(), nullptr);
}

}  // namespace
}  // namespace rollover::testing

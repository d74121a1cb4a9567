// The camera follower's smoothing and the camera triggers' glides by the wheel's direction, with
// the start angles shared between triggers.

#include <gmock/gmock.h>

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenService.h"
#include "player/CameraFollow.h"
#include "player/CameraTrigger.h"
#include "player/Player.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Checks how the camera follows a target and how camera triggers glide its offset and rotation.
// The fixture puts a Camera and a CameraFollow on one object and a Player with a sphere collider
// on another. Tests call a trigger's OnTriggerEnter directly, then run frames so that its tweens
// move the follower's offset and the camera's angles. A trigger needs one frame after its
// creation, to find the camera, before it is entered.
void ExpectNear(const Vector3& actual, const Vector3& expected, float tolerance = 1e-3f) {
    EXPECT_NEAR(actual.x, expected.x, tolerance);
    EXPECT_NEAR(actual.y, expected.y, tolerance);
    EXPECT_NEAR(actual.z, expected.z, tolerance);
}

class CameraFollowTriggerTest : public EngineFixture {
protected:
    CameraFollowTriggerTest() {
        Object* cameraObject = Object::Create("Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        follow = cameraObject->AddComponent<CameraFollow>();

        Object* wheelObject = Object::Create("Wheel");
        wheelObject->SetTag("Player");
        wheel = wheelObject->AddComponent<Player>();
        wheelCollider = wheelObject->AddComponent<SphereCollider>();
    }

    // The forward, backward and default values all differ, so the final offset and rotation tell
    // which set a glide used.
    CameraTrigger* AddTrigger() {
        auto* trigger = Object::Create("CameraTrigger")->AddComponent<CameraTrigger>();
        trigger->shouldIgnore = false;
        trigger->duration = 0.5f;
        trigger->forwardOffset = {1, 2, 3};
        trigger->forwardRotation = {20, 100, 0};
        trigger->backwardOffset = {4, 5, 6};
        trigger->backwardRotation = {30, 90, 0};
        trigger->player = wheel;
        trigger->UpdateDefaults(kDefaultOffset, kDefaultRotation);
        return trigger;
    }
    // The direction must be set before the call, since the trigger picks its glide from the
    // player's direction on entry.
    void Enter(CameraTrigger& trigger, Direction direction) {
        wheel->direction = direction;
        trigger.OnTriggerEnter(*wheelCollider);
    }

    static constexpr Vector3 kDefaultOffset{-4.62f, 1.3f, 3};
    static constexpr Vector3 kDefaultRotation{15, 135, 0};
    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    Player* wheel = nullptr;
    SphereCollider* wheelCollider = nullptr;
};

TEST_F(CameraFollowTriggerTest, FollowSmoothsTowardsTargetPlusOffset) {
    follow->target = &wheel->object();
    follow->offset = {0, 0, 10};
    // The factor is the speed times 0.02. With 25 the follower covers half of the way from 0 to 10
    // in its first step and stands at 5.
    follow->smoothspeed = 25;  // factor 0.5 per step
    engine.Tick(0);            // frame 0 runs step 0 only
    EXPECT_NEAR(follow->transform().position().z, 5.0f, 1e-5f);

    follow->smoothspeed = 50;  // factor 1: at the goal in one step
    wheel->transform().SetPosition({3, 0, 0});
    Frames(2);
    ExpectNear(follow->transform().position(), {3, 0, 10}, 1e-5f);

    // The target moves on to x = -3 but the follower keeps its place, where it would otherwise
    // reach (-3, 0, 10).
    follow->isPlaying = false;
    wheel->transform().SetPosition({-3, 0, 0});
    Frames(3);
    ExpectNear(follow->transform().position(), {3, 0, 10}, 1e-5f);
}

TEST_F(CameraFollowTriggerTest, FollowWithoutTargetStays) {
    follow->smoothspeed = 50;
    // A non-zero offset and a factor of 1 would show up at once as a jump to (1, 1, 1) if a
    // missing target were taken for the origin.
    follow->offset = {1, 1, 1};
    Frames(3);
    ExpectNear(follow->transform().position(), {0, 0, 0});
}

TEST_F(CameraFollowTriggerTest, TriggerGlidesByDirection) {
    struct Case {
        const char* name;
        bool useDefaultForBackwards;
        std::vector<Direction> passes;
        Vector3 offset;
        Vector3 rotation;
    };
    // The left cases pass right first, so the backward or default values have to replace the
    // forward ones already reached.
    const Case cases[] = {
        {"still does nothing", true, {Direction::still}, {9, 9, 9}, {0, 0, 0}},
        {"right: forward values", true, {Direction::right}, {1, 2, 3}, {20, 100, 0}},
        {"left: the level's defaults",
         true,
         {Direction::right, Direction::left},
         kDefaultOffset,
         kDefaultRotation},
        {"left: backward values", false, {Direction::right, Direction::left}, {4, 5, 6}, {30, 90, 0}},
        {"alternating glides each time",
         true,
         {Direction::right, Direction::left, Direction::right},
         {1, 2, 3},
         {20, 100, 0}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        CameraTrigger* trigger = AddTrigger();
        trigger->useDefaultForBackwards = c.useDefaultForBackwards;
        camera->transform().SetLocalEulerAngles({0, 0, 0});
        // No trigger holds (9, 9, 9), so finding it afterwards proves that the offset was not
        // touched.
        follow->offset = {9, 9, 9};
        Frames(1);  // trigger's first frame finds the camera
        for (Direction d : c.passes) {
            Enter(*trigger, d);
            // Long enough for the 0.5 duration to run out, so each pass starts from a finished
            // glide.
            Frames(40);
        }
        ExpectNear(follow->offset, c.offset);
        ExpectNear(camera->transform().localEulerAngles(), c.rotation);
        Object::Destroy(&trigger->object());
        // Lets the destruction take effect before the next case adds its own trigger.
        Frames(1);
    }
}

TEST_F(CameraFollowTriggerTest, IgnoredTriggerAndOtherCollidersAndRepeatedDirectionDoNothing) {
    CameraTrigger* ignored = AddTrigger();
    ignored->shouldIgnore = true;
    CameraTrigger* trigger = AddTrigger();
    follow->offset = {9, 9, 9};
    Frames(1);
    Enter(*ignored, Direction::right);
    wheel->object().SetTag("AIPlayer");
    Enter(*trigger, Direction::right);
    // Glides are registered under the trigger's own object, so this tells whether that trigger
    // started one.
    EXPECT_FALSE(engine.tweens().IsTweening(ignored->object()));
    EXPECT_FALSE(engine.tweens().IsTweening(trigger->object()));

    wheel->object().SetTag("Player");
    // The entry refused because of the tag left no state behind: the same direction now starts a
    // glide.
    Enter(*trigger, Direction::right);
    EXPECT_EQ(trigger->state(), CameraTrigger::State::Forward);
    EXPECT_EQ(CountLogs(LogLevel::Info, "Rot & Offset (20.00, 100.00, 0.00), (1.00, 2.00, 3.00)"), 1);
    // The first glide must be over, or the check below would still see it and could not tell that
    // the repeated entry started nothing.
    Frames(40);
    Enter(*trigger, Direction::right);
    EXPECT_FALSE(engine.tweens().IsTweening(trigger->object()));
    EXPECT_EQ(CountLogs(LogLevel::Info, "Rot & Offset (20.00, 100.00, 0.00), (1.00, 2.00, 3.00)"), 1);
}

TEST_F(CameraFollowTriggerTest, RotationGlideStartsFromTheLastGlideNotTheCamera) {
    CameraTrigger* first = AddTrigger();
    CameraTrigger* second = AddTrigger();
    // Both triggers turn y to 100 and differ in x alone, so a glide between their rotations keeps
    // y at 100.
    second->forwardRotation = {40, 100, 0};
    Frames(1);
    Enter(*first, Direction::right);
    Frames(40);
    ExpectNear(CameraTrigger::lastSetRotation(), {20, 100, 0});

    // Something else turns the camera; the next glide still starts from (20, 100, 0).
    camera->transform().SetLocalEulerAngles({80, 10, 0});
    // Starting from the camera's (80, 10, 0) would put x above 40 and y near 10 after one frame;
    // starting from the shared (20, 100, 0) keeps x between 20 and 40.
    Enter(*second, Direction::right);
    Frames(1);
    const Vector3 early = camera->transform().localEulerAngles();
    EXPECT_GT(early.x, 20.0f);
    EXPECT_LT(early.x, 40.0f);
    EXPECT_NEAR(early.y, 100.0f, 1e-3f);
}

TEST_F(CameraFollowTriggerTest, SecondTriggerDoesNotStopTheFirstOnesGlides) {
    CameraTrigger* first = AddTrigger();
    CameraTrigger* second = AddTrigger();
    Frames(1);
    Enter(*first, Direction::right);
    // Five frames leave the first glide under way when the second trigger is entered.
    Frames(5);
    Enter(*second, Direction::right);
    EXPECT_TRUE(engine.tweens().IsTweening(first->object()));
    EXPECT_TRUE(engine.tweens().IsTweening(second->object()));
}

// Uses no fixture, because it needs two engines one after the other. The first is destroyed at the
// end of the inner block, so its value is copied out beforehand; the second must start from zero.
TEST(CameraTriggerShared, LastRotationLivesInTheEngine) {
    Vector3 firstValue;
    {
        Engine first;
        CameraTrigger::lastSetRotation() = {1, 2, 3};
        firstValue = CameraTrigger::lastSetRotation();
    }
    Engine second;
    ExpectNear(firstValue, {1, 2, 3});
    ExpectNear(CameraTrigger::lastSetRotation(), {0, 0, 0});
}

}  // namespace
}  // namespace rollover::testing

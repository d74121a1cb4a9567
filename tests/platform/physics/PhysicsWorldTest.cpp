// The physics world as the game uses it: bodies fall and rest on colliders, code moves teleport,
// overlaps are resolved gently, ray casts find colliders.

#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"

namespace rollover::testing {
namespace {

using ::testing::Contains;
using ::testing::HasSubstr;
using ::testing::IsEmpty;
using ::testing::Not;

// Checks the simulation and its queries as a whole: falling, resting, teleporting, separation of
// overlaps, ray casts and the ways to make things ignore each other. Scenes are made of static
// boxes and of bodies with or without gravity, and results are read from transforms, velocities,
// ray hits and the contact log. Steps gives exact fixed steps where a number per step matters,
// while Frames is used where things just need time to settle or fall. Ray casts need neither.
class PhysicsWorldTest : public PhysicsFixture {};

TEST_F(PhysicsWorldTest, ASphereDroppedOnABoxFloorComesToRestOnIt) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});  // top at y = 0
    Object* ball = Ball("ball", {0, 3, 0}, 0.5f);
    auto* body = ball->AddComponent<Rigidbody>();

    Frames(180);

    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_NEAR(ball->transform().position().x, 0.0f, 1e-3f);
    EXPECT_LT(glm::length(body->velocity()), 0.05f);
    EXPECT_EQ(world().gravity(), Vector3(0, -9.81f, 0));
}

// Fifty steps of 0.02 make one second, hence a speed of 9.81. The distance is 9.81 * 0.0004 * (1 +
// 2 + ... + 50) = 9.81 * 0.51, about 5.0, where the continuous formula would give 4.9.
TEST_F(PhysicsWorldTest, ABodyFallsUnderGravityOneFixedStepAtATime) {
    Object* ball = Ball("ball", {0, 10, 0});
    auto* body = ball->AddComponent<Rigidbody>();
    Steps(50);
    EXPECT_NEAR(body->velocity().y, -9.81f, 1e-3f);
    // Semi-implicit steps: each moves by the velocity at its end.
    EXPECT_NEAR(ball->transform().position().y, 10 - 9.81f * 0.02f * 0.02f * (50 * 51 / 2), 1e-3f);
}

TEST_F(PhysicsWorldTest, ABodyMovedByCodeTeleportsAndKeepsItsVelocity) {
    Record(Box("wall", {2.5f, 0, 0}, {1, 4, 4}));
    Object* ball = Ball("ball", {0, 0, 0});
    auto* body = Floating(ball);
    Record(ball);
    body->SetVelocity({1, 0, 0});
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 0.02f, 1e-5f);

    // The wall spans x = 2 to 3. Treated as motion, this jump would hit it and give the body a
    // huge speed; as a teleport it adds nothing, and the step just moves on by 1 * 0.02.
    ball->transform().SetPosition({5, 0, 0});  // straight through the wall
    Steps(1);
    EXPECT_NEAR(ball->transform().position().x, 5.02f, 1e-5f);
    EXPECT_EQ(body->velocity(), Vector3(1, 0, 0));
    EXPECT_THAT(TakeContacts(), IsEmpty());
}

TEST_F(PhysicsWorldTest, OverlappingBodiesArePushedApartAtNoMoreThanTenUnitsPerSecond) {
    // Ten units per second over one step is 0.2, plus a little slack for rounding.
    constexpr float kMostPerStep = 10.0f * 0.02f + 1e-3f;
    Box("block", {0, 0, 0}, {4, 4, 4});     // top at y = 2
    // The way up is 1.5 and the nearest side is 2.5 away, so the shortest way out is through the
    // top. At 0.2 a step that takes at least eight steps. Without gravity, the rise comes from the
    // separation alone.
    Object* sunk = Box("sunk", {0, 1, 0});  // 1.5 deep in the block
    Floating(sunk);
    Object* left = Box("left", {20, 0, 0});
    Object* right = Box("right", {20.2f, 0, 0});  // 0.8 deep in each other
    Floating(left);
    Floating(right);

    float lastY = sunk->transform().position().y;
    float lastGap = 0.2f;
    for (int step = 0; step < 40; ++step) {
        Steps(1);
        const float y = sunk->transform().position().y;
        // The limit is on the gap between the two, not on each body, although both are free to
        // move.
        const float gap = right->transform().position().x - left->transform().position().x;
        EXPECT_LE(y - lastY, kMostPerStep) << "step " << step;
        EXPECT_LE(gap - lastGap, kMostPerStep) << "step " << step;
        lastY = y;
        lastGap = gap;
    }
    EXPECT_GT(lastY, 2.45f);  // out on top of the block
    EXPECT_GT(lastGap, 0.95f);
}

TEST_F(PhysicsWorldTest, RaycastFindsTheClosestColliderWithinItsMaskAndDistance) {
    // Near faces lie half a unit before the centres, at z = 1.5, 4.5 and 9.5 for the three boxes.
    Object* trigger = Box("trigger", {0, 0, 2});
    trigger->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Object* near = Box("near", {0, 0, 5});
    near->SetLayer(3);
    Box("far", {0, 0, 10});
    const Ray ray({0, 0, 0}, {0, 0, 1});

    RaycastHit hit;
    ASSERT_TRUE(world().Raycast(ray, 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider->name(), "trigger");
    EXPECT_NEAR(hit.distance, 1.5f, 1e-4f);

    // The last argument leaves triggers out, so the cast goes on to the solid box behind.
    ASSERT_TRUE(world().Raycast(ray, 100, kAllLayers, hit, false));
    EXPECT_EQ(hit.collider->name(), "near");
    EXPECT_NEAR(hit.distance, 4.5f, 1e-4f);
    EXPECT_TRUE(math::Approximately(hit.point, {0, 0, 4.5f}, 1e-4f));
    EXPECT_TRUE(math::Approximately(hit.normal, {0, 0, -1}, 1e-4f));

    // Clearing bit 3 hides the layer that the near box was put on.
    ASSERT_TRUE(world().Raycast(ray, 100, kAllLayers & ~(1u << 3), hit, false));
    EXPECT_EQ(hit.collider->name(), "far");
    // The near face is at 4.5, just past the allowed distance of 4.
    EXPECT_FALSE(world().Raycast(ray, 4, kAllLayers, hit, false));
    EXPECT_TRUE(Physics::Raycast(ray, hit));  // the current engine's world, unbounded
}

TEST_F(PhysicsWorldTest, RaycastSeesMovesAndPartsWithoutWaitingForAStep) {
    Object* cart = Object::Create("cart");
    Floating(cart);
    Object* front = Box("front", {0, 0, 0});
    front->transform().SetParent(&cart->transform());
    Object* back = Box("back", {0, 0, 3});
    back->transform().SetParent(&cart->transform());
    Object* post = Box("post", {0, 0, 0});
    // The parts were parented before this move, so they must follow the cart although no step runs
    // anywhere in this test.
    cart->transform().SetPosition({5, 0, 0});
    post->transform().SetPosition({-5, 0, 0});

    RaycastHit hit;
    ASSERT_TRUE(world().Raycast(Ray({5, 0, 10}, {0, 0, -1}), 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider, back->GetComponent<Collider>());
    EXPECT_NEAR(hit.distance, 6.5f, 1e-4f);
    ASSERT_TRUE(world().Raycast(Ray({-5, 10, 0}, {0, -1, 0}), 100, kAllLayers, hit));
    EXPECT_EQ(hit.collider->name(), "post");
    // The front and post boxes were created at the origin, so a hit here would mean a stale
    // position.
    EXPECT_FALSE(world().Raycast(Ray({0, 10, 0}, {0, -1, 0}), 100, kAllLayers, hit));
}

TEST_F(PhysicsWorldTest, CollidersOnIgnoredLayersPassThroughEachOther) {
    Object* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    floor->SetLayer(8);
    Record(floor);
    Object* ball = Ball("ball", {0, 1, 0});
    ball->SetLayer(9);
    ball->AddComponent<Rigidbody>();
    Record(ball);
    Physics::IgnoreLayerCollision(8, 9);
    // Asked with the layers swapped, because the setting holds for the pair in either order. A
    // layer paired with itself is not affected.
    EXPECT_TRUE(Physics::GetIgnoreLayerCollision(9, 8));
    EXPECT_FALSE(Physics::GetIgnoreLayerCollision(8, 8));

    Frames(60);
    // Below the underside of the floor, which is at y = -1, so the ball has gone right through.
    EXPECT_LT(ball->transform().position().y, -1.0f);
    EXPECT_THAT(TakeContacts(), IsEmpty());
}

TEST_F(PhysicsWorldTest, BodiesSetToIgnoreEachOtherPassThroughUntilOneLeaves) {
    Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Object* crate = Box("crate", {0, 0.5f, 0});
    Rigidbody* crateBody = crate->AddComponent<Rigidbody>();
    Record(crate);
    Object* ball = Ball("ball", {0, 3, 0}, 0.25f);
    Rigidbody* ballBody = ball->AddComponent<Rigidbody>();
    Object* sensor = Ball("sensor", {0, 0, 0}, 0.3f);  // a trigger riding on the ball
    sensor->GetComponent<Collider>()->SetIsTrigger(true);
    // With false the local position is kept, which puts the sensor at the ball's centre. Its
    // radius of 0.3 is larger than the ball's 0.25, so it would be the first to report the crate
    // if ignoring covered only the solid collider.
    sensor->transform().SetParent(&ball->transform(), false);
    Record(ball);
    Frames(1);
    world().IgnoreCollision(*ballBody, *crateBody);
    EXPECT_TRUE(world().GetIgnoreCollision(*crateBody, *ballBody));
    // The crate starts out touching the floor, and an entry for that would contain the word the
    // check below looks for.
    TakeContacts();

    Frames(90);  // through the crate onto the floor
    EXPECT_NEAR(ball->transform().position().y, 0.25f, 0.05f);
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.05f);
    EXPECT_THAT(TakeContacts(), Not(Contains(HasSubstr("crate"))));

    world().IgnoreCollision(*ballBody, *crateBody, false);  // overlapping again: they push apart
    Frames(60);
    EXPECT_THAT(TakeContacts(), Contains(HasSubstr("crate")));

    // Ignoring a pair lasts while both bodies stay in the world: disabling one drops the setting,
    // and enabling it again does not bring it back.
    world().IgnoreCollision(*ballBody, *crateBody);
    crateBody->SetEnabled(false);
    crateBody->SetEnabled(true);
    EXPECT_FALSE(world().GetIgnoreCollision(*crateBody, *ballBody));
}

}  // namespace
}  // namespace rollover::testing

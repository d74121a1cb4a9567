// Rigid bodies: forces and their modes, freezes, explosions, kinematic bodies.

#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"

namespace rollover::testing {
namespace {

// Checks how a body's velocity and position answer to forces, constraints, explosions and
// kinematic moves. Forces are collected when added and applied at the next fixed step, so the
// tests add them, run an exact number of steps and compare with values worked out by hand. Several
// bodies are often tested side by side in one world, spaced so that they do not meet. Expected
// values rely on a step of 0.02 and on a mass of 1 where none is set.
class RigidbodyTest : public PhysicsFixture {};

using C = RigidbodyConstraints;

TEST_F(RigidbodyTest, EachForceModeChangesVelocityOnceAtTheNextStep) {
    struct Case {
        ForceMode mode;
        float expected;  // velocity along z after one step, for 10 units on a body of mass 2
    };
    // Force is divided by the mass and multiplied by the step, 0.1; Acceleration skips the mass,
    // 0.2; Impulse skips the step, 5; VelocityChange skips both, 10.
    const Case cases[] = {
        {ForceMode::Force, 10.0f / 2 * 0.02f},
        {ForceMode::Acceleration, 10.0f * 0.02f},
        {ForceMode::Impulse, 10.0f / 2},
        {ForceMode::VelocityChange, 10.0f},
    };
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(cases); ++i) {
        Rigidbody* body = Floating(Ball("ball" + std::to_string(i), {10.0f * static_cast<float>(i), 0, 0}));
        body->SetMass(2);
        bodies.push_back(body);
    }
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) bodies[i]->AddForce({0, 0, 10}, cases[i].mode);
    Frames(1);  // a frame that runs no fixed step: nothing is applied yet
    for (Rigidbody* body : bodies) EXPECT_EQ(body->velocity(), math::kZero);
    Steps(1);
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(static_cast<int>(cases[i].mode));
        EXPECT_NEAR(bodies[i]->velocity().z, cases[i].expected, 1e-5f);
    }
    // No new force is added, so unchanged velocities show that each one was used up in a single
    // step and that nothing slows the bodies.
    Steps(3);
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_NEAR(bodies[i]->velocity().z, cases[i].expected, 1e-5f);
}

// Pushes its body once, from FixedUpdate.
class Thruster : public Component {
public:
    void FixedUpdate() override {
        // The flag limits the push to one step, so the result is 50 * 0.02 = 1 however many fixed
        // steps run.
        if (!fired) GetComponent<Rigidbody>()->AddForce({50, 0, 0});
        fired = true;
    }
    bool fired = false;
};

TEST_F(RigidbodyTest, AForceAddedInFixedUpdateAppliesAtThatStep) {
    Object* ball = Ball("ball", {0, 0, 0});
    Floating(ball);
    ball->AddComponent<Thruster>();
    Frames(1);  // Start, then the first fixed step
    EXPECT_NEAR(ball->GetComponent<Rigidbody>()->velocity().x, 50 * 0.02f, 1e-5f);
}

TEST_F(RigidbodyTest, FrozenPositionAxesHoldAgainstForcesGravityAndVelocityWrites) {
    const C freezes[] = {C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ};
    std::vector<Rigidbody*> bodies;
    for (int axis = 0; axis < 3; ++axis) {
        // Added directly rather than through Floating, because gravity is one of the things the
        // frozen y axis has to withstand.
        Rigidbody* body = Ball("ball" + std::to_string(axis), {20.0f * static_cast<float>(axis), 0, 0})
                              ->AddComponent<Rigidbody>();
        body->SetConstraints(freezes[axis]);
        bodies.push_back(body);
    }
    Steps(1);
    std::vector<Vector3> start;
    for (Rigidbody* body : bodies) {
        // Recorded after a first step, so the free bodies have already begun to fall and their
        // later travel is measured from here.
        start.push_back(body->position());
        body->AddForce({30, 30, 30});
        body->AddForce({2, 2, 2}, ForceMode::Impulse);
        // Written after the forces were added, and these must still count. On a free y axis the
        // start is 2 + 2 + 0.6 = 4.6, which gives about 1.84 up against 0.82 lost to gravity over
        // 20 steps. The written 2 alone would give 0.8 up and end almost where it began.
        body->SetVelocity({1, 2, 3});
    }
    // Read before any step: the frozen component is dropped by the write itself, not later by the
    // simulation.
    for (int axis = 0; axis < 3; ++axis) EXPECT_EQ(bodies[static_cast<size_t>(axis)]->velocity()[axis], 0.0f);
    Steps(20);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        const Rigidbody& body = *bodies[static_cast<size_t>(axis)];
        for (int other = 0; other < 3; ++other) {
            if (other == axis) {
                EXPECT_EQ(body.position()[other], start[static_cast<size_t>(axis)][other]);
                EXPECT_EQ(body.velocity()[other], 0.0f);
            } else {
                EXPECT_GT(std::abs(body.position()[other] - start[static_cast<size_t>(axis)][other]), 0.1f);
            }
        }
    }
}

TEST_F(RigidbodyTest, FrozenRotationAxesHoldAgainstAngularVelocityWrites) {
    const C freezes[] = {C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ};
    std::vector<Rigidbody*> bodies;
    for (int axis = 0; axis < 3; ++axis) {
        Rigidbody* body =
            Floating(Box("box" + std::to_string(axis), {20.0f * static_cast<float>(axis), 0, 0}, {1, 2, 3}));
        body->SetConstraints(freezes[axis]);
        body->SetAngularVelocity({1, 1, 1});
        bodies.push_back(body);
    }
    Rigidbody* locked = Floating(Box("locked", {0, 20, 0}, {1, 2, 3}));
    locked->SetConstraints(C::FreezeRotation);
    locked->SetAngularVelocity({1, 2, 3});
    // An impulse of 5 on mass 1 gives a speed of 5, and 30 steps take 0.6 seconds, so the box
    // should climb from 20 to about 23.
    locked->AddForce({0, 5, 0}, ForceMode::Impulse);

    Steps(30);
    for (int axis = 0; axis < 3; ++axis) {
        SCOPED_TRACE(axis);
        const Vector3 w = bodies[static_cast<size_t>(axis)]->angularVelocity();
        for (int other = 0; other < 3; ++other) EXPECT_NEAR(w[other], other == axis ? 0.0f : 1.0f, 1e-5f);
    }
    EXPECT_EQ(locked->angularVelocity(), math::kZero);
    EXPECT_TRUE(math::SameRotation(locked->rotation(), math::kIdentity));
    EXPECT_GT(locked->position().y, 22.0f);  // still free to move
}

TEST_F(RigidbodyTest, ExplosionPushesAwayFromTheLoweredCentreByDistanceWithinItsRadius) {
    constexpr float kForce = 100, kRadius = 10, kUpwards = 2, kMass = 4;
    const Vector3 centre{0, 0, 0};
    // The fourth ball is at a distance of 9.9, just inside the radius. The fifth is exactly on it
    // and the sixth beyond it, and both must stay still.
    const Vector3 positions[] = {{4, 0, 0}, {0, 0, -5}, {0, 3, 0}, {-7, 7, 0}, {10, 0, 0}, {14, 0, 0}};
    std::vector<Rigidbody*> bodies;
    for (size_t i = 0; i < std::size(positions); ++i) {
        Rigidbody* body = Floating(Ball("ball" + std::to_string(i), positions[i]));
        body->SetMass(kMass);
        bodies.push_back(body);
    }
    Steps(1);
    for (Rigidbody* body : bodies) body->AddExplosionForce(kForce, centre, kRadius, kUpwards);
    Steps(1);
    for (size_t i = 0; i < std::size(positions); ++i) {
        SCOPED_TRACE(math::ToString(positions[i]));
        // Falloff uses the distance to the true centre, while the direction is taken from a point
        // 2 below it. For the first ball: d = 4, so 100 * 0.6 / 4 * 0.02 = 0.3, along (4, 2, 0)
        // normalized, which is about (0.27, 0.13, 0).
        const float d = glm::length(positions[i] - centre);
        const Vector3 direction = glm::normalize(positions[i] - (centre - Vector3(0, kUpwards, 0)));
        const Vector3 expected =
            d < kRadius ? direction * (kForce * (1 - d / kRadius) / kMass * 0.02f) : math::kZero;
        EXPECT_TRUE(math::Approximately(bodies[i]->velocity(), expected, 1e-5f))
            << math::ToString(bodies[i]->velocity()) << " vs " << math::ToString(expected);
    }
    EXPECT_GT(bodies[0]->velocity().y, 0.0f);  // thrown upwards as well as away
}

TEST_F(RigidbodyTest, SwitchingKinematicOffLetsAHeldPieceFall) {
    Object* piece = Box("piece", {1, 5, 2});
    auto* body = piece->AddComponent<Rigidbody>();
    // Set before the first step, so gravity has no chance to act; the position is compared
    // exactly.
    body->SetIsKinematic(true);
    Frames(30);
    EXPECT_EQ(piece->transform().position(), Vector3(1, 5, 2));
    EXPECT_EQ(body->velocity(), math::kZero);

    // The body must start to fall by itself, with no force or move to set it going.
    body->SetIsKinematic(false);
    Frames(30);
    EXPECT_LT(piece->transform().position().y, 4.0f);
    EXPECT_LT(body->velocity().y, -3.0f);
    EXPECT_FLOAT_EQ(piece->transform().position().x, 1);
    EXPECT_FLOAT_EQ(piece->transform().position().z, 2);
}

TEST_F(RigidbodyTest, AKinematicBodyMovedWithMovePositionPushesWhereATeleportDoesNot) {
    Object* pusher = Box("pusher", {0, 0, 0});
    auto* pushing = pusher->AddComponent<Rigidbody>();
    pushing->SetIsKinematic(true);
    // The ball's near side is at x = 0.7 and the pusher's face at 0.5, so contact comes after
    // about two moves of 0.1.
    Object* ball = Ball("ball", {1.2f, 0, 0});
    auto* pushed = Floating(ball);
    Steps(1);
    for (int i = 1; i <= 10; ++i) {
        // The move is carried out during the next step and gives the body a velocity to match: 0.1
        // / 0.02 = 5, which is passed on to the ball.
        pushing->MovePosition({0.1f * static_cast<float>(i), 0, 0});
        Steps(1);
    }
    EXPECT_NEAR(pusher->transform().position().x, 1.0f, 1e-5f);
    EXPECT_NEAR(pushing->velocity().x, 5.0f, 1e-3f);
    EXPECT_GT(pushed->velocity().x, 4.0f);

    // The same distance of 0.1 as one of the moves above, so only the way of moving differs.
    pusher->transform().SetPosition({1.1f, 0, 0});  // a teleport carries no velocity
    Steps(1);
    EXPECT_EQ(pushing->velocity(), math::kZero);
}

}  // namespace
}  // namespace rollover::testing

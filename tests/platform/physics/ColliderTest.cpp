// Colliders: their world bounds, which body they belong to, and static colliders that follow their
// transforms.

#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"

namespace rollover::testing {
namespace {

// Checks that a collider's world shape, owning body and contacts keep up with the transforms,
// flags and bodies around it. The tests build small scenes with the fixture's helpers, change them
// through setters, run time with Steps or Frames, then read back positions, bodies or ray hits.
// The bounds test runs no time at all and reads its result straight after the setters. Where
// several cases share one world, they are spaced apart or cleaned up so that they do not touch.
class ColliderTest : public PhysicsFixture {};

TEST_F(ColliderTest, BoundsCoverTheShapeWithAbsoluteScaleAndRotation) {
    struct Case {
        const char* name;
        Collider* (*make)(Object&);
        Vector3 scale;
        Vector3 euler;
        Vector3 center;
        // Half sizes along the world axes, so a unit box has 0.5 here before scaling.
        Vector3 extents;
    };
    const float r2 = std::sqrt(2.0f);
    // The mirrored box has its local centre x of 1 multiplied by -1, which moves the world centre
    // from 10 to 9, while its extents stay positive. The turned box has half size 1 after scaling,
    // and at 45 degrees both x and z reach cos 45 + sin 45 = sqrt(2). The sphere takes the largest
    // absolute scale: 0.5 * 3 = 1.5.
    const Case cases[] = {
        {"box, mirrored, off centre",
         [](Object& o) -> Collider* {
             auto* c = o.AddComponent<BoxCollider>();
             c->SetSize({2, 4, 6});
             c->SetCenter({1, 0, 0});
             return c;
         },
         {-1, 1, 1},
         {0, 0, 0},
         {9, 0, 0},
         {1, 2, 3}},
        {"box turned 45 degrees",
         [](Object& o) -> Collider* { return o.AddComponent<BoxCollider>(); },
         {2, 2, 2},
         {0, 45, 0},
         {10, 0, 0},
         {r2, 1, r2}},
        {"sphere takes the largest scale",
         [](Object& o) -> Collider* { return o.AddComponent<SphereCollider>(); },
         {1, -3, 2},
         {0, 0, 0},
         {10, 0, 0},
         {1.5f, 1.5f, 1.5f}},
        {"capsule along x, stood up",
         [](Object& o) -> Collider* {
             // Direction 0 lays the capsule along local x; the 90 degree turn about z then points
             // that axis up, so the half height of 1.5 shows in y.
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetHeight(3);
             c->SetDirection(0);
             return c;
         },
         {1, 1, 1},
         {0, 0, 90},
         {10, 0, 0},
         {0.5f, 1.5f, 0.5f}},
        {"capsule shorter than its caps is a ball",
         [](Object& o) -> Collider* {
             // Half of 0.5 is less than the cap radius of 0.5, so the radius sets the extent on
             // every axis.
             auto* c = o.AddComponent<CapsuleCollider>();
             c->SetHeight(0.5f);
             return c;
         },
         {1, 1, 1},
         {0, 0, 0},
         {10, 0, 0},
         {0.5f, 0.5f, 0.5f}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Object* o = Object::Create(c.name);
        o->transform().SetPosition({10, 0, 0});
        o->transform().SetLocalScale(c.scale);
        o->transform().SetEulerAngles(c.euler);
        const Bounds b = c.make(*o)->bounds();
        EXPECT_TRUE(math::Approximately(b.center(), c.center, 1e-4f)) << math::ToString(b.center());
        EXPECT_TRUE(math::Approximately(b.extents(), c.extents, 1e-4f)) << math::ToString(b.extents());
    }
}

TEST_F(ColliderTest, AColliderBelongsToTheNearestActiveEnabledBodyAbove) {
    Object* outer = Object::Create("outer");
    auto* outerBody = Floating(outer);
    Object* inner = Object::Create("inner");
    inner->transform().SetParent(&outer->transform());
    auto* innerBody = Floating(inner);
    // Placed in the world first and parented afterwards; SetParent keeps the world position by
    // default, so the leaf stays at the origin.
    Object* leaf = Box("leaf", {0, 0, 0});
    leaf->transform().SetParent(&inner->transform());
    Collider* collider = leaf->GetComponent<Collider>();
    Object* loose = Box("loose", {0, -10, 0});

    EXPECT_EQ(collider->attachedRigidbody(), innerBody);
    // Disabling the nearer body makes the search go on to the next one up, without any change to
    // the hierarchy.
    innerBody->SetEnabled(false);
    EXPECT_EQ(collider->attachedRigidbody(), outerBody);
    EXPECT_EQ(loose->GetComponent<Collider>()->attachedRigidbody(), nullptr);

    // The simulation agrees: the leaf now rides on the outer body.
    outerBody->SetVelocity({0, 0, 5});
    Steps(10);
    EXPECT_NEAR(leaf->transform().position().z, 1.0f, 1e-4f);

    // Taken out from under the body, it is static where it was left.
    leaf->transform().SetParent(nullptr);
    // The outer body goes on for another ten steps of 5 * 0.02 = 0.1 and reaches z = 2, while the
    // leaf must stay behind at z = 1.
    Steps(10);
    EXPECT_NEAR(outer->transform().position().z, 2.0f, 1e-4f);
    RaycastHit hit;
    // The ray ends at y = -5, well above the loose box at y = -10, so only the leaf can be hit.
    ASSERT_TRUE(world().Raycast(Ray({0, 5, 1}, {0, -1, 0}), 10, kAllLayers, hit));
    EXPECT_EQ(hit.collider, collider);
    EXPECT_EQ(collider->attachedRigidbody(), nullptr);
}

TEST_F(ColliderTest, APartOfABodyTakesTheScaleAboveTheBodyWhileTheBodyIsMovedByCode) {
    Object* holder = Object::Create("holder");
    Object* ball = Ball("ball", {0, 0, 0});
    ball->transform().SetParent(&holder->transform());
    Floating(ball);
    RaycastHit hit;
    // Moving the ball before every step keeps the body in its moved-by-code state, which is the
    // case under test, rather than moving it once and letting it settle.
    for (int i = 1; i <= 3; ++i) {
        ball->transform().SetPosition({static_cast<float>(i), 0, 0});
        Steps(1);
    }
    ASSERT_TRUE(world().Raycast(Ray({3, 5, 0}, {0, -1, 0}), 10, kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-3f);

    // Scaled from above while it keeps being moved: the sphere grows with it.
    holder->transform().SetLocalScale({2, 2, 2});
    // Set after the scale because scaling the holder also carries its child outwards, from x = 3
    // to x = 6. This world position puts the ball back under the ray, whose hit then shows the
    // doubled radius: 0.5 * 2 = 1.
    ball->transform().SetPosition({4, 0, 0});
    Steps(1);
    ASSERT_TRUE(world().Raycast(Ray({4, 5, 0}, {0, -1, 0}), 10, kAllLayers, hit));
    EXPECT_NEAR(hit.point.y, 1.0f, 1e-3f);
}

TEST_F(ColliderTest, StaticCollidersFollowTheirTransformsWithScaleTakenAsAbsolute) {
    Object* floor = Box("floor", {0, -0.5f, 0}, {5, 1, 5});
    floor->transform().SetLocalScale({-2, 1, 2});  // mirrored: still a 10 x 1 x 10 slab
    // At x = 4 the ball is over the scaled slab, which reaches 5, but beyond the unscaled one,
    // which reaches 2.5. It would miss the floor if the scale were ignored.
    Object* ball = Ball("ball", {4, 2, 0});
    auto* body = ball->AddComponent<Rigidbody>();
    Frames(300);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);
    EXPECT_TRUE(body->IsSleeping());

    // The slab's top drops to y = -5, so the ball must wake, fall and settle with its centre at
    // -4.5.
    floor->transform().SetPosition({0, -5.5f, 0});  // wakes what rested on it
    Frames(120);
    EXPECT_NEAR(ball->transform().position().y, -4.5f, 0.02f);
}

TEST_F(ColliderTest, BodiesAtRestWakeWhenWhatHeldThemGoes) {
    struct Case {
        const char* name;
        void (*remove)(Object& floor);
    };
    const Case cases[] = {
        {"collider disabled", [](Object& f) { f.GetComponent<Collider>()->SetEnabled(false); }},
        {"object deactivated", [](Object& f) { f.SetActive(false); }},
        {"object destroyed", [](Object& f) { Object::Destroy(&f); }},
        {"made a trigger", [](Object& f) { f.GetComponent<Collider>()->SetIsTrigger(true); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const float x = 20.0f * static_cast<float>(i);
        Object* floor = Box("floor", {x, -0.5f, 0}, {4, 1, 4});
        Object* ball = Ball("ball", {x, 0.5f, 0});
        auto* body = ball->AddComponent<Rigidbody>();
        Frames(300);
        // The ball has to be asleep first, or its fall would say nothing about waking.
        ASSERT_TRUE(body->IsSleeping());
        cases[i].remove(*floor);
        Frames(30);
        EXPECT_LT(ball->transform().position().y, 0.0f);
        // The next case reuses the names, and the extra frame lets the destruction finish before
        // it starts.
        Object::Destroy(ball);
        Frames(1);
    }
}

TEST_F(ColliderTest, ChangesToAColliderTakeEffectAtTheNextStep) {
    Object* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Object* ball = Ball("ball", {0, 0.5f, 0});
    ball->AddComponent<Rigidbody>();
    Frames(30);
    EXPECT_NEAR(ball->transform().position().y, 0.5f, 0.02f);

    // The ball's centre is at 0.5, so the new radius sinks it 0.5 into the floor, and the contact
    // has to lift it to y = 1.
    ball->GetComponent<SphereCollider>()->SetRadius(1);
    Frames(60);
    EXPECT_NEAR(ball->transform().position().y, 1.0f, 0.02f);

    floor->GetComponent<BoxCollider>()->SetIsTrigger(true);
    Frames(30);
    EXPECT_LT(ball->transform().position().y, 0.0f);  // through the floor, from a rest at y = 1
}

}  // namespace
}  // namespace rollover::testing

// Trigger and collision enter events: who is told, how often, and what happens when callbacks
// change the scene.

#include <gmock/gmock.h>

#include "PhysicsTestSupport.h"

namespace rollover::testing {
namespace {

using ::testing::IsEmpty;
using ::testing::UnorderedElementsAre;

// Checks which objects hear about a contact, how many times, and what the callbacks are given.
// Recorders added through Record write into one shared log, and TakeContacts returns that log and
// empties it, so each check sees just the events since the previous one. Objects are usually
// placed apart, moved into contact by velocity or by code, and stepped. The order of entries
// within a step is left open, which is why the logs are compared without regard to order.
class ContactEventsTest : public PhysicsFixture {
protected:
    Object* Trigger(const std::string& name, const Vector3& position) {
        Object* o = Box(name, position);
        // The switch to a trigger comes before any step, so the box does not act as a solid
        // obstacle first.
        o->GetComponent<BoxCollider>()->SetIsTrigger(true);
        Record(o);
        return o;
    }
};

TEST_F(ContactEventsTest, TriggerEnterReachesBothObjectsOncePerEntry) {
    Trigger("gate", {0, 0, 0});
    Object* ball = Ball("ball", {-3, 0, 0});
    auto* body = Floating(ball);
    Record(ball);
    // A separate log, so that a call to the disabled recorder could not be mistaken for one from
    // the ball's working recorder.
    auto muted = std::make_shared<ContactLog>();
    ball->AddComponent<ContactRecorder>(muted)->SetEnabled(false);

    // Sixty steps of 5 * 0.02 = 0.1 carry the ball from x = -3 to x = 3. It overlaps the gate
    // while its centre is within 1 of the origin, for many steps, yet one entry is expected.
    body->SetVelocity({5, 0, 0});
    Steps(60);  // in and out the far side
    EXPECT_THAT(TakeContacts(), UnorderedElementsAre("gate.TriggerEnter(ball)", "ball.TriggerEnter(gate)"));
    EXPECT_THAT(*muted, IsEmpty());                   // disabled components are not told
    EXPECT_GT(ball->transform().position().x, 2.0f);  // a trigger does not stop it

    // The ball left the gate on the first pass, so coming back counts as a new entry.
    body->SetVelocity({-5, 0, 0});
    Steps(60);
    EXPECT_THAT(TakeContacts(), UnorderedElementsAre("gate.TriggerEnter(ball)", "ball.TriggerEnter(gate)"));
}

TEST_F(ContactEventsTest, AnEventNeedsARigidBodyOnOneSideKinematicIncluded) {
    enum class Mover { Static, Kinematic, Dynamic };
    struct Case {
        const char* name;
        Mover mover;
        bool moverIsTrigger;
        bool targetIsTrigger;
        bool reported;
    };
    // The target has no body in any case, so the mover alone decides: the static mover leaves the
    // pair without a body and nothing is reported. A kinematic body is enough, even against a
    // static partner.
    const Case cases[] = {
        {"static trigger into static box", Mover::Static, true, false, false},
        {"kinematic box into static trigger", Mover::Kinematic, false, true, true},
        {"kinematic trigger into static box", Mover::Kinematic, true, false, true},
        {"dynamic trigger into static box", Mover::Dynamic, true, false, true},
        {"dynamic trigger into static trigger", Mover::Dynamic, true, true, true},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        const Case& c = cases[i];
        SCOPED_TRACE(c.name);
        // Objects from earlier cases stay in the world, so the cases are kept 100 apart and their
        // names carry the case number.
        const float x = 100.0f * static_cast<float>(i);
        const std::string suffix = std::to_string(i);
        Object* target = Box("target" + suffix, {x, 0, 0});
        target->GetComponent<Collider>()->SetIsTrigger(c.targetIsTrigger);
        Record(target);
        // Starts 5 above the target, clear of it, so the overlap begins only after the body and
        // flags are in place.
        Object* mover = Box("mover" + suffix, {x, 5, 0});
        mover->GetComponent<Collider>()->SetIsTrigger(c.moverIsTrigger);
        Record(mover);
        if (c.mover != Mover::Static) {
            auto* body = Floating(mover);
            body->SetIsKinematic(c.mover == Mover::Kinematic);
        }
        Steps(1);
        // Two unit boxes with centres 0.5 apart overlap by half a unit.
        mover->transform().SetPosition({x, 0.5f, 0});
        Steps(2);
        const std::string verb =
            c.moverIsTrigger || c.targetIsTrigger ? ".TriggerEnter(" : ".CollisionEnter(";
        if (c.reported) {
            EXPECT_THAT(TakeContacts(),
                        UnorderedElementsAre("target" + suffix + verb + "mover" + suffix + ")",
                                             "mover" + suffix + verb + "target" + suffix + ")"));
        } else {
            EXPECT_THAT(TakeContacts(), IsEmpty());
        }
    }
}

TEST_F(ContactEventsTest, DisabledCollidersAndInactiveObjectsTakeNoPartUntilBackInPlay) {
    struct Case {
        const char* name;
        // Takes one of the pair out of play when out is true and puts it back when it is false.
        void (*leave)(Object& mover, Object& gate, bool out);
    };
    const Case cases[] = {
        {"mover's collider disabled",
         [](Object& m, Object&, bool out) { m.GetComponent<Collider>()->SetEnabled(!out); }},
        {"gate's collider disabled",
         [](Object&, Object& g, bool out) { g.GetComponent<Collider>()->SetEnabled(!out); }},
        {"mover inactive", [](Object& m, Object&, bool out) { m.SetActive(!out); }},
        {"gate inactive", [](Object&, Object& g, bool out) { g.SetActive(!out); }},
    };
    for (size_t i = 0; i < std::size(cases); ++i) {
        SCOPED_TRACE(cases[i].name);
        const float x = 100.0f * static_cast<float>(i);
        Object* gate = Trigger("gate", {x, 0, 0});
        Object* mover = Ball("mover", {x, 5, 0});
        Floating(mover);
        Record(mover);
        Steps(1);
        // Out of play before the move, so the overlap that follows must go unreported for as long
        // as this lasts.
        cases[i].leave(*mover, *gate, true);
        mover->transform().SetPosition({x, 0, 0});
        Steps(5);
        EXPECT_THAT(TakeContacts(), IsEmpty());

        cases[i].leave(*mover, *gate, false);  // back in play while overlapping: an entry
        Steps(2);
        EXPECT_THAT(TakeContacts(),
                    UnorderedElementsAre("gate.TriggerEnter(mover)", "mover.TriggerEnter(gate)"));
        // Both names are used again by the next case, so the pair is destroyed and a frame is run
        // to finish the removal.
        Object::Destroy(gate);
        Object::Destroy(mover);
        Frames(1);
    }
}

TEST_F(ContactEventsTest, CollisionEnterTellsEachSideAboutTheOther) {
    Object* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    ContactRecorder* floorLog = Record(floor);
    Object* ball = Ball("ball", {0, 1.5f, 0});
    auto* body = ball->AddComponent<Rigidbody>();
    ContactRecorder* ballLog = Record(ball);

    Frames(120);  // falls one unit, bounces a little and rests: one entry
    EXPECT_THAT(TakeContacts(),
                UnorderedElementsAre("floor.CollisionEnter(ball)", "ball.CollisionEnter(floor)"));

    // The speed after falling one unit, from a centre at 1.5 to one at 0.5: sqrt(2 * 9.81 * 1) is
    // about 4.43. The 0.3 tolerance leaves room for stepping.
    const float impact = std::sqrt(2 * 9.81f * 1.0f);
    // The recorder keeps its latest collision, and the log check above has shown there was just
    // one, so this is the first impact and not a later bounce.
    const Collision& seenByBall = ballLog->last;
    EXPECT_EQ(seenByBall.collider, floor->GetComponent<Collider>());
    // Describes the other side, and the floor has no body.
    EXPECT_EQ(seenByBall.rigidbody, nullptr);
    // The other side's velocity minus the receiver's own: 0 - (-4.43) is positive for the ball,
    // and the floor sees the same value negated. The contact normal likewise points towards the
    // receiver, up for the ball and down for the floor.
    EXPECT_NEAR(seenByBall.relativeVelocity.y, impact, 0.3f);
    ASSERT_FALSE(seenByBall.contacts.empty());
    EXPECT_TRUE(math::Approximately(seenByBall.contacts[0].normal, {0, 1, 0}, 1e-3f));
    EXPECT_NEAR(seenByBall.contacts[0].point.y, 0.0f, 0.1f);
    EXPECT_LT(seenByBall.contacts[0].separation, 0.01f);  // touching, or about to
    EXPECT_EQ(seenByBall.contacts[0].thisCollider, ball->GetComponent<Collider>());

    const Collision& seenByFloor = floorLog->last;
    EXPECT_EQ(seenByFloor.collider, ball->GetComponent<Collider>());
    EXPECT_EQ(seenByFloor.rigidbody, body);
    EXPECT_EQ(&seenByFloor.object(), ball);
    EXPECT_NEAR(seenByFloor.relativeVelocity.y, -impact, 0.3f);
    ASSERT_FALSE(seenByFloor.contacts.empty());
    EXPECT_TRUE(math::Approximately(seenByFloor.contacts[0].normal, {0, -1, 0}, 1e-3f));
}

TEST_F(ContactEventsTest, AChildColliderReportsToItsObjectAndToTheBodyObject) {
    Trigger("gate", {3, 0, 0});
    Object* cart = Object::Create("cart");
    auto* body = Floating(cart);
    Record(cart);
    Object* bumper = Box("bumper", {1, 0, 0});
    bumper->transform().SetParent(&cart->transform());
    Record(bumper);
    // Has no recorder, but its body object does: if the seat touched the gate, the cart would log
    // a second entry.
    Object* seat = Ball("seat", {-1, 0, 0});
    seat->transform().SetParent(&cart->transform());
    EXPECT_EQ(bumper->GetComponent<Collider>()->attachedRigidbody(), body);

    body->SetVelocity({5, 0, 0});
    // The bumper's front starts at x = 1.5 and the gate's near face is at 2.5, so it needs ten
    // steps of 0.1. After twelve, the seat's front is only at 0.7.
    Steps(12);  // the bumper reaches the gate, the seat does not
    EXPECT_THAT(TakeContacts(), UnorderedElementsAre("gate.TriggerEnter(bumper)", "bumper.TriggerEnter(gate)",
                                                     "cart.TriggerEnter(gate)"));
    EXPECT_NEAR(bumper->transform().position().x, 1 + 12 * 0.1f, 1e-4f);  // parts ride on the body
}

// Destroys its own object at its first contact.
class SelfDestruct : public Component {
public:
    void OnTriggerEnter(Collider&) override { Object::Destroy(&object()); }
    void OnCollisionEnter(Collision&) override { Object::Destroy(&object()); }
};

TEST_F(ContactEventsTest, AnObjectDestroyedByAnEventGetsNoLaterEventsAndLeavesSafely) {
    Trigger("first", {0, 0, 0});
    Trigger("second", {0, 0, 0});
    Object* ball = Ball("ball", {0, 5, 0});
    Floating(ball);
    Record(ball);
    ball->AddComponent<SelfDestruct>();
    // Sits third on the ball, behind the first recorder and SelfDestruct, so it stands for the
    // components that must no longer be told.
    ContactRecorder* late = Record(ball);     // after SelfDestruct on the same object
    Object* rock = Ball("rock", {10, 1, 0});  // resting on the floor when both go
    rock->AddComponent<Rigidbody>();
    Object* floor = Box("floor", {10, -0.5f, 0}, {4, 1, 4});
    Steps(1);

    ball->transform().SetPosition({0, 0, 0});  // into both triggers at once
    auto lateCalls = std::make_shared<ContactLog>();
    // Swapped before the contact happens, so this recorder's calls are kept apart from those of
    // the first one.
    late->calls = lateCalls;
    // A raw pointer could not be tested after the object is gone; the reference turns false
    // instead.
    const Ref<Object> ballRef = ball;
    Steps(1);
    // Only the event delivered first reaches the ball, and only its components before SelfDestruct.
    const std::vector<std::string> got = TakeContacts();
    ASSERT_EQ(got.size(), 2u);
    // Either trigger may be delivered first, so the test finds out which one it was and then
    // demands that both entries name that one.
    const std::string gate =
        got[0] == "ball.TriggerEnter(first)" || got[1] == "ball.TriggerEnter(first)" ? "first" : "second";
    EXPECT_THAT(got, UnorderedElementsAre(gate + ".TriggerEnter(ball)", "ball.TriggerEnter(" + gate + ")"));
    EXPECT_THAT(*lateCalls, IsEmpty());
    EXPECT_FALSE(ballRef);  // gone at the end of that frame

    // Long enough for the rock to fall half a unit and settle, so that it and the floor are
    // destroyed while in contact.
    Steps(60);
    TakeContacts();
    Object::Destroy(rock);
    Object::Destroy(floor);
    Steps(5);
    EXPECT_THAT(TakeContacts(), IsEmpty());
    EXPECT_EQ(engine.FindObjectsOfType<Rigidbody>().size(), 0u);
}

TEST_F(ContactEventsTest, CollisionEnterGoesToTheBodyObjectOfAChildCollider) {
    Object* floor = Box("floor", {0, -0.5f, 0}, {10, 1, 10});
    Record(floor);
    Object* crate = Object::Create("crate");
    crate->transform().SetPosition({0, 2, 0});
    crate->AddComponent<Rigidbody>();
    Record(crate);
    // The crate has no collider of its own. The lid lies exactly on it, so the crate comes to rest
    // at y = 0.5, half the lid's height.
    Object* lid = Box("lid", {0, 2, 0});
    lid->transform().SetParent(&crate->transform());
    Record(lid);
    Frames(90);
    EXPECT_THAT(TakeContacts(), UnorderedElementsAre("floor.CollisionEnter(lid)", "lid.CollisionEnter(floor)",
                                                     "crate.CollisionEnter(floor)"));
    EXPECT_NEAR(crate->transform().position().y, 0.5f, 0.02f);
}

}  // namespace
}  // namespace rollover::testing

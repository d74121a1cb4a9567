// The click listener through the real frame loop: presses on its collider or anywhere, drags and
// releases as points on its plane, refused presses, and rays that miss the plane.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/physics/Collider.h"
#include "platform/render/Camera.h"
#include "player/ClickListener.h"
#include "player/PlayerTypes.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Drives a click listener through real frames and checks the world points its delegate receives.
// The fixture hangs a camera above the origin, and Listener() builds a box that carries both the
// listener and a receiver. Drag() projects world points to the screen and injects a press, a move
// and a release there, one frame each. The points that come back can then be compared with the
// ones that went in. Listener() must run before a test uses the receiver, and a later call points
// it at the newest box.
struct Receiver : Component, IClickListener {
    bool accept = true;
    std::vector<Vector3> points;
    int ends = 0;
    bool ClickListenerShouldBeginListening(ClickListener&) override { return accept; }
    void ClickListenerDidReceiveClick(ClickListener&, Vector3 p) override { points.push_back(p); }
    void ClickListenerDidEndListening(ClickListener&) override { ++ends; }
};

class ClickListenerTest : public EngineFixture {
protected:
    ClickListenerTest() {
        RegisterPlayerTypes(Registry());
        // Looking straight down on the origin from above.
        Object* cameraObject = Object::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->transform().SetPosition({0, 10, 0});
        cameraObject->transform().SetEulerAngles({90, 0, 0});
        camera = cameraObject->AddComponent<Camera>();
    }

    // A listener on a 2 x 2 x 2 box standing on the ground, its centre at height 1.
    ClickListener* Listener(ClickListener::ListenType type) {
        Object* box = Object::Create("Box");
        box->transform().SetPosition({0, 1, 0});
        box->AddComponent<BoxCollider>()->SetSize({2, 2, 2});
        ClickListener* listener = box->AddComponent<ClickListener>();
        listener->type = type;
        receiver = box->AddComponent<Receiver>();
        // The receiver has two bases, so the cast picks the interface part that the delegate field
        // expects.
        listener->clickDelegate = static_cast<IClickListener*>(receiver);
        // The new components get their first frame before any pointer input arrives.
        Frames(1);
        return listener;
    }
    Vector2 ScreenOf(Vector3 world) const {
        const Vector3 p = camera->WorldToScreenPoint(world);
        return {p.x, p.y};
    }
    // The release repeats the target of the move, so the last reported point should be that
    // target.
    void Drag(Vector3 from, Vector3 to) {
        engine.input().InjectPointerDown(ScreenOf(from));
        Frames(1);
        engine.input().InjectPointerMove(ScreenOf(to));
        Frames(1);
        engine.input().InjectPointerUp(ScreenOf(to));
        Frames(1);
    }

    Camera* camera = nullptr;
    Receiver* receiver = nullptr;
};

// A point travels from world to screen and back in floats, so it is compared within 0.02.
void ExpectNear(Vector3 a, Vector3 b) {
    EXPECT_NEAR(a.x, b.x, 0.02f);
    EXPECT_NEAR(a.y, b.y, 0.02f);
    EXPECT_NEAR(a.z, b.z, 0.02f);
}

TEST_F(ClickListenerTest, PressesDragsAndReleasesArePointsOnTheListenersPlane) {
    struct Case {
        ClickListener::ListenType type;
        Vector3 pressAt;
        bool reported;
    };
    using T = ClickListener::ListenType;
    // The box spans -1 to 1 in x and z, so (0.5, 1, 0.5) is on it and (4, 1, 4) is not.
    const Case cases[] = {
        {T::MouseEvent, {0.5f, 1, 0.5f}, true},  // on the box
        {T::MouseEvent, {4, 1, 4}, false},       // beside it: the collider was not pressed
        {T::Update, {4, 1, 4}, true},            // polling takes a press anywhere
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.type));
        ClickListener* listener = Listener(c.type);
        // The drag ends at x = -1.5, outside the box: once a press is accepted, points keep coming
        // off the collider.
        Drag(c.pressAt, {-1.5f, 1, 0.25f});
        if (!c.reported) {
            EXPECT_TRUE(receiver->points.empty());
            EXPECT_EQ(receiver->ends, 0);
        } else {
            ASSERT_GE(receiver->points.size(), 2u);
            ExpectNear(receiver->points.front(), c.pressAt);
            ExpectNear(receiver->points.back(), {-1.5f, 1, 0.25f});
            EXPECT_EQ(receiver->ends, 1);
            EXPECT_FALSE(listener->shouldTrack);
        }
        // The old box goes before the next case, so that one listener at a time sees the press.
        Object::Destroy(&listener->object());
        Frames(1);
    }
}

TEST_F(ClickListenerTest, ARefusedPressReportsNoDragAndNoEnd) {
    Listener(ClickListener::ListenType::Update);
    receiver->accept = false;
    // The polling type takes a press anywhere, which leaves the refusal as the sole reason for
    // silence.
    Drag({0, 1, 0}, {1, 1, 1});
    EXPECT_TRUE(receiver->points.empty());
    EXPECT_EQ(receiver->ends, 0);
}

TEST_F(ClickListenerTest, ARayThatCannotMeetThePlaneGivesMinusOnes) {
    ClickListener* listener = Listener(ClickListener::ListenType::Update);
    engine.input().InjectPointerMove(
        {static_cast<float>(camera->pixelWidth()) / 2, static_cast<float>(camera->pixelHeight()) / 2});
    Frames(1);
    ExpectNear(listener->GetWorldMousePosition(), {0, 1, 0});
    struct Case {
        Vector3 position, angles;
    };
    const Case misses[] = {
        {{0, 10, 0}, {-90, 0, 0}},  // looking up, away from the plane
        {{0, 1, -5}, {0, 0, 0}},    // level with the plane, parallel to it
    };
    for (const Case& c : misses) {
        // The pointer stays at the screen centre, so turning the camera alone changes the ray.
        camera->transform().SetPosition(c.position);
        camera->transform().SetEulerAngles(c.angles);
        ExpectNear(listener->GetWorldMousePosition(), {-1, -1, -1});
    }
}

}  // namespace
}  // namespace rollover::testing

// Cameras without drawing: rays through screen points, screen points of world points, Main().

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>

#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Checks a camera's conversions between screen pixels, rays and world points, and the choice of
// the main camera, by arithmetic with no frame drawn. A test that converts points first writes the
// screen size into the engine's Screen state, because the conversions depend on it, then places a
// camera with MakeCamera and compares its answers with known angles and positions. Conversions are
// also run there and back, so an error in one direction shows up as a point that does not return.
class CameraTest : public EngineFixture {
protected:
    Camera* MakeCamera(const Vector3& position, const Vector3& euler) {
        Object* o = Object::Create("Camera");
        o->transform().SetPosition(position);
        o->transform().SetEulerAngles(euler);
        return o->AddComponent<Camera>();
    }
};

TEST_F(CameraTest, TheRayThroughTheScreenCentreIsTheCamerasForward) {
    // The test's pixel (270, 480) is half of this 540 x 960 size; changing one without the other
    // moves the ray off the centre.
    engine.State<Screen>() = Screen{540, 960};
    Camera* camera = MakeCamera({-8, 4.7f, 2.3f}, {20, 110, 0});
    const Ray ray = camera->ScreenPointToRay({270, 480});
    EXPECT_TRUE(math::Approximately(ray.direction, camera->transform().forward(), 1e-5f));
    // It starts on the near plane.
    EXPECT_TRUE(math::Approximately(
        ray.origin, camera->transform().position() + camera->transform().forward() * 0.3f, 1e-5f));
}

TEST_F(CameraTest, ScreenPointsAndRaysAgreeWithTheOriginAtTheBottomLeft) {
    engine.State<Screen>() = Screen{540, 960};
    Camera* camera = MakeCamera({0, 0, 0}, {0, 0, 0});
    // Up and to the left of the camera shows near the top left of the screen.
    const Vector3 upLeft = camera->WorldToScreenPoint({-1, 1, 5});
    EXPECT_LT(upLeft.x, 270);
    EXPECT_GT(upLeft.y, 480);
    // The z of a screen point is the depth along the camera's forward: from the origin, unrotated,
    // a point at z 5 reads 5.
    EXPECT_FLOAT_EQ(upLeft.z, 5);

    // Two opposite corners and two lopsided points, so that a swapped or flipped axis cannot
    // cancel out as it would at the centre.
    const Vector2 points[] = {{0, 0}, {540, 960}, {10, 900}, {400, 37}};
    for (const Vector2& pixel : points) {
        const Ray ray = camera->ScreenPointToRay(pixel);
        const Vector3 world = ray.GetPoint(12.5f);
        // The depth left in back.z is what lets ScreenToWorldPoint below return to the same world
        // point; x and y alone only fix a ray.
        const Vector3 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, pixel.x, 1e-2f);
        EXPECT_NEAR(back.y, pixel.y, 1e-2f);
        EXPECT_TRUE(math::Approximately(camera->ScreenToWorldPoint(back), world, 1e-3f));
    }
    // The vertical field of view spans the screen's height.
    const Ray top = camera->ScreenPointToRay({270, 960});
    // The camera is unrotated and x 270 is the middle column, so the ray lies in the yz plane and
    // atan2(y, z) is its angle above forward, half of the whole field.
    EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * math::kRad2Deg, camera->fieldOfView / 2,
                1e-3f);
}

// The angle between the rays through two screen points, degrees.
float DegreesBetween(const Camera& camera, Vector2 a, Vector2 b) {
    const Vector3 u = glm::normalize(camera.ScreenPointToRay(a).direction);
    const Vector3 v = glm::normalize(camera.ScreenPointToRay(b).direction);
    // Rounding can push the dot product of two unit vectors just past 1, where acos gives NaN; the
    // clamp keeps it in range.
    return std::acos(std::clamp(glm::dot(u, v), -1.0f, 1.0f)) * math::kRad2Deg;
}

TEST_F(CameraTest, TheFieldOfViewSpansTheSideItsAxisNames) {
    // 70 degrees across the height of a 9:16 screen is 43.0 across its width.
    const float across916 = 2 * std::atan(std::tan(35 * math::kDeg2Rad) * 9 / 16) * math::kRad2Deg;
    struct Case {
        FieldOfViewAxis axis;
        float narrowestFrame;
        int width, height;
        bool acrossWidth;  // the angle below spans the width, else the height
        float degrees;
    };
    // A frame of 0.5625 is 9:16. 443 x 960 has a ratio of 443 / 960 = 0.461, below it, so the
    // width is held at 43.0 degrees and the height opens beyond 70. 1280 x 720 sits exactly on the
    // limit and keeps 70 across its longer side. A frame of 0 sets no limit, as the last case
    // shows.
    const Case cases[] = {
        {FieldOfViewAxis::Vertical, 0, 540, 960, false, 70},
        {FieldOfViewAxis::Vertical, 0.5625f, 1280, 720, false, 70},
        {FieldOfViewAxis::LongerSide, 0.5625f, 540, 960, false, 70},
        {FieldOfViewAxis::LongerSide, 0.5625f, 1280, 720, true, 70},
        {FieldOfViewAxis::LongerSide, 0.5625f, 800, 800, false, 70},
        // Narrower than the frame: the shorter side keeps the frame's angle.
        {FieldOfViewAxis::LongerSide, 0.5625f, 443, 960, true, across916},
        {FieldOfViewAxis::LongerSide, 0.5625f, 2340, 1080, false, across916},
        {FieldOfViewAxis::LongerSide, 0, 443, 960, false, 70},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << static_cast<int>(c.axis) << " " << c.narrowestFrame << " "
                                          << c.width << "x" << c.height);
        engine.State<Screen>() = Screen{c.width, c.height};
        // Earlier passes leave their cameras in place, so the checks go through this pointer and
        // not through Camera::Main().
        Camera* camera = MakeCamera({1, 2, 3}, {15, 135, 0});
        camera->fieldOfView = 70;
        camera->fieldOfViewAxis = c.axis;
        camera->narrowestFrame = c.narrowestFrame;
        const float w = static_cast<float>(c.width), h = static_cast<float>(c.height);
        // The two points are the middles of opposite edges, so the angle is measured along one
        // axis only; corners would give the larger diagonal angle.
        const float across = c.acrossWidth ? DegreesBetween(*camera, {0, h / 2}, {w, h / 2})
                                           : DegreesBetween(*camera, {w / 2, 0}, {w / 2, h});
        EXPECT_NEAR(across, c.degrees, 1e-2f);
        // The projection the renderer draws with puts the same rays on the screen's edges.
        const Matrix4 toClip = camera->projectionMatrix() * camera->worldToCameraMatrix();
        const Vector2 corner{w, h};
        const Vector3 far = camera->ScreenPointToRay(corner).GetPoint(10);
        const Vector4 clip = toClip * Vector4(far, 1);
        // After the divide by w the top right corner of the screen is (1, 1), whatever the field
        // of view or shape of the screen.
        EXPECT_NEAR(clip.x / clip.w, 1, 1e-3f);
        EXPECT_NEAR(clip.y / clip.w, 1, 1e-3f);
        const Vector3 back = camera->WorldToScreenPoint(far);
        EXPECT_NEAR(back.x, w, 1e-2f);
        EXPECT_NEAR(back.y, h, 1e-2f);
    }
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
    // The three cameras that must be passed over are made before the right one, each failing a
    // single condition, so picking by age alone would fail here.
    Camera* untagged = MakeCamera({}, {});
    Camera* disabled = MakeCamera({}, {});
    disabled->object().SetTag("MainCamera");
    disabled->SetEnabled(false);
    Camera* inactive = MakeCamera({}, {});
    inactive->object().SetTag("MainCamera");
    inactive->object().SetActive(false);
    Camera* main = MakeCamera({}, {});
    main->object().SetTag("MainCamera");
    Camera* later = MakeCamera({}, {});
    later->object().SetTag("MainCamera");
    EXPECT_EQ(Camera::Main(), main);
    main->object().SetActive(false);
    // With the first match switched off the next one answers, so the result follows the current
    // state and not the earlier call.
    EXPECT_EQ(Camera::Main(), later);
    (void)untagged;
}

}  // namespace
}  // namespace rollover::testing

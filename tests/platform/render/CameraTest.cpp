// Cameras without drawing: rays through screen points, screen points of world points, Main().

#include <gmock/gmock.h>

#include "platform/render/Camera.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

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
    EXPECT_FLOAT_EQ(upLeft.z, 5);

    const Vector2 points[] = {{0, 0}, {540, 960}, {10, 900}, {400, 37}};
    for (const Vector2& pixel : points) {
        const Ray ray = camera->ScreenPointToRay(pixel);
        const Vector3 world = ray.GetPoint(12.5f);
        const Vector3 back = camera->WorldToScreenPoint(world);
        EXPECT_NEAR(back.x, pixel.x, 1e-2f);
        EXPECT_NEAR(back.y, pixel.y, 1e-2f);
        EXPECT_TRUE(math::Approximately(camera->ScreenToWorldPoint(back), world, 1e-3f));
    }
    // The vertical field of view spans the screen's height.
    const Ray top = camera->ScreenPointToRay({270, 960});
    EXPECT_NEAR(std::atan2(top.direction.y, top.direction.z) * math::kRad2Deg, camera->fieldOfView / 2,
                1e-3f);
}

TEST_F(CameraTest, MainIsTheFirstEnabledCameraOnAnActiveObjectTaggedMainCamera) {
    EXPECT_EQ(Camera::Main(), nullptr);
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
    EXPECT_EQ(Camera::Main(), later);
    (void)untagged;
}

}  // namespace
}  // namespace rollover::testing

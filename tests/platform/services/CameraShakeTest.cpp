// Camera shakes and haptic patterns.

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <vector>

#include "platform/services/CameraShake.h"
#include "platform/services/Haptics.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Puts a shaker on a camera with a known rotation, starts shakes through the shared service and
// steps frames to see the camera leave its rest rotation and come back to it. The last test is
// about haptic patterns, which are observed through the trace.
class CameraShakeTest : public EngineFixture {
protected:
    CameraShakeTest() {
        camera->transform().SetEulerAngles({15, 135, 0});
        shaker = camera->AddComponent<CameraShaker>();
    }
    Object* camera = Object::Create("Main Camera");
    CameraShaker* shaker = nullptr;
    CameraShakeService& shakes = CameraShakeService::Current();
};

TEST_F(CameraShakeTest, AShakeMovesTheCameraThenReturnsItExactlyToItsRestRotation) {
    const Quaternion rest = camera->transform().rotation();
    Frames(1);
    shakes.ShakeOnce(2, 1, 0.1f, 0.1f);
    float largest = 0;
    // The two times of 0.1 add up to 12 frames. Eleven are sampled while the shake lasts, and the
    // two after the loop carry it past its end.
    for (int i = 0; i < 11; ++i) {
        Frames(1);
        largest = std::max(largest, math::Angle(camera->transform().rotation(), rest));
    }
    EXPECT_GT(largest, 0.01f);
    // Up to 2 degrees on each of three axes combine to roughly 2 * 1.73, so 1.8 leaves a little
    // room.
    EXPECT_LT(largest, 2.0f * 1.8f);  // never more than the magnitude on each axis
    Frames(2);
    EXPECT_FALSE(shakes.isShaking());
    // Compared exactly: a rotation undone step by step could keep a rounding error.
    EXPECT_EQ(camera->transform().rotation(), rest);
}

TEST_F(CameraShakeTest, ANewRestRotationIsWhereShakesReturnTo) {
    Frames(1);
    shakes.ShakeOnce(3, 2, 0.05f, 0.05f);
    const Quaternion newRest = math::Euler(15, 115, 0);
    shakes.SetRestRotation(newRest);
    // Longer than the 6 frames the shake takes, so the camera has settled on the new rest.
    Frames(10);
    EXPECT_EQ(camera->transform().rotation(), newRest);
}

TEST_F(CameraShakeTest, ADisabledShakerIgnoresShakesAndDisablingMidShakeRestores) {
    const Quaternion rest = camera->transform().rotation();
    Frames(1);
    shakes.ShakeOnce(5, 3, 0.5f, 0.5f);
    // The shake lasts a second, so after 10 frames it is still under way.
    Frames(10);
    EXPECT_NE(camera->transform().rotation(), rest);
    shaker->SetEnabled(false);
    // No frame has run since the call: disabling restores the rotation by itself.
    EXPECT_EQ(camera->transform().rotation(), rest);
    shakes.ShakeOnce(5, 3, 0.5f, 0.5f);
    Frames(5);
    EXPECT_FALSE(shakes.isShaking());
    EXPECT_EQ(camera->transform().rotation(), rest);
}

TEST_F(CameraShakeTest, HapticPatternsAreTracedAndCanBeTurnedOff) {
    std::vector<nlohmann::json> patterns;
    engine.trace().SetSink([&](const nlohmann::json& line) {
        if (line.value("event", "") == "haptic") patterns.push_back(line);
    });
    HapticService& haptics = HapticService::Current();
    haptics.PlaySuccess();
    haptics.PlayFailure();
    haptics.enabled = false;
    haptics.PlayFailure();
    ASSERT_EQ(patterns.size(), 2u);
    EXPECT_EQ(patterns[0]["pattern"], "success");
    EXPECT_EQ(patterns[1]["pattern"], "failure");
}

}  // namespace
}  // namespace rollover::testing

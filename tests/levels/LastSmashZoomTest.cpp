// The zoom on a level's last smash: in quickly, back exactly to the field of view it started from,
// never stacked, and not at all with reduced motion.

#include <gmock/gmock.h>

#include <algorithm>
#include <utility>

#include "levels/LastSmashZoom.h"
#include "platform/services/ReducedMotion.h"
#include "platform/tween/TweenService.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

class LastSmashZoomTest : public EngineFixture {
protected:
    Camera* camera = Object::Create("Main Camera")->AddComponent<Camera>();
    // The narrowest field of view over the zoom's frames, and the frames it took.
    std::pair<float, int> Watch() {
        float narrowest = camera->fieldOfView;
        int frames = 0;
        while (engine.tweens().IsTweening(camera->object()) && frames < 120) {
            Frames(1);
            ++frames;
            narrowest = std::min(narrowest, camera->fieldOfView);
        }
        return {narrowest, frames};
    }
};

TEST_F(LastSmashZoomTest, TheZoomNarrowsTheViewBrieflyAndReturnsItExactly) {
    EXPECT_EQ(LastSmashZoom::ShareAt(0), 1.0f);
    EXPECT_EQ(LastSmashZoom::ShareAt(1), 1.0f);
    EXPECT_FLOAT_EQ(LastSmashZoom::ShareAt(LastSmashZoom::kPeakAt), 1.0f - LastSmashZoom::kDepth);

    camera->fieldOfView = 52.5f;
    LastSmashZoom::Play(*camera);
    Frames(5);
    LastSmashZoom::Play(*camera);  // a second smash in the same moment does not stack
    const auto [narrowest, frames] = Watch();
    EXPECT_NEAR(narrowest, 52.5f * (1.0f - LastSmashZoom::kDepth), 0.1f);
    EXPECT_NEAR(frames + 5, 33, 1);  // 0.55 s
    EXPECT_EQ(camera->fieldOfView, 52.5f);
}

TEST_F(LastSmashZoomTest, ReducedMotionLeavesTheViewAlone) {
    ReducedMotion::Set(true);
    camera->fieldOfView = 40;
    LastSmashZoom::Play(*camera);
    Frames(10);
    EXPECT_EQ(camera->fieldOfView, 40.0f);
    EXPECT_FALSE(engine.tweens().IsTweening(camera->object()));
}

}  // namespace
}  // namespace rollover::testing

/*
 * Computes the zoom curve and plays it as a tween that scales the camera's field of view from the
 * value it had at the start.
 */
#include "levels/LastSmashZoom.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/services/ReducedMotion.h"
#include "platform/tween/TweenService.h"

namespace rollover {

float LastSmashZoom::ShareAt(float t) {
    t = std::clamp(t, 0.0f, 1.0f);
    // In fast (eased out), back slowly (smoothstep), so the hit is felt and the return is calm.
    float depth = 0;
    if (t < kPeakAt) {
        const float u = t / kPeakAt;
        // Halfway in, u = 0.5 gives depth 0.75 and a share of 0.94.
        depth = 1.0f - (1.0f - u) * (1.0f - u);
    } else {
        const float u = (t - kPeakAt) / (1.0f - kPeakAt);
        // At t = 0.625, u = 0.5 gives depth 0.5 and a share of 0.96.
        depth = 1.0f - u * u * (3.0f - 2.0f * u);
    }
    return 1.0f - kDepth * depth;
}

void LastSmashZoom::Play(Camera& camera) {
    if (ReducedMotion::On()) return;
    TweenService& tweens = camera.object().engine().tweens();
    // A zoom begun during another would take the narrowed view as its base and end on it.
    if (tweens.IsTweening(camera.object())) return;
    const float base = camera.fieldOfView;
    Ref<Camera> target = &camera;
    tweens
        .Value(camera.object(), 0, 1, kSeconds,
               [target, base](float t) {
                   if (Camera* c = target.get()) c->fieldOfView = base * ShareAt(t);
               })
        .SetEase(Ease::Linear)
        .OnComplete([target, base] {
            if (Camera* c = target.get()) c->fieldOfView = base;
        });
}

}  // namespace rollover

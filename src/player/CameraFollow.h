#pragma once
// Moves the camera, smoothed, towards its target's position plus an offset on every fixed step. The
// camera's rotation is left alone.

#include "platform/content/Registry.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace rollover {

class CameraFollow : public Component {
public:
    // The object whose world position is followed (the level's wheel).
    Ref<Object> target;
    // Smoothing rate per second; rate * 0.02 at or above 1 jumps to the goal in one step.
    float smoothspeed = 0;
    // Desired camera position relative to the target.
    Vector3 offset{0, 0, 0};
    bool isPlaying = true;

    void FixedUpdate() override;
};

void RegisterCameraFollow(ComponentRegistry& registry);

}  // namespace rollover

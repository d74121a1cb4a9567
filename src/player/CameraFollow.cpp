/*
 * Closes a share of the gap between the camera and its goal on each fixed step, so the approach
 * slows as it nears.
 */
#include "player/CameraFollow.h"

#include "platform/loop/Engine.h"

namespace rollover {

void CameraFollow::FixedUpdate() {
    Object* t = target.get();
    if (!isPlaying || !t) return;
    const Vector3 desired = t->transform().position() + offset;
    // A rate of 5 over a 0.02 s step covers a tenth of the remaining gap; the clamp keeps a large
    // rate from overshooting.
    const float factor = math::Clamp01(smoothspeed * Engine::Current().deltaTime());
    transform().SetPosition(math::Lerp(transform().position(), desired, factor));
}

void RegisterCameraFollow(ComponentRegistry& registry) {
    registry.Add<CameraFollow>("CameraFollow")
        .Field("target", &CameraFollow::target)
        .Field("smoothspeed", &CameraFollow::smoothspeed)
        .Field("offset", &CameraFollow::offset)
        .Field("isPlaying", &CameraFollow::isPlaying);
}

}  // namespace rollover

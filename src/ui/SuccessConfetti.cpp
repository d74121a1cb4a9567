#include "ui/SuccessConfetti.h"

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"

namespace rollover {

namespace {

// Where the burst starts, in metres from the camera: ahead of it and below its axis.
constexpr float kAhead = 4.0f;
constexpr float kBelow = 1.8f;

}  // namespace

void SuccessConfetti::Burst(const Camera* camera) {
    if (camera) {
        const Transform& eye = camera->transform();
        transform().SetPositionAndRotation(eye.position() + eye.forward() * kAhead - eye.up() * kBelow,
                                           math::Euler({-90.0f, 0.0f, 0.0f}));
    }
    Display(true);
}

void SuccessConfetti::Hide() {
    Display(false);
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) system->SetTime(0);
}

}  // namespace rollover

/*
 * Places, scales and plays the confetti. Burst moves the effect in front of the camera, sets the
 * strength for the current motion setting and then shows it. The strength is computed from the
 * values saved in shipped_, not from the systems' current ones, so repeated bursts do not grow
 * weaker.
 */
#include "ui/SuccessConfetti.h"

#include <algorithm>

#include "platform/render/ParticleSystem.h"
#include "platform/scene/Transform.h"
#include "platform/services/ReducedMotion.h"

namespace rollover {

namespace {

// Where the burst starts, in metres from the camera: ahead of it and below its axis.
constexpr float kAhead = 4.0f;
constexpr float kBelow = 1.8f;

}  // namespace

void SuccessConfetti::Burst(const Camera* camera) {
    if (camera) {
        const Transform& eye = camera->transform();
        // The turn of -90 degrees about X points the effect's forward axis straight up.
        transform().SetPositionAndRotation(eye.position() + eye.forward() * kAhead - eye.up() * kBelow,
                                           math::Euler({-90.0f, 0.0f, 0.0f}));
    }
    // Comes before Display, because showing the effect starts the systems with the counts and
    // speed they hold then.
    ApplyMotion(ReducedMotion::On());
    Display(true);
}

void SuccessConfetti::ApplyMotion(bool reduced) {
    // Includes inactive systems, as the effect may still be hidden here.
    const std::vector<ParticleSystem*> systems = GetComponentsInChildren<ParticleSystem>(true);
    if (shipped_.size() != systems.size()) {
        shipped_.clear();
        for (const ParticleSystem* system : systems) {
            Shipped values{{}, system->startSpeed};
            for (const ParticleBurst& burst : system->bursts) values.counts.push_back(burst.count);
            shipped_.push_back(std::move(values));
        }
    }
    for (size_t i = 0; i < systems.size(); ++i) {
        ParticleSystem& system = *systems[i];
        const Shipped& values = shipped_[i];
        system.startSpeed = values.startSpeed * (reduced ? kReducedSpeed : 1.0f);
        for (size_t b = 0; b < system.bursts.size() && b < values.counts.size(); ++b) {
            const int count = values.counts[b];
            // The share is cut to a whole number but kept at one or more: 50 pieces become 16, and
            // 2 become 1 instead of 0.
            system.bursts[b].count =
                reduced ? std::max(1, static_cast<int>(static_cast<float>(count) * kReducedShare)) : count;
        }
    }
}

void SuccessConfetti::Hide() {
    Display(false);
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) system->SetTime(0);
}

}  // namespace rollover

/*
 * Each frame, casts a ray from the brush, picks the closest Paintable it meets and paints a sphere
 * there.
 */
#include "platform/paint/PaintBrush.h"

#include "platform/loop/Engine.h"
#include "platform/loop/Time.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace rollover {

void PaintBrush::Update() {
    // Cleared first so that both early returns report no hit; lastHitPoint_ keeps its old value.
    lastHit_.reset();
    const ParticleSystem* system = particles.get();
    if (!system || !system->isPlaying()) return;
    const Ray ray(transform().position(), transform().forward());
    Paintable* nearest = nullptr;
    float nearestDistance = maxDistance;
    for (Paintable* paintable : Engine::Current().FindObjectsOfType<Paintable>()) {
        float distance = 0;
        // Each hit shortens the reach for the remaining candidates.
        if (paintable->Raycast(ray, nearestDistance, distance)) {
            nearest = paintable;
            nearestDistance = distance;
        }
    }
    if (!nearest) return;
    lastHit_ = nearest;
    lastHitPoint_ = ray.GetPoint(nearestDistance);
    // Strength 3 at 60 frames per second gives about 0.05 per frame.
    nearest->PaintSphere(lastHitPoint_, radius, color, strength * Time::deltaTime(), blendMode);
}

}  // namespace rollover

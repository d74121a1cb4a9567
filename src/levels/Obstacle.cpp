/*
 * Reacts to the entry of an object tagged "Player" by stopping its own animation and then telling
 * its delegate.
 */
#include "levels/Obstacle.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace rollover {

void Obstacle::Start() {
    animator_ = GetComponent<Animator>();
    if (Animator* a = animator_.get()) a->speed = 0.8f;
}

void Obstacle::OnTriggerEnter(Collider& other) {
    if (!other.object().CompareTag("Player")) return;
    IObstacle* d = obstacleDelegate.get();
    // Without a delegate the hit is dropped here, before the animation is touched.
    if (!d) return;
    if (Animator* a = animator_.get()) a->speed = 0;
    d->ObstacleDidHitPlayer(*this);
}

void RegisterObstacle(ComponentRegistry& registry) {
    registry.Add<Obstacle>("Obstacle");
}

}  // namespace rollover

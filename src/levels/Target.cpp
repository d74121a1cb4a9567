/*
 * Routes a trigger entry to the delegate by the tag of what entered: "Player" and "AIPlayer" have
 * separate calls, and other tags are ignored.
 */
#include "levels/Target.h"

#include "platform/physics/Collider.h"
#include "platform/scene/Object.h"

namespace rollover {

void Target::OnTriggerEnter(Collider& other) {
    ITarget* d = targetDelegate.get();
    if (!d) return;
    if (other.object().CompareTag("Player")) {
        d->TargetDidHitPlayer(*this);
    } else if (other.object().CompareTag("AIPlayer")) {
        d->TargetDidHitAIPlayer(*this);
    }
}

void RegisterTarget(ComponentRegistry& registry) {
    registry.Add<Target>("Target");
}

}  // namespace rollover

/*
 * Gathers an object's rigid bodies, hands them to the simulation at the break, and winds the
 * physics down with two timed sequences. The sequences read `exploder` and `bodies` after their
 * wait, not before it, so a kind that starts one must keep its member filled in until then.
 */
#include "smashables/BreakApartSmashable.h"

#include "platform/physics/PhysicsWorld.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace rollover {

std::vector<Ref<Rigidbody>> BreakApartSmashable::CollectBodies(const Object& root) {
    std::vector<Ref<Rigidbody>> out;
    for (Rigidbody* body : root.GetComponentsInChildren<Rigidbody>()) out.emplace_back(body);
    return out;
}

void BreakApartSmashable::FreeBodies(const std::vector<Ref<Rigidbody>>& list) {
    for (const Ref<Rigidbody>& body : list) {
        if (body) body->SetIsKinematic(false);
    }
    // The pieces of one object pass through each other: they wait packed together, and as a pile
    // they would keep the simulation busy long after the break.
    for (size_t i = 0; i < list.size(); ++i) {
        // j starts past i so that each pair is handled once: four bodies give six calls, not
        // sixteen.
        for (size_t j = i + 1; j < list.size(); ++j) {
            if (list[i] && list[j]) Physics::IgnoreCollision(*list[i], *list[j]);
        }
    }
}

float BreakApartSmashable::Weight(const Ref<SkinnedMeshRenderer>& mesh) {
    return mesh ? mesh->GetBlendShapeWeight(0) : 0.0f;
}

void BreakApartSmashable::SetWeight(const Ref<SkinnedMeshRenderer>& mesh, float weight) {
    if (mesh) mesh->SetBlendShapeWeight(0, weight);
}

void BreakApartSmashable::SetShown(const Ref<Object>& target, bool shown) {
    if (target) target->SetActive(shown);
}

Sequence BreakApartSmashable::DisableExploder() {
    co_await Wait(kExploderDisableDelay);
    // Tested after the wait, since the collider may have gone during that second.
    if (exploder) exploder->SetEnabled(false);
}

Sequence BreakApartSmashable::DisableBodies() {
    co_await Wait(kBodiesDisableDelay);
    for (const Ref<Rigidbody>& body : bodies) {
        if (body) Object::Destroy(body.get());
    }
    if (emptyBodiesWhenDisabled) bodies.clear();
}

}  // namespace rollover

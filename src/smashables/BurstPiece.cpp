/*
 * Writes a launch velocity and spin on a held body, turned from the parent's axes to world axes,
 * on enabling and again at start.
 */
#include "smashables/BurstPiece.h"

#include "platform/physics/Rigidbody.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace rollover {

void BurstPiece::OnEnable() {
    Arm();
}

void BurstPiece::Start() {
    Arm();
}

void BurstPiece::Arm() {
    auto* body = object().GetComponent<Rigidbody>();
    // A piece already free (or without physics) keeps the motion it has.
    if (!body || !body->isKinematic()) return;
    const Transform* parent = transform().parent();
    const auto toWorld = [parent](const Vector3& v) { return parent ? parent->TransformDirection(v) : v; };
    // Both calls set the velocities instead of adding to them, so arming twice gives one launch in
    // the latest orientation.
    body->SetVelocity(toWorld(velocity));
    body->SetAngularVelocity(toWorld(glm::radians(spin)));
}

void RegisterBurstPiece(ComponentRegistry& registry) {
    registry.Add<BurstPiece>("BurstPiece")
        .Field("velocity", &BurstPiece::velocity)
        .Field("spin", &BurstPiece::spin);
}

}  // namespace rollover

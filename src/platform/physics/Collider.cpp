/*
 * Ties a collider to the physics world while it is enabled and works out its size in world units.
 * Enabling adds it to the engine's world, which fills in world_ and entry_; disabling or
 * destruction removes it, and the world answers through LeaveWorld, which clears both. Sizes run
 * from the transform's absolute scale through the virtual ScaledShape into bounds().
 */
#include "platform/physics/Collider.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/Rigidbody.h"

namespace rollover {

Collider::~Collider() {
    // world_ is null again once OnDisable has run, so a collider is not removed twice.
    if (world_) world_->Remove(*this);
}

void Collider::OnEnable() {
    PhysicsWorld::Of(object().engine()).Add(*this);
}

void Collider::OnDisable() {
    if (world_) world_->Remove(*this);
}

void Collider::LeaveWorld() {
    world_ = nullptr;
    entry_ = nullptr;
}

Rigidbody* Collider::attachedRigidbody() const {
    for (const Transform* t = &transform(); t; t = t->parent()) {
        for (const auto& c : t->object().components()) {
            auto* body = dynamic_cast<Rigidbody*>(c.get());
            // A body that is not active and enabled is passed over, and the search goes on to the
            // parent.
            if (body && body->isActiveAndEnabled()) return body;
        }
    }
    return nullptr;
}

Bounds Collider::bounds() const {
    const Transform& t = transform();
    const ColliderShape s = ScaledShape(glm::abs(t.lossyScale()));
    const glm::mat3 r = glm::mat3_cast(t.rotation());  // column j: the local axis j in the world
    Vector3 extents{0, 0, 0};
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            // Each rotated axis adds its absolute reach: half extents (1, 0.5, 0.5) turned 45
            // degrees about y reach 0.71 + 0.35 = 1.06 along x.
            for (int j = 0; j < 3; ++j) extents += glm::abs(r[j]) * s.halfExtents[j];
            break;
        case ColliderShape::Kind::Sphere:
            extents = Vector3(s.radius);
            break;
        case ColliderShape::Kind::Capsule:
            extents = glm::abs(r[s.direction]) * (0.5f * s.height - s.radius) + Vector3(s.radius);
            break;
    }
    return Bounds::FromCenterExtents(t.TransformPoint(center()), extents);
}

ColliderShape BoxCollider::ScaledShape(const Vector3& absoluteScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Box;
    s.halfExtents = size_ * absoluteScale * 0.5f;
    return s;
}

ColliderShape SphereCollider::ScaledShape(const Vector3& absoluteScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Sphere;
    s.radius = radius_ * std::max({absoluteScale.x, absoluteScale.y, absoluteScale.z});
    return s;
}

ColliderShape CapsuleCollider::ScaledShape(const Vector3& absoluteScale) const {
    ColliderShape s;
    s.kind = ColliderShape::Kind::Capsule;
    s.direction = direction_;
    float across = 0;
    for (int i = 0; i < 3; ++i) {
        if (i != direction_) across = std::max(across, absoluteScale[i]);
    }
    s.radius = radius_ * across;
    // Scale (3, 1, 1) with the default sizes gives radius 1.5 and height max(2, 3) = 3, so the
    // straight part used in bounds() shrinks to 0 and not below.
    s.height = std::max(height_ * absoluteScale[direction_], 2.0f * s.radius);
    return s;
}

}  // namespace rollover

/*
 * Keeps the settings, queued forces and requested moves of one body and hands velocities and sleep
 * calls to Bullet. Mass, constraints, forces and moves are stored here until WorldState reads them
 * in Sync or Step. A velocity goes straight to the btRigidBody while the body is simulated;
 * otherwise it waits in a pending field that RebuildBody takes over.
 */
#include "platform/physics/Rigidbody.h"

#include "platform/loop/Engine.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/WorldState.h"

namespace rollover {

using physics_detail::FromBt;
using physics_detail::ToBt;

namespace {
constexpr float kMinMass = 1e-7f;
}

Rigidbody::~Rigidbody() {
    if (world_) world_->Remove(*this);
}

void Rigidbody::OnEnable() {
    PhysicsWorld::Of(object().engine()).Add(*this);
}

void Rigidbody::OnDisable() {
    if (world_) world_->Remove(*this);
    // Forces and a move queued before the disable must not act after a later enable. Pending
    // velocities are left alone.
    forces_.clear();
    pendingMove_.reset();
}

// Called by WorldState's destructor, so a component that outlives the world neither calls Remove
// on it nor reads a freed entry.
void Rigidbody::LeaveWorld() {
    world_ = nullptr;
    entry_ = nullptr;
}

void Rigidbody::SetMass(float value) {
    // NaN fails the comparison too and becomes kMinMass, like zero and negatives; Bullet treats a
    // mass of zero as static.
    mass_ = value >= kMinMass ? value : kMinMass;
}

void Rigidbody::SetConstraints(RigidbodyConstraints value) {
    constraints_ = value;
    // These were masked with the old flags, and velocity() returns them as they stand.
    if (pendingVelocity_) pendingVelocity_ = WithoutFrozenAxes(*pendingVelocity_, false);
    if (pendingAngularVelocity_) pendingAngularVelocity_ = WithoutFrozenAxes(*pendingAngularVelocity_, true);
    if (entry_ && entry_->rb) {
        btRigidBody& rb = *entry_->rb;
        rb.setLinearVelocity(ToBt(WithoutFrozenAxes(FromBt(rb.getLinearVelocity()), false)));
        rb.setAngularVelocity(ToBt(WithoutFrozenAxes(FromBt(rb.getAngularVelocity()), true)));
    }
}

// With FreezePositionY set, a linear (3, -2, 1) becomes (3, 0, 1), while an angular one passes
// unchanged.
Vector3 Rigidbody::WithoutFrozenAxes(const Vector3& v, bool angular) const {
    using C = RigidbodyConstraints;
    const C x = angular ? C::FreezeRotationX : C::FreezePositionX;
    const C y = angular ? C::FreezeRotationY : C::FreezePositionY;
    const C z = angular ? C::FreezeRotationZ : C::FreezePositionZ;
    return {HasConstraints(constraints_, x) ? 0.0f : v.x, HasConstraints(constraints_, y) ? 0.0f : v.y,
            HasConstraints(constraints_, z) ? 0.0f : v.z};
}

// Velocities go straight to a simulated body; anything else keeps them until it is simulated.
namespace {
// Checks both the kinematic state Bullet last got and the one now asked for: while they differ,
// RebuildBody will still reset the velocities, so a direct write would be lost.
btRigidBody* Simulated(const physics_detail::BodyEntry* entry, bool kinematic) {
    if (!entry || !entry->rb || !entry->inWorld || entry->applied.kinematic || kinematic) return nullptr;
    return entry->rb.get();
}
}  // namespace

Vector3 Rigidbody::velocity() const {
    if (pendingVelocity_) return *pendingVelocity_;
    return entry_ && entry_->rb ? FromBt(entry_->rb->getLinearVelocity()) : math::kZero;
}

void Rigidbody::SetVelocity(const Vector3& value) {
    const Vector3 v = WithoutFrozenAxes(value, false);
    if (btRigidBody* rb = Simulated(entry_, isKinematic_)) {
        rb->setLinearVelocity(ToBt(v));
        if (v != math::kZero) rb->activate(true);
        // An older pending value would otherwise keep hiding Bullet's velocity from the getter.
        pendingVelocity_.reset();
    } else {
        pendingVelocity_ = v;
    }
}

Vector3 Rigidbody::angularVelocity() const {
    if (pendingAngularVelocity_) return *pendingAngularVelocity_;
    return entry_ && entry_->rb ? FromBt(entry_->rb->getAngularVelocity()) : math::kZero;
}

void Rigidbody::SetAngularVelocity(const Vector3& value) {
    const Vector3 w = WithoutFrozenAxes(value, true);
    if (btRigidBody* rb = Simulated(entry_, isKinematic_)) {
        rb->setAngularVelocity(ToBt(w));
        if (w != math::kZero) rb->activate(true);
        pendingAngularVelocity_.reset();
    } else {
        pendingAngularVelocity_ = w;
    }
}

void Rigidbody::AddForce(const Vector3& force, ForceMode mode) {
    forces_.push_back({force, mode});
}

void Rigidbody::AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier,
                                  ForceMode mode) {
    // Written as a negation so that NaN is refused as well.
    if (!(radius > 0)) return;
    const Vector3 centreOfMass = position();
    const float distance = math::Distance(centreOfMass, center);
    if (distance >= radius) return;
    const Vector3 from = center - Vector3(0, upwardsModifier, 0);
    // Strength uses the distance to the real centre, only the direction uses the lowered one:
    // force 8, radius 4, distance 1 gives 8 * 0.75 = 6.
    AddForce(math::Normalized(centreOfMass - from) * (force * (1.0f - distance / radius)), mode);
}

Vector3 Rigidbody::position() const {
    return pendingMove_ ? *pendingMove_ : transform().position();
}

Quaternion Rigidbody::rotation() const {
    return transform().rotation();
}

void Rigidbody::MovePosition(const Vector3& worldPosition) {
    // A later call before the next Sync replaces the target.
    pendingMove_ = worldPosition;
}

void Rigidbody::Sleep() {
    if (btRigidBody* rb = Simulated(entry_, isKinematic_)) {
        // The step does not predict motion for sleeping bodies, which relies on their having no
        // velocity.
        rb->setLinearVelocity(btVector3(0, 0, 0));
        rb->setAngularVelocity(btVector3(0, 0, 0));
        rb->setActivationState(ISLAND_SLEEPING);
    }
}

void Rigidbody::WakeUp() {
    if (btRigidBody* rb = Simulated(entry_, isKinematic_)) rb->activate(true);
}

bool Rigidbody::IsSleeping() const {
    const btRigidBody* rb = Simulated(entry_, isKinematic_);
    return rb && rb->getActivationState() == ISLAND_SLEEPING;
}

}  // namespace rollover

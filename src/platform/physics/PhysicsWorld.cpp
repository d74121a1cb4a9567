// The public face of the physics world: creation per engine, ray casts, the layer matrix, and the
// bookkeeping calls of rigid bodies and colliders.

#include "platform/physics/PhysicsWorld.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/physics/WorldState.h"

namespace rollover {

// ---------------------------------------------------------------------------------------------
// PhysicsWorld

namespace {
// Keeps the closest accepted hit; compound bodies tell which part was hit through the child index.
struct ClosestHit : btCollisionWorld::RayResultCallback {
    // Group and mask are opened wide so that Bullet's own filter does not drop objects early;
    // layers and triggers are judged per collider in addSingleResult.
    ClosestHit(const physics_detail::WorldState& s, uint32_t mask, bool triggers)
        : state(s), layerMask(mask), hitTriggers(triggers) {
        m_collisionFilterGroup = btBroadphaseProxy::AllFilter;
        m_collisionFilterMask = btBroadphaseProxy::AllFilter;
    }
    // Bullet takes the returned fraction as the new end of the ray. A rejected hit therefore
    // returns the old fraction unchanged, which lets the ray go on to colliders behind it;
    // returning the rejected hit's own fraction would hide them. On equal fractions the first
    // accepted hit stays.
    btScalar addSingleResult(btCollisionWorld::LocalRayResult& r, bool normalInWorldSpace) override {
        const physics_detail::CollisionTag* tag = physics_detail::TagOf(r.m_collisionObject);
        if (!tag || r.m_hitFraction >= m_closestHitFraction) return m_closestHitFraction;
        // Without shape info there is no child index, and -1 is passed on instead.
        const int child = r.m_localShapeInfo ? r.m_localShapeInfo->m_triangleIndex : -1;
        Collider* c = state.ColliderAt(*tag, child);
        // The mask is tested by shifting it down by the layer: mask 8 (binary 1000) accepts layer
        // 3 and rejects the others.
        if (!c || ((layerMask >> c->object().layer()) & 1u) == 0 || (!hitTriggers && c->isTrigger())) {
            return m_closestHitFraction;
        }
        m_closestHitFraction = r.m_hitFraction;
        m_collisionObject = r.m_collisionObject;
        collider = c;
        // A local normal is only rotated into the world, as a direction must not pick up the
        // object's position.
        normal = normalInWorldSpace
                     ? r.m_hitNormalLocal
                     : r.m_collisionObject->getWorldTransform().getBasis() * r.m_hitNormalLocal;
        return r.m_hitFraction;
    }

    const physics_detail::WorldState& state;
    uint32_t layerMask;
    bool hitTriggers;
    Collider* collider = nullptr;
    btVector3 normal{0, 1, 0};
};
}  // namespace

PhysicsWorld& PhysicsWorld::Of(Engine& engine) {
    return engine.Module<PhysicsWorld>();
}

PhysicsWorld::PhysicsWorld(Engine& engine)
    : engine_(engine), state_(std::make_unique<physics_detail::WorldState>(engine)) {
    // Both hooks capture this, so their ids are kept for the destructor to remove them.
    hookId_ = engine_.AddPhaseHook(FramePhase::PhysicsStep, HookOrder::PhysicsStep, [this] { Step(); });
    pointerHookId_ = engine_.AddPhaseHook(FramePhase::PointerEvents, HookOrder::ColliderPointer,
                                          [this] { DispatchPointerCallbacks(); });
}

PhysicsWorld::~PhysicsWorld() {
    // The hooks go before the members are destroyed, so that neither can run on a world whose
    // state_ is gone.
    engine_.RemovePhaseHook(pointerHookId_);
    engine_.RemovePhaseHook(hookId_);
}

Vector3 PhysicsWorld::gravity() const {
    return state_->gravity;
}

void PhysicsWorld::SetGravity(const Vector3& value) {
    // The value is held twice: gravity() reads this copy, while Bullet simulates with its own, so
    // both have to change together.
    state_->gravity = value;
    state_->world.setGravity(physics_detail::ToBt(value));
}

void PhysicsWorld::IgnoreLayerCollision(int a, int b, bool ignore) {
    if (a < 0 || a > 31 || b < 0 || b > 31) return;
    auto set = [&](int x, int y) {
        if (ignore) {
            state_->ignoredLayers[static_cast<size_t>(x)] |= 1u << y;
        } else {
            state_->ignoredLayers[static_cast<size_t>(x)] &= ~(1u << y);
        }
    };
    set(a, b);
    set(b, a);
}

bool PhysicsWorld::GetIgnoreLayerCollision(int a, int b) const {
    if (a < 0 || a > 31 || b < 0 || b > 31) return false;
    return state_->LayersIgnored(a, b);
}

// Does nothing unless both bodies are in the world and differ.
void PhysicsWorld::IgnoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore) {
    if (!a.entry_ || !b.entry_ || a.entry_ == b.entry_) return;
    const physics_detail::PairKey key = physics_detail::BodyPair(a, b);
    // True only when the set really changed: insert reports whether the key was new, erase how
    // many keys it removed. Repeating a setting thus skips the refiltering of both bodies.
    const bool changed =
        ignore ? state_->ignoredBodies.insert(key).second : state_->ignoredBodies.erase(key) > 0;
    if (changed) {
        state_->Refilter(*a.entry_);
        state_->Refilter(*b.entry_);
    }
}

bool PhysicsWorld::GetIgnoreCollision(const Rigidbody& a, const Rigidbody& b) const {
    return a.entry_ && b.entry_ && state_->ignoredBodies.contains(physics_detail::BodyPair(a, b));
}

void PhysicsWorld::SyncTransforms() {
    state_->Sync();
}

void PhysicsWorld::Step() {
    state_->Step();
}

// Casts a segment from the origin to direction * maxDistance and turns the winning fraction back
// into units. The direction is normalized first, so its length does not stretch the reach. On a
// miss or an unusable ray it returns false and leaves hit as it was.
bool PhysicsWorld::Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                           bool hitTriggers) {
    state_->Sync();
    const Vector3 direction = math::Normalized(ray.direction);
    // Written as a negated comparison so that a NaN distance is refused along with zero and
    // negative ones.
    if (!(maxDistance > 0) || direction == math::kZero) return false;
    maxDistance = std::min(maxDistance, kMaxRaycastDistance);
    const btVector3 from = physics_detail::ToBt(ray.origin);
    const btVector3 to = physics_detail::ToBt(ray.origin + direction * maxDistance);
    ClosestHit result(*state_, layerMask, hitTriggers);
    state_->world.rayTest(from, to, result);
    if (!result.collider) return false;
    // The fraction is relative to the clamped length: 0.25 of a 40 unit cast is a distance of 10.
    hit.distance = result.m_closestHitFraction * maxDistance;
    hit.point = ray.origin + direction * hit.distance;
    hit.normal = math::Normalized(physics_detail::FromBt(result.normal));
    hit.collider = result.collider;
    return true;
}

// state_ owns the entry and the body keeps a plain pointer to it. The entry is allocated on its
// own, so its address survives the move into the list and the list's later growth. A body that
// already has an entry is left alone.
void PhysicsWorld::Add(Rigidbody& body) {
    if (body.entry_) return;
    auto entry = std::make_unique<physics_detail::BodyEntry>();
    entry->owner = &body;
    entry->tag.body = entry.get();
    body.entry_ = entry.get();
    body.world_ = this;
    state_->bodies.push_back(std::move(entry));
    state_->bodiesAdded = true;
}

// Detaches the body but leaves its entry in the list without an owner, with removals raised to
// mark that there is something to clear up. The lookups need body.entry_, so they come before
// LeaveWorld.
void PhysicsWorld::Remove(Rigidbody& body) {
    if (!body.entry_) return;
    auto it = state_->bodyOfObject.find(&body.object());
    // The object's slot is erased only if it refers to this very entry, so another body's
    // registration is kept.
    if (it != state_->bodyOfObject.end() && it->second == body.entry_) {
        state_->bodyOfObject.erase(it);
        ++state_->bodiesVersion;
    }
    if (!state_->ignoredBodies.empty()) {
        const uint64_t serial = body.slotId().serial;
        std::erase_if(state_->ignoredBodies, [&](const auto& k) { return k.a == serial || k.b == serial; });
    }
    body.entry_->owner = nullptr;
    body.LeaveWorld();
    state_->removals = true;
}

void PhysicsWorld::Add(Collider& collider) {
    if (collider.entry_) return;
    auto entry = std::make_unique<physics_detail::ColliderEntry>();
    entry->owner = &collider;
    collider.entry_ = entry.get();
    collider.world_ = this;
    state_->colliders.push_back(std::move(entry));
}

// Works like the removal of a body: the entry stays behind without an owner. The owner has to be
// cleared before LeaveWorld, which sets entry_ to null.
void PhysicsWorld::Remove(Collider& collider) {
    if (!collider.entry_) return;
    collider.entry_->owner = nullptr;
    collider.LeaveWorld();
    state_->removals = true;
}

// ---------------------------------------------------------------------------------------------
// Physics

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance, uint32_t layerMask,
                      bool hitTriggers) {
    // The engine is looked up on every call, so the cast goes to whichever one is current. The
    // argument order differs from the member function: hit comes second here and fourth there.
    return PhysicsWorld::Of(Engine::Current()).Raycast(ray, maxDistance, layerMask, hit, hitTriggers);
}
void Physics::IgnoreLayerCollision(int a, int b, bool ignore) {
    PhysicsWorld::Of(Engine::Current()).IgnoreLayerCollision(a, b, ignore);
}
void Physics::IgnoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore) {
    PhysicsWorld::Of(Engine::Current()).IgnoreCollision(a, b, ignore);
}
bool Physics::GetIgnoreLayerCollision(int a, int b) {
    return PhysicsWorld::Of(Engine::Current()).GetIgnoreLayerCollision(a, b);
}
Vector3 Physics::gravity() {
    return PhysicsWorld::Of(Engine::Current()).gravity();
}
void Physics::SetGravity(const Vector3& value) {
    PhysicsWorld::Of(Engine::Current()).SetGravity(value);
}

}  // namespace rollover

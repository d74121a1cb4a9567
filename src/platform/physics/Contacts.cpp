// Enter events after a step. The contact manifolds Bullet keeps are read once per step and turned
// into pairs of colliders; a pair starts touching at the first contact point with a negative
// distance and stays touching while any contact point is left, so a resting contact that breathes
// around zero does not report again. The events of a step are collected first and delivered after,
// checking before every call that the receiver is still alive, enabled and not being destroyed,
// since earlier callbacks may have changed the scene.

#include <unordered_map>

#include "platform/loop/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/WorldState.h"

namespace rollover {

Object& Collision::object() const {
    return collider->object();
}

namespace physics_detail {

namespace {

struct PairContact {
    Collider* a = nullptr;  // the collider with the lower serial
    Collider* b = nullptr;
    const BodyEntry* bodyA = nullptr;
    const BodyEntry* bodyB = nullptr;
    float deepest = 0;
    std::vector<ContactPoint> points;  // as seen from a: normals point from b to a
};

struct EnterEvent {
    bool trigger = false;
    Ref<Collider> a, b;
    Ref<Rigidbody> bodyA, bodyB;
    Vector3 velocityA{0, 0, 0}, velocityB{0, 0, 0};
    std::vector<ContactPoint> points;
};

bool TakesPart(const Collider& c) {
    return c.isActiveAndEnabled() && !c.object().destroyPending();
}

// Calls `call` on every active, enabled component of `object` (as it was when the call began).
template <class F>
void TellObject(Object& object, F&& call) {
    std::vector<Ref<Component>> targets;
    targets.reserve(object.components().size());
    for (const auto& c : object.components()) targets.emplace_back(c.get());
    for (const auto& ref : targets) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled() && !c->object().destroyPending()) call(*c);
    }
}

// Tells the collider's object and, when it is another object, that of its rigid body.
template <class F>
void TellSide(Collider& collider, Rigidbody* body, F&& call) {
    TellObject(collider.object(), call);
    if (body && &body->object() != &collider.object()) TellObject(body->object(), call);
}

std::vector<ContactPoint> Seen(const std::vector<ContactPoint>& fromA, bool flip) {
    std::vector<ContactPoint> out = fromA;
    if (flip) {
        for (auto& p : out) {
            p.normal = -p.normal;
            std::swap(p.thisCollider, p.otherCollider);
        }
    }
    return out;
}

void Deliver(const EnterEvent& e) {
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b || !TakesPart(*a) || !TakesPart(*b)) return;
    Rigidbody* bodyA = e.bodyA.get();
    Rigidbody* bodyB = e.bodyB.get();
    if (e.trigger) {
        TellSide(*a, bodyA, [&](Component& c) { c.OnTriggerEnter(*b); });
        TellSide(*b, bodyB, [&](Component& c) { c.OnTriggerEnter(*a); });
        return;
    }
    Collision forA{b, bodyB, e.velocityB - e.velocityA, Seen(e.points, false)};
    TellSide(*a, bodyA, [&](Component& c) { c.OnCollisionEnter(forA); });
    Collision forB{a, bodyA, e.velocityA - e.velocityB, Seen(e.points, true)};
    TellSide(*b, bodyB, [&](Component& c) { c.OnCollisionEnter(forB); });
}

Vector3 VelocityOf(const BodyEntry* b) {
    return b ? b->velocityBeforeStep : math::kZero;
}

}  // namespace

void WorldState::ReportContacts() {
    std::vector<PairContact> pairs;
    std::unordered_map<PairKey, size_t, PairKeyHash> indexOf;
    const int manifolds = dispatcher.getNumManifolds();
    for (int i = 0; i < manifolds; ++i) {
        const btPersistentManifold* m = dispatcher.getManifoldByIndexInternal(i);
        if (m->getNumContacts() == 0) continue;
        const CollisionTag* t0 = TagOf(m->getBody0());
        const CollisionTag* t1 = TagOf(m->getBody1());
        if (!t0 || !t1 || (!t0->body && !t1->body)) continue;
        const int l0 = LayerOf(*t0);
        const int l1 = LayerOf(*t1);
        if (l0 < 0 || l1 < 0 || LayersIgnored(l0, l1)) continue;
        for (int j = 0; j < m->getNumContacts(); ++j) {
            const btManifoldPoint& p = m->getContactPoint(j);
            Collider* c0 = ColliderAt(*t0, p.m_index0);
            Collider* c1 = ColliderAt(*t1, p.m_index1);
            if (!c0 || !c1 || c0 == c1) continue;
            const bool swap = c1->slotId().serial < c0->slotId().serial;
            const PairKey key = swap ? PairKey{c1->slotId().serial, c0->slotId().serial}
                                     : PairKey{c0->slotId().serial, c1->slotId().serial};
            auto [it, added] = indexOf.try_emplace(key, pairs.size());
            if (added) {
                PairContact pc;
                pc.a = swap ? c1 : c0;
                pc.b = swap ? c0 : c1;
                pc.bodyA = swap ? t1->body : t0->body;
                pc.bodyB = swap ? t0->body : t1->body;
                pc.deepest = p.getDistance();
                pairs.push_back(std::move(pc));
            }
            PairContact& pc = pairs[it->second];
            pc.deepest = std::min(pc.deepest, p.getDistance());
            // Bullet's normal points from body 1 towards body 0.
            const Vector3 normal = FromBt(p.m_normalWorldOnB);
            ContactPoint cp;
            cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
            cp.normal = swap ? -normal : normal;
            cp.separation = p.getDistance();
            cp.thisCollider = pc.a;
            cp.otherCollider = pc.b;
            pc.points.push_back(cp);
        }
    }

    std::unordered_set<PairKey, PairKeyHash> now;
    std::vector<EnterEvent> events;
    for (const auto& [key, index] : indexOf) {
        if (pairs[index].deepest < 0 || touching.contains(key)) now.insert(key);
    }
    // Walk the pairs in manifold order so events come in a stable order.
    for (const PairContact& pc : pairs) {
        const PairKey key{pc.a->slotId().serial, pc.b->slotId().serial};
        if (!now.contains(key) || touching.contains(key)) continue;
        EnterEvent e;
        e.trigger = pc.a->isTrigger() || pc.b->isTrigger();
        e.a = pc.a;
        e.b = pc.b;
        e.bodyA = pc.bodyA ? pc.bodyA->owner : nullptr;
        e.bodyB = pc.bodyB ? pc.bodyB->owner : nullptr;
        e.velocityA = VelocityOf(pc.bodyA);
        e.velocityB = VelocityOf(pc.bodyB);
        if (!e.trigger) e.points = pc.points;
        events.push_back(std::move(e));
    }
    touching = std::move(now);
    for (const EnterEvent& e : events) Deliver(e);
}

}  // namespace physics_detail
}  // namespace rollover

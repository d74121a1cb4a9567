// Enter events after a step. The contact manifolds Bullet keeps are read once per step and turned
// into pairs of colliders; a pair starts touching at the first contact point closer than the
// contact offset and stays touching while any contact point is left, so a resting contact that breathes
// around zero does not report again. The events of a step are collected first and delivered after,
// checking before every call that the receiver is still alive, enabled and not being destroyed,
// since earlier callbacks may have changed the scene.

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/physics/Collision.h"
#include "platform/physics/WorldState.h"

namespace rollover {

Object& Collision::object() const {
    return collider->object();
}

namespace physics_detail {

namespace {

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

// Bullet's solver stops a body at a contact it foresees, before the shapes overlap; a point this
// close counts as touching.
constexpr float kContactOffset = 0.01f;

Vector3 VelocityOf(const BodyEntry* b) {
    return b ? b->velocityBeforeStep : math::kZero;
}

}  // namespace

void WorldState::ReportContacts() {
    // The contact points of the step in runs that touch the same two colliders, tagged with
    // their pair; then their order by pair, keeping the manifold order within a pair.
    std::vector<ContactHit>& hits = contactHits;
    hits.clear();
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
        // Points of one manifold almost always share their parts; a run of points with the same
        // parts is one hit.
        const int points = m->getNumContacts();
        for (int j = 0; j < points;) {
            const btManifoldPoint& p = m->getContactPoint(j);
            int end = j + 1;
            float deepest = p.getDistance();
            while (end < points && m->getContactPoint(end).m_index0 == p.m_index0 &&
                   m->getContactPoint(end).m_index1 == p.m_index1) {
                deepest = std::min(deepest, m->getContactPoint(end++).getDistance());
            }
            Collider* c0 = ColliderAt(*t0, p.m_index0);
            Collider* c1 = ColliderAt(*t1, p.m_index1);
            if (c0 && c1 && c0 != c1) {
                ContactHit h;
                h.swap = c1->slotId().serial < c0->slotId().serial;
                h.key = h.swap ? PairKey{c1->slotId().serial, c0->slotId().serial}
                               : PairKey{c0->slotId().serial, c1->slotId().serial};
                h.manifold = m;
                h.firstPoint = j;
                h.endPoint = end;
                h.deepest = deepest;
                h.a = h.swap ? c1 : c0;
                h.b = h.swap ? c0 : c1;
                h.bodyA = h.swap ? t1->body : t0->body;
                h.bodyB = h.swap ? t0->body : t1->body;
                hits.push_back(h);
            }
            j = end;
        }
    }
    // Sorting small keys with the hit's index is several times cheaper than moving whole hits.
    std::vector<std::pair<PairKey, uint32_t>>& byPair = contactOrder;
    byPair.clear();
    for (size_t i = 0; i < hits.size(); ++i) byPair.emplace_back(hits[i].key, static_cast<uint32_t>(i));
    std::sort(byPair.begin(), byPair.end(), [](const auto& x, const auto& y) {
        return x.first == y.first ? x.second < y.second : PairKeyLess{}(x.first, y.first);
    });

    // The pairs touching now, in key order; the new ones among them by their first contact.
    std::vector<PairKey>& now = touchingNext;
    now.clear();
    struct NewPair {
        uint32_t order;
        size_t first, last;  // its run in byPair
    };
    std::vector<NewPair> fresh;
    size_t t = 0;  // walks `touching` alongside, both being sorted
    for (size_t i = 0; i < byPair.size();) {
        const PairKey& key = byPair[i].first;
        size_t j = i;
        float deepest = hits[byPair[i].second].deepest;
        for (; j < byPair.size() && byPair[j].first == key; ++j) {
            deepest = std::min(deepest, hits[byPair[j].second].deepest);
        }
        while (t < touching.size() && PairKeyLess{}(touching[t], key)) ++t;
        const bool before = t < touching.size() && touching[t] == key;
        if (deepest < kContactOffset || before) {
            now.push_back(key);
            if (!before) fresh.push_back({byPair[i].second, i, j});
        }
        i = j;
    }
    std::sort(fresh.begin(), fresh.end(),
              [](const NewPair& x, const NewPair& y) { return x.order < y.order; });

    std::vector<EnterEvent> events;
    events.reserve(fresh.size());
    for (const NewPair& n : fresh) {
        const ContactHit& h = hits[byPair[n.first].second];
        EnterEvent e;
        e.trigger = h.a->isTrigger() || h.b->isTrigger();
        e.a = h.a;
        e.b = h.b;
        e.bodyA = h.bodyA ? h.bodyA->owner : nullptr;
        e.bodyB = h.bodyB ? h.bodyB->owner : nullptr;
        e.velocityA = VelocityOf(h.bodyA);
        e.velocityB = VelocityOf(h.bodyB);
        if (!e.trigger) {
            for (size_t k = n.first; k < n.last; ++k) {
                const ContactHit& run = hits[byPair[k].second];
                for (int j = run.firstPoint; j < run.endPoint; ++j) {
                    const btManifoldPoint& p = run.manifold->getContactPoint(j);
                    // Bullet's normal points from body 1 towards body 0; ours point from b to a.
                    const Vector3 normal = FromBt(p.m_normalWorldOnB);
                    ContactPoint cp;
                    cp.point = FromBt((p.getPositionWorldOnA() + p.getPositionWorldOnB()) * 0.5f);
                    cp.normal = run.swap ? -normal : normal;
                    cp.separation = p.getDistance();
                    cp.thisCollider = h.a;
                    cp.otherCollider = h.b;
                    e.points.push_back(cp);
                }
            }
        }
        events.push_back(std::move(e));
    }
    std::swap(touching, touchingNext);
    for (const EnterEvent& e : events) Deliver(e);
}

}  // namespace physics_detail
}  // namespace rollover

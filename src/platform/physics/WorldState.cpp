// Design note: the world keeps one entry per enabled rigid body and collider and does all of its
// Bullet work in Sync, at the start of each step and before each ray cast. The scene gives no notice
// of moved transforms or changed parents, so each collider keeps a copy of the local poses on its
// way to the root; when that copy, the set of bodies and the collider's own fields still match, the
// collider is skipped, else its body, shape and pose are worked out again and compared with what
// Bullet was last given. Static colliders are kept asleep so Bullet skips them until something
// awake comes near; whatever moves or leaves wakes the bodies around it, so none is left resting
// on nothing.

#include "platform/physics/WorldState.h"

#include <algorithm>

#include "platform/loop/Engine.h"

namespace rollover {
namespace physics_detail {

namespace {

constexpr float kMaxDepenetrationSpeed = 10.0f;  // units/s
constexpr float kFixedStep = static_cast<float>(kFixedDeltaTime);
constexpr int kSolverIterations = 6;
constexpr float kSleepAfter = 0.5f;  // seconds below Bullet's sleeping speeds

std::unique_ptr<btCollisionShape> MakeShape(const ColliderShape& s) {
    switch (s.kind) {
        case ColliderShape::Kind::Box: {
            // Bullet keeps a box's margin inside its extents; on a box thinner than the default
            // margin that leaves a negative core and the box jitters without ever settling.
            auto box = std::make_unique<btBoxShape>(ToBt(s.halfExtents));
            const float thinnest = std::min({s.halfExtents.x, s.halfExtents.y, s.halfExtents.z});
            box->setMargin(std::clamp(0.25f * thinnest, 0.001f, box->getMargin()));
            return box;
        }
        case ColliderShape::Kind::Sphere:
            return std::make_unique<btSphereShape>(s.radius);
        case ColliderShape::Kind::Capsule: {
            const float cylinder = std::max(0.0f, s.height - 2.0f * s.radius);
            if (s.direction == 0) return std::make_unique<btCapsuleShapeX>(s.radius, cylinder);
            if (s.direction == 2) return std::make_unique<btCapsuleShapeZ>(s.radius, cylinder);
            return std::make_unique<btCapsuleShape>(s.radius, cylinder);
        }
    }
    return std::make_unique<btSphereShape>(0.0f);
}

float Volume(const ColliderShape& s) {
    constexpr float kBall = 4.0f / 3.0f * math::kPi;
    switch (s.kind) {
        case ColliderShape::Kind::Box:
            return 8.0f * s.halfExtents.x * s.halfExtents.y * s.halfExtents.z;
        case ColliderShape::Kind::Sphere:
            return kBall * s.radius * s.radius * s.radius;
        case ColliderShape::Kind::Capsule:
            return math::kPi * s.radius * s.radius * std::max(0.0f, s.height - 2.0f * s.radius) +
                   kBall * s.radius * s.radius * s.radius;
    }
    return 0;
}

// Diagonal inertia of the body's solid parts about its origin: mass shared by volume, each part's
// own inertia turned into the body's axes, plus its offset (parallel axes).
btVector3 BodyInertia(const BodyEntry& b, float mass) {
    if (b.parts.empty()) return btVector3(0.1f, 0.1f, 0.1f) * mass;  // a ball of radius 0.5
    float total = 0;
    for (const ColliderEntry* p : b.parts) total += Volume(p->shape);
    btVector3 inertia(0, 0, 0);
    for (const ColliderEntry* p : b.parts) {
        const float m =
            total > 0 ? mass * Volume(p->shape) / total : mass / static_cast<float>(b.parts.size());
        btVector3 own(0, 0, 0);
        p->btShape->calculateLocalInertia(m, own);
        const btMatrix3x3 r(ToBt(p->rotation));
        const btVector3 d = ToBt(p->position);
        for (int k = 0; k < 3; ++k) {
            float sum = 0;
            for (int j = 0; j < 3; ++j) sum += r[k][j] * r[k][j] * own[j];
            inertia[k] += sum + m * (d.length2() - d[k] * d[k]);
        }
    }
    return inertia;
}

// Pose of a collider's centre in its body's frame (unscaled), and the collider's absolute scale.
void PlacementInBody(const Collider& c, const Object& bodyObject, Vector3& position, Quaternion& rotation,
                     Vector3& scale) {
    Vector3 p = c.center();
    Quaternion q = math::kIdentity;
    Vector3 s{1, 1, 1};
    for (const Transform* t = &c.transform(); t && &t->object() != &bodyObject; t = t->parent()) {
        p = t->localPosition() + t->localRotation() * (t->localScale() * p);
        q = t->localRotation() * q;
        s = t->localScale() * s;
    }
    const Vector3 bodyScale = bodyObject.transform().lossyScale();
    position = bodyScale * p;
    rotation = q;
    scale = glm::abs(bodyScale * s);
}

btVector3 FreeAxes(RigidbodyConstraints set, RigidbodyConstraints x, RigidbodyConstraints y,
                   RigidbodyConstraints z) {
    return btVector3(HasConstraints(set, x) ? 0.0f : 1.0f, HasConstraints(set, y) ? 0.0f : 1.0f,
                     HasConstraints(set, z) ? 0.0f : 1.0f);
}

// True when nothing on the way from `t` to the root has changed since `chain` was recorded; past
// the first `poseLinks` links, only changes of scale or parent count.
bool ChainUnchanged(const Transform* t, const std::vector<ChainLink>& chain, size_t poseLinks = SIZE_MAX) {
    for (size_t i = 0; i < chain.size(); ++i) {
        const ChainLink& link = chain[i];
        if (t != link.transform) return false;
        if (i < poseLinks ? t->changeCount() != link.changes : t->scaleChangeCount() != link.scaleChanges) {
            return false;
        }
        t = t->parent();
    }
    return t == nullptr;
}

struct WakeBodies : btBroadphaseAabbCallback {
    bool process(const btBroadphaseProxy* proxy) override {
        btRigidBody* rb = btRigidBody::upcast(static_cast<btCollisionObject*>(proxy->m_clientObject));
        if (rb && !rb->isStaticObject()) rb->activate(true);
        return true;
    }
};

bool AtOrigin(const ColliderEntry& c) {
    return c.position == math::kZero && c.rotation == math::kIdentity;
}

void RecordChain(const Transform* t, std::vector<ChainLink>& chain) {
    chain.clear();
    for (; t; t = t->parent()) chain.push_back({t, t->changeCount(), t->scaleChangeCount()});
}

}  // namespace

int LayerOf(const CollisionTag& tag) {
    if (tag.collider) return tag.collider->owner ? tag.collider->owner->object().layer() : -1;
    if (tag.body) return tag.body->owner ? tag.body->owner->object().layer() : -1;
    return -1;
}

bool PairFilter::needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const {
    if (!(proxy0->m_collisionFilterGroup & proxy1->m_collisionFilterMask) ||
        !(proxy1->m_collisionFilterGroup & proxy0->m_collisionFilterMask)) {
        return false;
    }
    const CollisionTag* a = TagOf(static_cast<const btCollisionObject*>(proxy0->m_clientObject));
    const CollisionTag* b = TagOf(static_cast<const btCollisionObject*>(proxy1->m_clientObject));
    if (!a || !b) return true;
    if (!a->body && !b->body) return false;
    if (a->body == b->body) return false;
    if (a->body && b->body && !ignoredBodies_.empty() && a->body->owner && b->body->owner &&
        ignoredBodies_.contains(BodyPair(*a->body->owner, *b->body->owner))) {
        return false;
    }
    // A body without solid colliders only carries its triggers.
    if (!a->collider && a->body && a->body->parts.empty()) return false;
    if (!b->collider && b->body && b->body->parts.empty()) return false;
    // Solid shapes of which neither side is a simulated body never push each other and send no
    // events (a kinematic piece resting on the road, two kinematic pieces of one object); only a
    // trigger still meets a kinematic body.
    auto simulated = [](const CollisionTag& t) {
        return !t.collider && t.body && !t.body->applied.kinematic;
    };
    auto trigger = [](const CollisionTag& t) { return t.collider && t.collider->trigger; };
    if (!simulated(*a) && !simulated(*b) && !trigger(*a) && !trigger(*b)) return false;
    return true;
}

bool LayerDispatcher::needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) {
    if (!btCollisionDispatcher::needsCollision(body0, body1)) return false;
    const CollisionTag* a = TagOf(body0);
    const CollisionTag* b = TagOf(body1);
    if (!a || !b) return true;
    const int la = LayerOf(*a);
    const int lb = LayerOf(*b);
    if (la < 0 || lb < 0) return false;
    return ((ignored_[static_cast<size_t>(la)] >> lb) & 1u) == 0;
}

void DynamicsWorld::solveConstraints(btContactSolverInfo& solverInfo) {
    for (int i = 0; i < m_dispatcher1->getNumManifolds(); ++i) {
        btPersistentManifold* m = m_dispatcher1->getManifoldByIndexInternal(i);
        for (int j = 0; j < m->getNumContacts(); ++j) {
            btManifoldPoint& p = m->getContactPoint(j);
            if (p.getDistance() < -maxCorrectedDepth) p.setDistance(-maxCorrectedDepth);
        }
    }
    btDiscreteDynamicsWorld::solveConstraints(solverInfo);
}

void DynamicsWorld::predictUnconstraintMotion(btScalar timeStep) {
    // Bullet damps and predicts every body, asleep or not. A sleeping body has no velocity, so its
    // prediction is where it stands; most loose pieces of a level are asleep.
    for (int i = 0; i < m_nonStaticRigidBodies.size(); ++i) {
        btRigidBody& body = *m_nonStaticRigidBodies[i];
        if (body.isStaticOrKinematicObject()) continue;
        if (!body.isActive()) {
            body.setInterpolationWorldTransform(body.getWorldTransform());
            continue;
        }
        body.applyDamping(timeStep);
        body.predictIntegratedTransform(timeStep, body.getInterpolationWorldTransform());
    }
}

void DynamicsWorld::updateAabbs() {
    if (!aabbsFresh) btDiscreteDynamicsWorld::updateAabbs();
}

WorldState::WorldState(Engine& e) : engine(e) {
    world.setGravity(ToBt(gravity));
    boxSphere.m_swapped = true;
    dispatcher.registerCollisionCreateFunc(SPHERE_SHAPE_PROXYTYPE, BOX_SHAPE_PROXYTYPE, &sphereBox);
    dispatcher.registerCollisionCreateFunc(BOX_SHAPE_PROXYTYPE, SPHERE_SHAPE_PROXYTYPE, &boxSphere);
    world.setForceUpdateAllAabbs(false);
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(&filter);
    // Loose pieces pile up in every level: six solver passes hold a pile as well as ten, and a body
    // that has been still for half a second goes to sleep (Bullet waits two).
    world.getSolverInfo().m_numIterations = kSolverIterations;
    gDeactivationTime = kSleepAfter;
    // The solver pushes a contact of depth d apart at d * erp / step; capping d caps that speed.
    const btContactSolverInfo& info = world.getSolverInfo();
    world.maxCorrectedDepth = kMaxDepenetrationSpeed * kFixedStep / std::max(info.m_erp, info.m_erp2);
}

WorldState::~WorldState() {
    for (auto& b : bodies) {
        if (b->owner) b->owner->LeaveWorld();
    }
    for (auto& c : colliders) {
        if (c->owner) c->owner->LeaveWorld();
        if (c->object) world.removeCollisionObject(c->object.get());
    }
    for (auto& b : bodies) {
        if (b->inWorld) world.removeRigidBody(b->rb.get());
    }
    broadphase.getOverlappingPairCache()->setOverlapFilterCallback(nullptr);
}

BodyEntry* WorldState::BodyFor(const Collider& c) const {
    if (bodyOfObject.empty()) return nullptr;
    for (const Transform* t = &c.transform(); t; t = t->parent()) {
        auto it = bodyOfObject.find(&t->object());
        if (it != bodyOfObject.end()) return it->second;
    }
    return nullptr;
}

Collider* WorldState::ColliderAt(const CollisionTag& tag, int childIndex) const {
    if (tag.collider) return tag.collider->owner;
    if (!tag.body) return nullptr;
    const auto& parts = tag.body->parts;
    if (childIndex >= 0 && static_cast<size_t>(childIndex) < parts.size())
        return parts[static_cast<size_t>(childIndex)]->owner;
    return parts.size() == 1 ? parts[0]->owner : nullptr;
}

void WorldState::Purge() {
    removals = false;
    for (auto& c : colliders) {
        if (!c->owner) Detach(*c);
    }
    for (auto& b : bodies) {
        if (!b->owner) RemoveBody(*b);
    }
    std::erase_if(colliders, [](const auto& c) { return !c->owner; });
    std::erase_if(bodies, [](const auto& b) { return !b->owner; });
    bodiesAdded = true;  // a second body on an object may take the place of one that left
}

void WorldState::WakeAround(const btCollisionObject& o) {
    btVector3 low, high;
    o.getCollisionShape()->getAabb(o.getWorldTransform(), low, high);
    const btVector3 contactGap(0.05f, 0.05f, 0.05f);  // include what merely rests against it
    WakeBodies wake;
    broadphase.aabbTest(low - contactGap, high + contactGap, wake);
}

void WorldState::RemoveBody(BodyEntry& b) {
    for (ColliderEntry* c : std::vector<ColliderEntry*>(b.parts)) Detach(*c);
    for (ColliderEntry* c : std::vector<ColliderEntry*>(b.triggers)) Detach(*c);
    if (b.inWorld) {
        WakeAround(*b.rb);
        world.removeRigidBody(b.rb.get());
    }
    b.inWorld = false;
}

void WorldState::Refilter(BodyEntry& b) {
    b.rebuild = true;  // the next sync takes the body out and adds it again
    for (ColliderEntry* c : b.triggers) {
        world.removeCollisionObject(c->object.get());
        world.addCollisionObject(c->object.get(), btBroadphaseProxy::SensorTrigger,
                                 btBroadphaseProxy::AllFilter);
    }
}

void WorldState::Detach(ColliderEntry& c) {
    if (!c.placed) return;
    if (c.object) {
        WakeAround(*c.object);
        world.removeCollisionObject(c.object.get());
        c.object.reset();
    }
    if (c.body) {
        std::erase(c.body->parts, &c);
        std::erase(c.body->triggers, &c);
        c.body->rebuild = true;
    }
    if (c.btShape) retiredShapes.push_back(std::move(c.btShape));
    c.placed = false;
    c.body = nullptr;
    c.childIndex = -1;
}

void WorldState::Attach(ColliderEntry& c) {
    c.btShape = MakeShape(c.shape);
    c.tag = {c.body, nullptr};
    c.placed = true;
    if (c.body && !c.trigger) {
        c.body->parts.push_back(&c);
        c.body->rebuild = true;
        return;
    }
    c.tag.collider = &c;
    c.object = std::make_unique<btCollisionObject>();
    btCollisionObject& o = *c.object;
    o.setCollisionShape(c.btShape.get());
    o.setUserPointer(&c.tag);
    const int response = c.trigger ? btCollisionObject::CF_NO_CONTACT_RESPONSE : 0;
    if (c.body) {
        // A trigger riding on a body: moved with it every step, so kinematic and never asleep.
        o.setCollisionFlags(btCollisionObject::CF_KINEMATIC_OBJECT | response);
        o.forceActivationState(DISABLE_DEACTIVATION);
        c.body->triggers.push_back(&c);
        world.addCollisionObject(&o, btBroadphaseProxy::SensorTrigger, btBroadphaseProxy::AllFilter);
    } else {
        o.setCollisionFlags(btCollisionObject::CF_STATIC_OBJECT | response);
        o.setWorldTransform(ToBt(c.position, c.rotation));
        o.forceActivationState(ISLAND_SLEEPING);
        world.addCollisionObject(&o, btBroadphaseProxy::StaticFilter,
                                 btBroadphaseProxy::AllFilter ^ btBroadphaseProxy::StaticFilter);
        WakeAround(o);
    }
}

void WorldState::SyncCollider(ColliderEntry& c) {
    const Collider& col = *c.owner;
    if (c.placed && c.bodiesVersion == bodiesVersion && col.isTrigger() == c.trigger &&
        col.center() == c.center && ChainUnchanged(&col.transform(), c.chain, c.poseLinks) &&
        col.ScaledShape(c.scale) == c.shape) {
        return;
    }
    RecordChain(&col.transform(), c.chain);
    c.bodiesVersion = bodiesVersion;
    c.center = col.center();
    BodyEntry* body = BodyFor(col);
    c.poseLinks = c.chain.size();
    for (size_t i = 0; body && i < c.chain.size(); ++i) {
        if (c.chain[i].transform == &body->owner->transform()) c.poseLinks = i;
    }
    Vector3 position;
    Quaternion rotation;
    Vector3 scale;
    if (body) {
        PlacementInBody(col, body->owner->object(), position, rotation, scale);
    } else {
        const Transform& t = col.transform();
        position = t.TransformPoint(col.center());
        rotation = t.rotation();
        scale = glm::abs(t.lossyScale());
    }
    c.scale = scale;
    const ColliderShape shape = col.ScaledShape(scale);
    const bool trigger = col.isTrigger();
    if (!c.placed || body != c.body || trigger != c.trigger || !(shape == c.shape)) {
        Detach(c);
        c.body = body;
        c.trigger = trigger;
        c.shape = shape;
        c.position = position;
        c.rotation = rotation;
        Attach(c);
        return;
    }
    if (position == c.position && rotation == c.rotation) return;
    c.position = position;
    c.rotation = rotation;
    if (!body) {
        if (!trigger) WakeAround(*c.object);  // nothing rests on a trigger where it was
        c.object->setWorldTransform(ToBt(position, rotation));
        world.updateSingleAabb(c.object.get());
        WakeAround(*c.object);
    } else if (!trigger && !body->rebuild) {
        if (body->direct || (body->parts.size() == 1 && AtOrigin(c))) {
            body->rebuild = true;  // to or from a shape used directly
        } else {
            body->compound.updateChildTransform(c.childIndex, ToBt(position, rotation));
            body->massDirty = true;
        }
    }
}

void WorldState::ApplyMass(BodyEntry& b) {
    btRigidBody& rb = *b.rb;
    const bool kinematic = b.applied.kinematic;
    const float mass = kinematic ? 0.0f : b.applied.mass;
    rb.setMassProps(mass, kinematic ? btVector3(0, 0, 0) : BodyInertia(b, mass));
    rb.updateInertiaTensor();
    // A zero mass marks the body static; a kinematic body must stay kinematic.
    int flags = rb.getCollisionFlags() &
                ~(btCollisionObject::CF_STATIC_OBJECT | btCollisionObject::CF_KINEMATIC_OBJECT);
    if (kinematic) flags |= btCollisionObject::CF_KINEMATIC_OBJECT;
    rb.setCollisionFlags(flags);
    b.appliedGravity = b.applied.useGravity && !kinematic ? gravity : math::kZero;
    rb.setGravity(ToBt(b.appliedGravity));
    b.massDirty = false;
}

void WorldState::ApplyConstraints(BodyEntry& b) {
    btRigidBody& rb = *b.rb;
    using C = RigidbodyConstraints;
    const C k = b.applied.constraints;
    const btVector3 linear = FreeAxes(k, C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ);
    const btVector3 angular = FreeAxes(k, C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ);
    rb.setLinearFactor(linear);
    rb.setAngularFactor(angular);
    rb.setLinearVelocity(rb.getLinearVelocity() * linear);
    rb.setAngularVelocity(rb.getAngularVelocity() * angular);
    // Gravity is ours to set; the gyroscopic term would turn a body about frozen axes.
    int flags = rb.getFlags() | BT_DISABLE_WORLD_GRAVITY | BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    if ((k & C::FreezeRotation) != C::None) flags &= ~BT_ENABLE_GYROSCOPIC_FORCE_IMPLICIT_BODY;
    rb.setFlags(flags);
}

void WorldState::RebuildBody(BodyEntry& b) {
    Rigidbody& r = *b.owner;
    const BodySettings now{r.mass(), r.isKinematic(), r.useGravity(), r.constraints()};
    const bool created = !b.rb;
    const bool switched = !created && now.kinematic != b.applied.kinematic;
    if (b.inWorld) {
        WakeAround(*b.rb);
        world.removeRigidBody(b.rb.get());
    }
    b.inWorld = false;

    while (b.compound.getNumChildShapes() > 0)
        b.compound.removeChildShapeByIndex(b.compound.getNumChildShapes() - 1);
    // A body of one collider centred on it (most loose pieces) uses that shape directly: Bullet's
    // compound algorithms cost several times the plain shape's.
    b.direct = b.parts.size() == 1 && AtOrigin(*b.parts[0]);
    for (size_t i = 0; i < b.parts.size() && !b.direct; ++i) {
        b.compound.addChildShape(ToBt(b.parts[i]->position, b.parts[i]->rotation), b.parts[i]->btShape.get());
        b.parts[i]->childIndex = static_cast<int>(i);
    }
    if (b.direct) b.parts[0]->childIndex = 0;
    btCollisionShape* shape = b.parts.empty() ? static_cast<btCollisionShape*>(&emptyShape)
                              : b.direct      ? b.parts[0]->btShape.get()
                                              : &b.compound;
    if (created) {
        const Transform& t = r.transform();
        b.syncedPosition = t.position();
        b.syncedRotation = t.rotation();
        btRigidBody::btRigidBodyConstructionInfo info(0, nullptr, shape);
        info.m_startWorldTransform = ToBt(b.syncedPosition, b.syncedRotation);
        b.rb = std::make_unique<btRigidBody>(info);
        b.rb->setUserPointer(&b.tag);
    } else {
        b.rb->setCollisionShape(shape);
    }
    btRigidBody& rb = *b.rb;
    b.applied = now;
    ApplyMass(b);
    // A kinematic body that stays put sleeps too, so Bullet stops testing it against what it rests
    // in (held pieces inside their object's trigger); moving it wakes it.
    rb.forceActivationState(ACTIVE_TAG);
    rb.setDeactivationTime(0);
    if (now.kinematic && switched) {
        rb.setLinearVelocity(btVector3(0, 0, 0));
        rb.setAngularVelocity(btVector3(0, 0, 0));
    } else if (!now.kinematic && (created || switched)) {
        rb.setLinearVelocity(ToBt(r.pendingVelocity_.value_or(math::kZero)));
        rb.setAngularVelocity(ToBt(r.pendingAngularVelocity_.value_or(math::kZero)));
        r.pendingVelocity_.reset();
        r.pendingAngularVelocity_.reset();
    }
    ApplyConstraints(b);

    const int group = now.kinematic ? btBroadphaseProxy::KinematicFilter : btBroadphaseProxy::DefaultFilter;
    world.addRigidBody(&rb, group, btBroadphaseProxy::AllFilter);
    rb.setGravity(ToBt(b.appliedGravity));
    b.inWorld = true;
    b.rebuild = false;
}

void WorldState::SyncBodyPose(BodyEntry& b) {
    Rigidbody& r = *b.owner;
    btRigidBody& rb = *b.rb;
    Transform& t = r.transform();
    if (!r.pendingMove_ && ChainUnchanged(&t, b.chain)) return;
    const Vector3 position = t.position();
    const Quaternion rotation = t.rotation();
    if (position != b.syncedPosition || rotation != b.syncedRotation) {
        const btTransform x = ToBt(position, rotation);
        rb.setWorldTransform(x);
        rb.setInterpolationWorldTransform(x);
        rb.activate(true);
        world.updateSingleAabb(&rb);
        b.syncedPosition = position;
        b.syncedRotation = rotation;
    }
    if (r.pendingMove_) {
        t.SetPosition(*r.pendingMove_);
        r.pendingMove_.reset();
        b.syncedPosition = t.position();
        const btTransform x = ToBt(b.syncedPosition, b.syncedRotation);
        rb.setWorldTransform(x);
        // A kinematic body keeps its previous pose as the start of the step, so the step gives it
        // the velocity of the move.
        if (!b.applied.kinematic) rb.setInterpolationWorldTransform(x);
        rb.activate(true);
        world.updateSingleAabb(&rb);
    }
    RecordChain(&t, b.chain);
}

void WorldState::PlaceTriggers(BodyEntry& b) {
    if (b.triggers.empty()) return;
    const btTransform& body = b.rb->getWorldTransform();
    for (ColliderEntry* c : b.triggers) {
        c->object->setWorldTransform(body * ToBt(c->position, c->rotation));
        world.updateSingleAabb(c->object.get());
    }
}

void WorldState::Sync() {
    if (removals) Purge();
    if (bodiesAdded) {
        bodiesAdded = false;
        for (auto& b : bodies) {
            if (bodyOfObject.try_emplace(&b->owner->object(), b.get()).second) ++bodiesVersion;
        }
    }
    for (auto& c : colliders) SyncCollider(*c);
    for (auto& entry : bodies) {
        BodyEntry& b = *entry;
        if (bodyOfObject.find(&b.owner->object())->second != &b)
            continue;  // a second body on one object stays out
        const Rigidbody& r = *b.owner;
        const BodySettings now{r.mass(), r.isKinematic(), r.useGravity(), r.constraints()};
        BodySettings sameConstraints = b.applied;
        sameConstraints.constraints = now.constraints;
        if (b.rebuild || !b.rb || !(now == sameConstraints)) {
            RebuildBody(b);
        } else {
            if (now.constraints != b.applied.constraints) {
                b.applied.constraints = now.constraints;
                ApplyConstraints(b);
                if (!b.applied.kinematic) b.rb->activate(true);
            }
            if (b.massDirty) {
                ApplyMass(b);
                world.updateSingleAabb(b.rb.get());
            }
        }
        const Vector3 g = b.applied.useGravity && !b.applied.kinematic ? gravity : math::kZero;
        if (g != b.appliedGravity) {
            b.appliedGravity = g;
            b.rb->setGravity(ToBt(g));
            b.rb->activate(true);
        }
        SyncBodyPose(b);
        PlaceTriggers(b);
    }
    retiredShapes.clear();
}

void WorldState::WriteBack(BodyEntry& b) {
    btRigidBody& rb = *b.rb;
    using C = RigidbodyConstraints;
    const C k = b.applied.constraints;
    if (k != C::None) {
        // Freezes hold exactly: undo any drift the solver left on the frozen axes.
        btTransform x = rb.getWorldTransform();
        btVector3 p = x.getOrigin();
        btVector3 v = rb.getLinearVelocity();
        btVector3 w = rb.getAngularVelocity();
        const btVector3 before = ToBt(b.positionBeforeStep);
        const C frozenPosition[3] = {C::FreezePositionX, C::FreezePositionY, C::FreezePositionZ};
        const C frozenRotation[3] = {C::FreezeRotationX, C::FreezeRotationY, C::FreezeRotationZ};
        for (int i = 0; i < 3; ++i) {
            if (HasConstraints(k, frozenPosition[i])) {
                p[i] = before[i];
                v[i] = 0;
            }
            if (HasConstraints(k, frozenRotation[i])) w[i] = 0;
        }
        x.setOrigin(p);
        if (HasConstraints(k, C::FreezeRotation)) x.setRotation(ToBt(b.rotationBeforeStep));
        rb.setWorldTransform(x);
        rb.setInterpolationWorldTransform(x);
        rb.setLinearVelocity(v);
        rb.setAngularVelocity(w);
    }
    const btTransform& x = rb.getWorldTransform();
    Transform& t = b.owner->transform();
    t.SetPositionAndRotation(FromBt(x.getOrigin()), FromBt(x.getRotation()));
    b.syncedPosition = t.position();
    b.syncedRotation = t.rotation();
    RecordChain(&t, b.chain);
}

void WorldState::Step() {
    Sync();
    for (auto& entry : bodies) {
        BodyEntry& b = *entry;
        std::vector<Rigidbody::QueuedForce> forces = std::move(b.owner->forces_);
        b.owner->forces_.clear();
        if (!b.inWorld || b.applied.kinematic) continue;
        btRigidBody& rb = *b.rb;
        for (const auto& f : forces) {
            switch (f.mode) {
                case ForceMode::Force:
                    rb.applyCentralForce(ToBt(f.value));
                    break;
                case ForceMode::Acceleration:
                    rb.applyCentralForce(ToBt(f.value * b.applied.mass));
                    break;
                case ForceMode::Impulse:
                    rb.applyCentralImpulse(ToBt(f.value));
                    break;
                case ForceMode::VelocityChange:
                    rb.applyCentralImpulse(ToBt(f.value * b.applied.mass));
                    break;
            }
            if (f.value != math::kZero) rb.activate(true);
        }
        b.velocityBeforeStep = FromBt(rb.getLinearVelocity());
        b.positionBeforeStep = FromBt(rb.getWorldTransform().getOrigin());
        // Only a body frozen in rotation is turned back after the step.
        if (HasConstraints(b.applied.constraints, RigidbodyConstraints::FreezeRotation)) {
            b.rotationBeforeStep = FromBt(rb.getWorldTransform().getRotation());
        }
        b.awakeBeforeStep = rb.isActive();
    }
    world.stepSimulation(kFixedStep, 1, kFixedStep);
    for (auto& entry : bodies) {
        BodyEntry& b = *entry;
        if (!b.inWorld) continue;
        if (b.applied.kinematic) {
            b.velocityBeforeStep = FromBt(b.rb->getLinearVelocity());
        } else if (b.awakeBeforeStep || b.rb->isActive()) {
            WriteBack(b);
        }
        PlaceTriggers(b);
    }
    world.aabbsFresh = false;
    world.updateAabbs();
    world.aabbsFresh = true;
    ReportContacts();
}

}  // namespace physics_detail

}  // namespace rollover

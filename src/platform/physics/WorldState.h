#pragma once
// Private to the physics module: the Bullet objects behind rigid bodies and colliders, the world
// that owns them, and conversions between our maths types and Bullet's. Game code never includes
// this header.

#include <BulletCollision/CollisionDispatch/btSphereBoxCollisionAlgorithm.h>
#include <btBulletDynamicsCommon.h>

#include <array>
#include <memory>
#include <set>
#include <unordered_map>
#include <vector>

#include "platform/math/Math.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rollover {

class Engine;
class Object;

namespace physics_detail {

[[nodiscard]] inline btVector3 ToBt(const Vector3& v) {
    return {v.x, v.y, v.z};
}
[[nodiscard]] inline Vector3 FromBt(const btVector3& v) {
    return {v.x(), v.y(), v.z()};
}
[[nodiscard]] inline btQuaternion ToBt(const Quaternion& q) {
    return {q.x, q.y, q.z, q.w};
}
[[nodiscard]] inline Quaternion FromBt(const btQuaternion& q) {
    return Quaternion(q.w(), q.x(), q.y(), q.z());
}
[[nodiscard]] inline btTransform ToBt(const Vector3& p, const Quaternion& q) {
    return btTransform(ToBt(q), ToBt(p));
}

struct BodyEntry;
struct ColliderEntry;

// The user pointer of every Bullet object we create: which body and, for objects that are a single
// collider (static colliders and the triggers of a body), which collider.
struct CollisionTag {
    BodyEntry* body = nullptr;
    ColliderEntry* collider = nullptr;
};

[[nodiscard]] inline const CollisionTag* TagOf(const btCollisionObject* o) {
    return o ? static_cast<const CollisionTag*>(o->getUserPointer()) : nullptr;
}

// One transform on the way from a collider or body to the root, as it was at the last sync.
struct ChainLink {
    const Transform* transform = nullptr;
    uint32_t changes = 0;
    uint32_t scaleChanges = 0;
};

struct ColliderEntry {
    Collider* owner = nullptr;  // nullptr once the component has left the world
    bool placed = false;        // in the world as below
    BodyEntry* body = nullptr;  // the body it is part of, or nullptr when static
    bool trigger = false;
    ColliderShape shape;
    std::unique_ptr<btCollisionShape> btShape;
    // Static colliders and triggers of a body are objects of their own; solid parts of a body are
    // children of its compound shape instead.
    std::unique_ptr<btCollisionObject> object;
    // Pose of the shape: in the body's frame for parts of a body, in the world for static ones.
    Vector3 position{0, 0, 0};
    Quaternion rotation{1, 0, 0, 0};
    int childIndex = -1;
    CollisionTag tag;
    // What the placement above was worked out from: when none of it changed, the sync skips it.
    std::vector<ChainLink> chain;
    // For a part of a body, the links below the body's own transform: from there up only the scale
    // counts, since moving the body does not move the collider within it.
    size_t poseLinks = 0;
    uint64_t bodiesVersion = 0;
    Vector3 center{0, 0, 0};
    Vector3 scale{1, 1, 1};
};

// The settings a body was last built with, to notice changes.
struct BodySettings {
    float mass = 1;
    bool kinematic = false;
    bool useGravity = true;
    RigidbodyConstraints constraints = RigidbodyConstraints::None;
    friend bool operator==(const BodySettings&, const BodySettings&) = default;
};

struct BodyEntry {
    Rigidbody* owner = nullptr;  // nullptr once the component has left the world
    btCompoundShape compound{false};
    std::unique_ptr<btRigidBody> rb;
    bool inWorld = false;
    bool rebuild = true;                   // compound, mass or category to be rebuilt
    bool massDirty = false;                // a part moved within the body: inertia to be worked out again
    bool direct = false;                   // the one part's shape stands in for the compound
    std::vector<ColliderEntry*> parts;     // compound child i is parts[i]
    std::vector<ColliderEntry*> triggers;  // trigger colliders riding on the body
    BodySettings applied;
    Vector3 appliedGravity{0, 0, 0};
    // The transform's world pose as last read or written, to notice moves by code, and the chain
    // of transforms it was worked out from.
    Vector3 syncedPosition{0, 0, 0};
    Quaternion syncedRotation{1, 0, 0, 0};
    std::vector<ChainLink> chain;
    Vector3 velocityBeforeStep{0, 0, 0};
    Vector3 positionBeforeStep{0, 0, 0};
    Quaternion rotationBeforeStep{1, 0, 0, 0};
    bool awakeBeforeStep = false;
    CollisionTag tag;
};

// Slot serials of a pair of colliders, lowest first.
struct PairKey {
    uint64_t a = 0;
    uint64_t b = 0;
    friend bool operator==(const PairKey&, const PairKey&) = default;
};
struct PairKeyLess {
    bool operator()(const PairKey& x, const PairKey& y) const noexcept {
        return x.a != y.a ? x.a < y.a : x.b < y.b;
    }
};

[[nodiscard]] inline PairKey BodyPair(const Rigidbody& a, const Rigidbody& b) {
    const uint64_t x = a.slotId().serial;
    const uint64_t y = b.slotId().serial;
    return x < y ? PairKey{x, y} : PairKey{y, x};
}

// A run of contact points of one manifold between the same two colliders, as seen from the one
// with the lower serial (a).
struct ContactHit {
    PairKey key;
    bool swap = false;  // a is Bullet's body 1
    const btPersistentManifold* manifold = nullptr;
    int firstPoint = 0, endPoint = 0;
    float deepest = 0;
    Collider* a = nullptr;
    Collider* b = nullptr;
    const BodyEntry* bodyA = nullptr;
    const BodyEntry* bodyB = nullptr;
};

// Keeps Bullet from pairing what can never report anything: two static colliders, two parts of one
// body, or two bodies set to ignore each other. Kinematic bodies are filed with the dynamic ones here so that
// they meet static triggers.
class PairFilter : public btOverlapFilterCallback {
public:
    explicit PairFilter(const std::set<PairKey, PairKeyLess>& ignoredBodies)
        : ignoredBodies_(ignoredBodies) {}
    bool needBroadphaseCollision(btBroadphaseProxy* proxy0, btBroadphaseProxy* proxy1) const override;

private:
    const std::set<PairKey, PairKeyLess>& ignoredBodies_;
};

// Skips pairs whose layers are set to ignore each other; checked every step, so changes to the
// matrix apply at once.
class LayerDispatcher : public btCollisionDispatcher {
public:
    LayerDispatcher(btCollisionConfiguration* config, const std::array<uint32_t, 32>& ignored)
        : btCollisionDispatcher(config), ignored_(ignored) {}
    bool needsCollision(const btCollisionObject* body0, const btCollisionObject* body1) override;

private:
    const std::array<uint32_t, 32>& ignored_;
};

// Limits how fast overlapping bodies are pushed apart: contact depths are capped before the solver
// turns them into a correction.
class DynamicsWorld : public btDiscreteDynamicsWorld {
public:
    using btDiscreteDynamicsWorld::btDiscreteDynamicsWorld;
    float maxCorrectedDepth = 1.0f;
    // Set once the bounding boxes were brought up to date after a step; every later move updates
    // its own box, so the next step need not go over them all again.
    bool aabbsFresh = false;

    void updateAabbs() override;

protected:
    void solveConstraints(btContactSolverInfo& solverInfo) override;
    void predictUnconstraintMotion(btScalar timeStep) override;
};

[[nodiscard]] int LayerOf(const CollisionTag& tag);

// Bullet's pools of contact manifolds and pair algorithms; it falls back to the heap beyond them.
// Its defaults (4,096 of each) cost more to set up than a level of ours ever uses.
[[nodiscard]] inline btDefaultCollisionConstructionInfo PoolSizes() {
    btDefaultCollisionConstructionInfo info;
    info.m_defaultMaxPersistentManifoldPoolSize = 512;
    info.m_defaultMaxCollisionAlgorithmPoolSize = 512;
    return info;
}

struct WorldState {
    explicit WorldState(Engine& e);
    ~WorldState();

    Engine& engine;
    std::array<uint32_t, 32> ignoredLayers{};  // bit b of [a]: layers a and b ignore each other
    btDefaultCollisionConfiguration config{PoolSizes()};
    // Bullet's default set leaves a sphere against a box to the general convex test; the closed
    // form is several times cheaper, and the wheel meets the road with it every step.
    btSphereBoxCollisionAlgorithm::CreateFunc sphereBox;
    btSphereBoxCollisionAlgorithm::CreateFunc boxSphere;
    LayerDispatcher dispatcher{&config, ignoredLayers};
    btDbvtBroadphase broadphase;
    btSequentialImpulseConstraintSolver solver;
    DynamicsWorld world{&dispatcher, &broadphase, &solver, &config};
    std::set<PairKey, PairKeyLess> ignoredBodies;  // pairs of rigid bodies (by serial) kept apart
    PairFilter filter{ignoredBodies};
    btEmptyShape emptyShape;  // the shape of a body with no solid collider
    Vector3 gravity{0, -9.81f, 0};

    std::vector<std::unique_ptr<BodyEntry>> bodies;
    std::vector<std::unique_ptr<ColliderEntry>> colliders;
    std::unordered_map<const Object*, BodyEntry*> bodyOfObject;
    uint64_t bodiesVersion = 1;  // changes whenever bodyOfObject does
    bool bodiesAdded = false;    // bodies to be filed in bodyOfObject at the next sync
    bool removals = false;
    // Shapes taken out during a sync, freed once no compound can refer to them.
    std::vector<std::unique_ptr<btCollisionShape>> retiredShapes;
    // Collider pairs touching after the last step, sorted.
    std::vector<PairKey> touching;
    std::vector<PairKey> touchingNext;
    // Kept to reuse their storage from step to step: the hits in manifold order, and by pair.
    std::vector<ContactHit> contactHits;
    std::vector<std::pair<PairKey, uint32_t>> contactOrder;

    void Sync();
    void Step();
    // Takes the body and the triggers riding on it out of the broadphase and back, so that Bullet
    // pairs them afresh through the filter.
    void Refilter(BodyEntry& b);
    // Contacts after a step: updates `touching` and calls the enter callbacks of new pairs.
    void ReportContacts();
    [[nodiscard]] Collider* ColliderAt(const CollisionTag& tag, int childIndex) const;
    [[nodiscard]] bool LayersIgnored(int a, int b) const { return (ignoredLayers[a & 31] >> (b & 31)) & 1u; }

private:
    void Purge();
    void SyncCollider(ColliderEntry& c);
    void Detach(ColliderEntry& c);
    void Attach(ColliderEntry& c);
    void RebuildBody(BodyEntry& b);
    void ApplyMass(BodyEntry& b);
    void ApplyConstraints(BodyEntry& b);
    void SyncBodyPose(BodyEntry& b);
    void PlaceTriggers(BodyEntry& b);
    void WriteBack(BodyEntry& b);
    void RemoveBody(BodyEntry& b);
    // Wakes the bodies near an object about to move or go, so none is left resting on nothing.
    void WakeAround(const btCollisionObject& o);
    [[nodiscard]] BodyEntry* BodyFor(const Collider& c) const;
};

}  // namespace physics_detail
}  // namespace rollover

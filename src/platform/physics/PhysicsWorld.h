#pragma once
// PhysicsWorld: the one physics world of an engine, shared by every loaded scene. It is created on
// first use (when a rigid body or collider is enabled, or through Of) and runs once per fixed step,
// right after FixedUpdate: it takes in transforms moved by code (teleports), applies the forces
// queued since the last step, steps the simulation by 0.02 s, writes simulated bodies back to their
// transforms, then calls OnTriggerEnter and OnCollisionEnter.
//
// Contacts: a pair of colliders reports an enter event when they start to overlap (distance below
// 0) and again only after they have separated (no contact point left). A pair needs a rigid body,
// kinematic or not, on at least one side; both objects' components are told, and so is the object
// of each side's rigid body when it differs from the collider's. A pair is a trigger pair when
// either collider is a trigger. Events wait until the step's contacts are all known; one whose
// collider has meanwhile been disabled or destroyed (by an earlier callback) is dropped, and only
// active, enabled components not being destroyed are told. Overlapping bodies are pushed apart at
// no more than 10 units/s. World gravity defaults to (0, -9.81, 0).

#include <cstdint>
#include <memory>

#include "platform/loop/EngineModule.h"
#include "platform/math/Math.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Engine;
class Collider;
class Object;
class Rigidbody;
namespace physics_detail {
struct WorldState;
}

struct RaycastHit {
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};  // unit surface normal at the hit
    float distance = 0;       // from the ray's origin, in units
    Collider* collider = nullptr;
};

inline constexpr uint32_t kAllLayers = 0xFFFFFFFFu;
// Ray casts reach this far at most (units), so an "infinite" cast stays numerically sound.
inline constexpr float kMaxRaycastDistance = 100000.0f;

class PhysicsWorld {
public:
    static constexpr auto kModule = EngineModule::Physics;

    // The engine's world, built (and hooked into its fixed steps) on first use; an engine module
    // (see EngineModule).
    [[nodiscard]] static PhysicsWorld& Of(Engine& engine);

    explicit PhysicsWorld(Engine& engine);
    ~PhysicsWorld();
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    [[nodiscard]] Vector3 gravity() const;
    void SetGravity(const Vector3& value);

    // The closest collider hit by the ray within maxDistance (clamped to kMaxRaycastDistance) whose
    // object's layer is in layerMask (bit n = layer n). Triggers are hit unless hitTriggers is
    // false. A ray that starts inside a shape does not hit that shape. Takes in transforms moved by
    // code first, so it costs a pass over every collider.
    bool Raycast(const Ray& ray, float maxDistance, uint32_t layerMask, RaycastHit& hit,
                 bool hitTriggers = true);

    // Colliders of objects on layers a and b (0..31) stop (or start again) meeting each other. Rigid
    // bodies are matched by their own object's layer, other colliders by theirs.
    void IgnoreLayerCollision(int a, int b, bool ignore = true);
    [[nodiscard]] bool GetIgnoreLayerCollision(int a, int b) const;

    // The colliders of bodies a and b (their solid parts and the triggers riding on them) stop, or
    // start again, meeting each other: no push between them and no events. Both must be in the
    // world; the setting ends when either leaves it (disabled or destroyed).
    void IgnoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore = true);
    [[nodiscard]] bool GetIgnoreCollision(const Rigidbody& a, const Rigidbody& b) const;

    // Brings the simulation up to date with the scene: enabled and disabled parts, shapes and
    // transforms changed by code. Step and Raycast call it; tests and tools may too.
    void SyncTransforms();
    // One fixed step; the engine's PhysicsStep hook calls it.
    void Step();

    // Bookkeeping for the components (from their OnEnable and OnDisable).
    void Add(Rigidbody& body);
    void Remove(Rigidbody& body);
    void Add(Collider& collider);
    void Remove(Collider& collider);

private:
    // The collider pointer callbacks of the frame: a press of the primary pointer on a collider
    // (not on the UI) calls OnPointerDown on the components of the collider's object, and that
    // object then gets OnPointerDrag on every frame the pointer is held and OnPointerUp when it is
    // released.
    void DispatchPointerCallbacks();

    Engine& engine_;
    int hookId_ = 0;
    int pointerHookId_ = 0;
    std::unique_ptr<physics_detail::WorldState> state_;
    Ref<Object> pressed_;
    Vector3 pressPoint_{0, 0, 0};
    Vector2 lastPointer_{0, 0};
};

// Static-style access to the current engine's physics world.
struct Physics {
    static bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance = kMaxRaycastDistance,
                        uint32_t layerMask = kAllLayers, bool hitTriggers = true);
    static void IgnoreLayerCollision(int a, int b, bool ignore = true);
    [[nodiscard]] static bool GetIgnoreLayerCollision(int a, int b);
    static void IgnoreCollision(const Rigidbody& a, const Rigidbody& b, bool ignore = true);
    [[nodiscard]] static Vector3 gravity();
    static void SetGravity(const Vector3& value);
};

}  // namespace rollover

#pragma once
// Rigidbody: puts its object under the physics simulation. Its shape is the compound of the
// colliders on its object and below it (down to the next rigid body); its centre of mass is the
// object's origin. The simulation writes the object's world position and rotation after every fixed
// step. Moving the transform from code teleports the body at the next step (its velocity is kept).
//
// Units: mass in mass units (default 1), velocities in units/s, angular velocities in radians/s,
// forces in mass units * units/s^2. Defaults: gravity on, not kinematic, no constraints.
// A kinematic body is never moved by the simulation: it follows its transform (a teleport, with no
// velocity) or MovePosition (a move with velocity, so it pushes what it meets). Constraints freeze
// world axes against forces, contacts and velocity writes; code may still move the transform.
// Setters take effect at the next physics step unless said otherwise.

#include <cstdint>
#include <optional>
#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rollover {

class PhysicsWorld;
namespace physics_detail {
struct BodyEntry;
struct WorldState;
}  // namespace physics_detail

enum class RigidbodyConstraints : uint8_t {
    None = 0,
    FreezePositionX = 1 << 1,
    FreezePositionY = 1 << 2,
    FreezePositionZ = 1 << 3,
    FreezeRotationX = 1 << 4,
    FreezeRotationY = 1 << 5,
    FreezeRotationZ = 1 << 6,
    FreezePosition = FreezePositionX | FreezePositionY | FreezePositionZ,
    FreezeRotation = FreezeRotationX | FreezeRotationY | FreezeRotationZ,
    FreezeAll = FreezePosition | FreezeRotation,
};

[[nodiscard]] constexpr RigidbodyConstraints operator|(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) | static_cast<uint8_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator&(RigidbodyConstraints a, RigidbodyConstraints b) {
    return static_cast<RigidbodyConstraints>(static_cast<uint8_t>(a) & static_cast<uint8_t>(b));
}
[[nodiscard]] constexpr RigidbodyConstraints operator~(RigidbodyConstraints a) {
    return static_cast<RigidbodyConstraints>(~static_cast<uint8_t>(a) &
                                             static_cast<uint8_t>(RigidbodyConstraints::FreezeAll));
}
// True when every flag of `flags` is set in `set`.
[[nodiscard]] constexpr bool HasConstraints(RigidbodyConstraints set, RigidbodyConstraints flags) {
    return (set & flags) == flags;
}

enum class ForceMode : uint8_t {
    Force,           // mass * units/s^2, over one step: dv = F / mass * 0.02
    Acceleration,    // units/s^2 over one step, whatever the mass
    Impulse,         // mass * units/s, at once: dv = I / mass
    VelocityChange,  // units/s, at once, whatever the mass
};

class Rigidbody : public Component {
public:
    ~Rigidbody() override;

    // Default 1; values below 1e-7 are raised to it.
    [[nodiscard]] float mass() const { return mass_; }
    void SetMass(float value);
    // Default true.
    [[nodiscard]] bool useGravity() const { return useGravity_; }
    void SetUseGravity(bool value) { useGravity_ = value; }
    // Default false. Switching it off makes the body simulated from where it is, at rest (or with
    // the velocities written while it was kinematic).
    [[nodiscard]] bool isKinematic() const { return isKinematic_; }
    void SetIsKinematic(bool value) { isKinematic_ = value; }
    // Default None. Setting a freeze also zeroes the frozen axes of the current velocities.
    [[nodiscard]] RigidbodyConstraints constraints() const { return constraints_; }
    void SetConstraints(RigidbodyConstraints value);

    // World velocity in units/s. Writes take effect at once with the frozen axes zeroed; on a
    // kinematic body (or one not yet in the world) they are kept until it is simulated.
    [[nodiscard]] Vector3 velocity() const;
    void SetVelocity(const Vector3& value);
    // World angular velocity in radians/s, same rules as velocity.
    [[nodiscard]] Vector3 angularVelocity() const;
    void SetAngularVelocity(const Vector3& value);

    // Queued and applied once, at the next physics step, through the centre of mass. Ignored by
    // kinematic bodies. Forces added inside FixedUpdate apply at that same step.
    void AddForce(const Vector3& force, ForceMode mode = ForceMode::Force);
    // A push away from `center` of strength force * (1 - d / radius), where d is the distance from
    // `center` to the centre of mass; nothing when d >= radius or radius <= 0. The push points from
    // `center` lowered by `upwardsModifier` units towards the centre of mass, so a positive modifier
    // throws bodies upwards. Measured now, applied at the next step like AddForce.
    void AddExplosionForce(float force, const Vector3& center, float radius, float upwardsModifier = 0,
                           ForceMode mode = ForceMode::Force);

    // World position and rotation of the body: the transform's, or the pending MovePosition target.
    [[nodiscard]] Vector3 position() const;
    [[nodiscard]] Quaternion rotation() const;
    // Moves the body to a world position at the next step. A kinematic body moves there with the
    // velocity that takes it there in one step, pushing dynamic bodies on the way; a dynamic body
    // teleports.
    void MovePosition(const Vector3& worldPosition);

    // Puts a dynamic body to sleep (at rest until something touches or wakes it) or wakes it.
    void Sleep();
    void WakeUp();
    [[nodiscard]] bool IsSleeping() const;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldState;
    struct QueuedForce {
        Vector3 value;
        ForceMode mode;
    };
    void LeaveWorld();
    [[nodiscard]] Vector3 WithoutFrozenAxes(const Vector3& v, bool angular) const;

    float mass_ = 1.0f;
    bool useGravity_ = true;
    bool isKinematic_ = false;
    RigidbodyConstraints constraints_ = RigidbodyConstraints::None;
    std::optional<Vector3> pendingVelocity_;
    std::optional<Vector3> pendingAngularVelocity_;
    std::optional<Vector3> pendingMove_;
    std::vector<QueuedForce> forces_;
    PhysicsWorld* world_ = nullptr;
    physics_detail::BodyEntry* entry_ = nullptr;
};

}  // namespace rollover

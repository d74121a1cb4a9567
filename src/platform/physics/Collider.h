#pragma once
// Colliders: the box, sphere and capsule shapes of an object in the physics world.
//
// A collider belongs to the rigid body on its own object or on its nearest ancestor (active and
// enabled); it is then part of that body's compound shape and moves with it. A collider with no
// body is static: it stays where its transform puts it and follows the transform when code moves it.
// Sizes are in the object's local units and are multiplied by the absolute value of its world
// scale. A disabled collider, or one on an inactive object, takes no part in the world.
// A trigger collider is never pushed and pushes nothing; it reports OnTriggerEnter instead of
// OnCollisionEnter. Changes to any field take effect at the next physics step (or ray cast).

#include <cstdint>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rollover {

class PhysicsWorld;
class Rigidbody;
namespace physics_detail {
struct ColliderEntry;
struct WorldState;
}  // namespace physics_detail

// A collider's shape at a given absolute scale, in world units.
struct ColliderShape {
    enum class Kind : uint8_t { Box, Sphere, Capsule };
    Kind kind = Kind::Box;
    Vector3 halfExtents{0, 0, 0};  // box
    float radius = 0;              // sphere and capsule
    float height = 0;              // capsule: end to end, caps included; never below 2 * radius
    int direction = 1;             // capsule: axis 0 = x, 1 = y, 2 = z

    friend bool operator==(const ColliderShape&, const ColliderShape&) = default;
};

class Collider : public Component {
public:
    ~Collider() override;

    // Default false.
    [[nodiscard]] bool isTrigger() const { return isTrigger_; }
    void SetIsTrigger(bool value) { isTrigger_ = value; }
    // Centre of the shape in the object's local space. Default (0, 0, 0).
    [[nodiscard]] const Vector3& center() const { return center_; }
    void SetCenter(const Vector3& value) { center_ = value; }

    // World-space box around the shape, from the transform as it is now.
    [[nodiscard]] Bounds bounds() const;
    // The rigid body this collider belongs to (on this object or the nearest ancestor, active and
    // enabled), or nullptr when it is static.
    [[nodiscard]] Rigidbody* attachedRigidbody() const;

    // The shape scaled by `absoluteScale` (each component >= 0).
    [[nodiscard]] virtual ColliderShape ScaledShape(const Vector3& absoluteScale) const = 0;

    void OnEnable() final;
    void OnDisable() final;

private:
    friend class PhysicsWorld;
    friend struct physics_detail::WorldState;
    void LeaveWorld();

    bool isTrigger_ = false;
    Vector3 center_{0, 0, 0};
    PhysicsWorld* world_ = nullptr;
    physics_detail::ColliderEntry* entry_ = nullptr;
};

// A box. size: full edge lengths in local units, default (1, 1, 1).
class BoxCollider : public Collider {
public:
    [[nodiscard]] const Vector3& size() const { return size_; }
    void SetSize(const Vector3& value) { size_ = glm::abs(value); }
    [[nodiscard]] ColliderShape ScaledShape(const Vector3& absoluteScale) const override;

private:
    Vector3 size_{1, 1, 1};
};

// A sphere. radius: local units, default 0.5; scaled by the largest axis of the scale.
class SphereCollider : public Collider {
public:
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float value) { radius_ = value < 0 ? -value : value; }
    [[nodiscard]] ColliderShape ScaledShape(const Vector3& absoluteScale) const override;

private:
    float radius_ = 0.5f;
};

// A capsule along one local axis. radius: default 0.5, scaled by the larger of the other two axes'
// scale; height: end to end including the caps, default 2, scaled along its axis, and never less
// than two radii; direction: 0 = x, 1 = y (default), 2 = z.
class CapsuleCollider : public Collider {
public:
    [[nodiscard]] float radius() const { return radius_; }
    void SetRadius(float value) { radius_ = value < 0 ? -value : value; }
    [[nodiscard]] float height() const { return height_; }
    void SetHeight(float value) { height_ = value < 0 ? -value : value; }
    [[nodiscard]] int direction() const { return direction_; }
    // Values outside 0..2 are clamped.
    void SetDirection(int value) { direction_ = value < 0 ? 0 : (value > 2 ? 2 : value); }
    [[nodiscard]] ColliderShape ScaledShape(const Vector3& absoluteScale) const override;

private:
    float radius_ = 0.5f;
    float height_ = 2.0f;
    int direction_ = 1;
};

}  // namespace rollover

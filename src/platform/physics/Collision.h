#pragma once
// What a component is told when one of its object's colliders starts touching another solid collider
// (OnCollisionEnter). Every field describes the contact from the receiving side.

#include <vector>

#include "platform/math/Math.h"

namespace rollover {

class Collider;
class Object;
class Rigidbody;

struct ContactPoint {
    Vector3 point{0, 0, 0};   // world position, midway between the two surfaces
    Vector3 normal{0, 1, 0};  // unit, from the other collider towards this one
    float separation = 0;     // negative while the shapes overlap (units)
    Collider* thisCollider = nullptr;
    Collider* otherCollider = nullptr;
};

// The pointers are borrowed for the duration of the callback; hold a Ref to keep one for later.
struct Collision {
    Collider* collider = nullptr;    // the other collider
    Rigidbody* rigidbody = nullptr;  // the other collider's rigid body, or nullptr for a static collider
    // The other side's velocity minus this side's, in units/s, taken before the step that made the
    // contact (a ball falling at 5 units/s onto a floor sees (0, 5, 0)).
    Vector3 relativeVelocity{0, 0, 0};
    std::vector<ContactPoint> contacts;

    // The other collider's object.
    [[nodiscard]] Object& object() const;
};

}  // namespace rollover

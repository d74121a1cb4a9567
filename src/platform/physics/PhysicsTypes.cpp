/*
 * Describes the rigid body and the collider shapes to the content registry, so that content can
 * refer to them and their properties by name. A single function does it in order: the flag enum
 * first, then Rigidbody, whose constraints property uses that enum, then Collider and the shapes
 * built on it. Properties are bound to getter and setter pairs, not to the fields themselves.
 */
#include "platform/physics/PhysicsTypes.h"

#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"

namespace rollover {

// The strings are the names content is written with, so renaming one here breaks content that uses
// the old name.
void RegisterPhysicsTypes(ComponentRegistry& registry) {
    using C = RigidbodyConstraints;
    // A flag set: content writes an array of names, ["FreezePositionX", "FreezeRotation"].
    registry.Enum<RigidbodyConstraints>("RigidbodyConstraints",
                                        {{"None", C::None},
                                         {"FreezePositionX", C::FreezePositionX},
                                         {"FreezePositionY", C::FreezePositionY},
                                         {"FreezePositionZ", C::FreezePositionZ},
                                         {"FreezeRotationX", C::FreezeRotationX},
                                         {"FreezeRotationY", C::FreezeRotationY},
                                         {"FreezeRotationZ", C::FreezeRotationZ},
                                         {"FreezePosition", C::FreezePosition},
                                         {"FreezeRotation", C::FreezeRotation},
                                         {"FreezeAll", C::FreezeAll}},
                                        true);
    registry.Add<Rigidbody>("Rigidbody")
        .Property<float>("mass", &Rigidbody::mass, &Rigidbody::SetMass)
        .Property<bool>("useGravity", &Rigidbody::useGravity, &Rigidbody::SetUseGravity)
        .Property<bool>("isKinematic", &Rigidbody::isKinematic, &Rigidbody::SetIsKinematic)
        .Property<RigidbodyConstraints>("constraints", &Rigidbody::constraints, &Rigidbody::SetConstraints)
        .Operation("WakeUp", &Rigidbody::WakeUp);
    // isTrigger and center are listed once here; the shapes below name Collider as their second
    // template argument instead of repeating them.
    registry.Add<Collider>("Collider")
        .Property<bool>("isTrigger", &Collider::isTrigger, &Collider::SetIsTrigger)
        .Property<Vector3>("center", &Collider::center, &Collider::SetCenter);
    registry.Add<BoxCollider, Collider>("BoxCollider")
        .Property<Vector3>("size", &BoxCollider::size, &BoxCollider::SetSize);
    registry.Add<SphereCollider, Collider>("SphereCollider")
        .Property<float>("radius", &SphereCollider::radius, &SphereCollider::SetRadius);
    // Going through the setters keeps the limits of the class: SetDirection stores 5 as 2, and
    // SetRadius stores -1 as 1.
    registry.Add<CapsuleCollider, Collider>("CapsuleCollider")
        .Property<float>("radius", &CapsuleCollider::radius, &CapsuleCollider::SetRadius)
        .Property<float>("height", &CapsuleCollider::height, &CapsuleCollider::SetHeight)
        .Property<int>("direction", &CapsuleCollider::direction, &CapsuleCollider::SetDirection);
}

}  // namespace rollover

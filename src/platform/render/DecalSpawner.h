#pragma once
// DecalSpawner: when told to Spawn(), finds the nearest point on any active decal receiver within
// `radius` of its object and lays a decal there: a new child object of the receiver named
// "Decal", facing into the surface, turned at random about its forward when randomRotation is set
// (with the engine's generator).

#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace rollover {

class Decal;

class DecalSpawner : public Component {
public:
    std::shared_ptr<Material> material;  // nullptr: a white splash
    Color color = Color::white;
    Vector3 size{0.5f, 0.5f, 0.5f};
    float radius = 1.0f;
    bool randomRotation = true;

    // The new decal, or nullptr when no receiver surface is within the radius.
    Decal* Spawn();
};

}  // namespace rollover

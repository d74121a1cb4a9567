#pragma once
// Decals: splashes and stains laid onto surfaces.
//
// A Decal projects its material (a texture with alpha, tinted by `color`) along its object's
// forward (+z) onto the surfaces within a box of `size` centred on the object: the triangles of
// the receivers' meshes inside the box are cut out once, when the decal is first drawn or asked to
// Project(), and kept in the decal's own space, so a decal that is a child of its surface moves
// with it. Receivers are the DecalReceiver on the decal's nearest ancestor, else every active
// receiver whose bounds meet the box. With no receiver the decal is a flat quad facing back
// along its forward.

#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace rollover {

class DecalReceiver;

class Decal : public Component {
public:
    // Decal shader material; nullptr: a white splash.
    std::shared_ptr<Material> material;
    Color color = Color::white;
    // Width (x), height (y) and depth (z) of the projection box, in the object's units.
    Vector3 size{0.5f, 0.5f, 0.5f};

    // Takes the other decal's fields and its cut-out geometry (copies stay on the same spot of
    // the same kind of surface without projecting again).
    void CopyFrom(const Decal& other);
    // Cuts the geometry now from the given receiver (or, with nullptr, from the receivers found
    // as described above). Returns the number of triangles cut (0: the flat quad is used).
    int Project(const DecalReceiver* receiver = nullptr);
    // The geometry to draw, in the decal's space; projects first if that has not happened.
    [[nodiscard]] std::shared_ptr<const Mesh> geometry();
    [[nodiscard]] bool projected() const { return geometry_ != nullptr; }

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<const Mesh> geometry_;
};

}  // namespace rollover

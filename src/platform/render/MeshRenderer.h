#pragma once
// MeshRenderer: draws the mesh of the MeshFilter on its own object with its material. Renderers
// sharing a mesh and a material are drawn together in one instanced draw.

#include "platform/render/Renderer.h"

namespace rollover {

class MeshRenderer : public Renderer {
public:
    [[nodiscard]] const Mesh* drawnMesh() const override;
    [[nodiscard]] std::shared_ptr<const Mesh> drawnMeshShared() const override;
};

}  // namespace rollover

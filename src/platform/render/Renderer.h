#pragma once
// Renderer: the base of components that draw a mesh with a material (MeshRenderer,
// SkinnedMeshRenderer). Only renderers that are enabled on active objects draw.
//
// Materials: sharedMaterial() is the material as assigned (usually a shared one from
// MaterialLibrary, changed in place for everyone). material() gives this renderer its own copy
// on first use and from then on both return that copy, so changing it affects this renderer only.

#include <memory>
#include <span>

#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace rollover {

class Renderer : public Component {
public:
    // Whether a soft blob shadow is drawn under this renderer (see RenderSettings).
    bool castShadows = true;

    [[nodiscard]] const std::shared_ptr<Material>& sharedMaterial() const { return material_; }
    // Assigns a material (shared or not); drops this renderer's own copy, if any.
    void SetSharedMaterial(std::shared_ptr<Material> material);
    // This renderer's own material, copied from the shared one (or a new Standard material when
    // there is none) on first use. Never null.
    [[nodiscard]] Material* material();
    [[nodiscard]] bool hasOwnMaterial() const { return ownsMaterial_; }

    // The mesh this renderer draws, or nullptr (then it draws nothing).
    [[nodiscard]] virtual const Mesh* drawnMesh() const = 0;
    [[nodiscard]] virtual std::shared_ptr<const Mesh> drawnMeshShared() const = 0;
    // Blend-shape weights (0 to 100) applied when drawing; empty for none.
    [[nodiscard]] virtual std::span<const float> drawnWeights() const { return {}; }
    // World-space box around what this renderer draws (empty without a mesh).
    [[nodiscard]] Bounds bounds() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    std::shared_ptr<Material> material_;
    bool ownsMaterial_ = false;
};

}  // namespace rollover

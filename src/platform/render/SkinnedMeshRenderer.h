#pragma once
// SkinnedMeshRenderer: draws its own mesh deformed by blend-shape weights from 0 (untouched) to
// 100 (the full shape). The deformation runs on the GPU from the weights, so changing a weight
// costs nothing on the CPU; renderers sharing a mesh and a material are still drawn together in
// one instanced draw whatever their weights.

#include <array>
#include <memory>
#include <string_view>
#include <vector>

#include "platform/render/Renderer.h"

namespace rollover {

class SkinnedMeshRenderer : public Renderer {
public:
    // The mesh to deform; weights are kept when it changes (and read 0 past its shape count).
    std::shared_ptr<Mesh> sharedMesh;

    [[nodiscard]] int blendShapeCount() const { return sharedMesh ? sharedMesh->blendShapeCount() : 0; }
    // The shape's weight; 0 for an index the mesh does not have.
    [[nodiscard]] float GetBlendShapeWeight(int index) const;
    // Sets a weight, clamped to 0..100. An index the mesh does not have is ignored with a warning
    // (logged once per renderer).
    void SetBlendShapeWeight(int index, float weight);
    // All weights in shape order (for saving and loading); missing ones read as 0.
    [[nodiscard]] std::vector<float> blendShapeWeights() const;
    void SetBlendShapeWeights(const std::vector<float>& weights);
    // Index of the named shape, or -1.
    [[nodiscard]] int GetBlendShapeIndex(std::string_view name) const {
        return sharedMesh ? sharedMesh->GetBlendShapeIndex(name) : -1;
    }

    // The deformed mesh as drawn now (CPU evaluation of the same sum the GPU does), in the
    // renderer's local space, without blend shapes.
    void EvaluateMesh(Mesh& out) const;

    [[nodiscard]] const Mesh* drawnMesh() const override { return sharedMesh.get(); }
    [[nodiscard]] std::shared_ptr<const Mesh> drawnMeshShared() const override { return sharedMesh; }
    [[nodiscard]] std::span<const float> drawnWeights() const override;

private:
    std::array<float, Mesh::kMaxBlendShapes> weights_{};
    bool warned_ = false;
};

}  // namespace rollover

/*
 * Stores blend-shape weights and hands them out for drawing or for a bake on the CPU. The weights
 * live in a fixed array of Mesh::kMaxBlendShapes slots that does not depend on the mesh, while
 * reads and the drawn span are cut to the current mesh's shape count, which must not exceed that
 * array.
 */
#include "platform/render/SkinnedMeshRenderer.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/loop/EngineShortcuts.h"
#include "platform/scene/Object.h"

namespace rollover {

float SkinnedMeshRenderer::GetBlendShapeWeight(int index) const {
    if (index < 0 || index >= blendShapeCount()) return 0.0f;
    return weights_[static_cast<size_t>(index)];
}

void SkinnedMeshRenderer::SetBlendShapeWeight(int index, float weight) {
    if (index < 0 || index >= blendShapeCount()) {
        if (!warned_) {
            warned_ = true;
            Log::Warning("SkinnedMeshRenderer on " + name() + ": no blend shape " + std::to_string(index) +
                         " (the mesh has " + std::to_string(blendShapeCount()) + ")");
        }
        return;
    }
    // NaN is tested first because std::clamp only compares and would let it through.
    weights_[static_cast<size_t>(index)] = std::isnan(weight) ? 0.0f : std::clamp(weight, 0.0f, 100.0f);
}

std::vector<float> SkinnedMeshRenderer::blendShapeWeights() const {
    return std::vector<float>(weights_.begin(), weights_.begin() + blendShapeCount());
}

void SkinnedMeshRenderer::SetBlendShapeWeights(const std::vector<float>& weights) {
    // Kept for every slot, so weights loaded before the mesh still apply once it is set.
    for (size_t i = 0; i < weights_.size(); ++i) {
        const float w = i < weights.size() ? weights[i] : 0.0f;
        weights_[i] = std::isnan(w) ? 0.0f : std::clamp(w, 0.0f, 100.0f);
    }
}

// The span points into weights_, so it is valid only while this renderer lives, and it shows later
// weight changes.
std::span<const float> SkinnedMeshRenderer::drawnWeights() const {
    return std::span<const float>(weights_.data(), static_cast<size_t>(blendShapeCount()));
}

// `out` is emptied before the source is read, so it must not be sharedMesh itself. Without a mesh
// it stays empty.
void SkinnedMeshRenderer::EvaluateMesh(Mesh& out) const {
    out = Mesh{};
    if (!sharedMesh) return;
    const Mesh& m = *sharedMesh;
    m.Evaluate(drawnWeights(), out.positions, out.normals);
    out.colors = m.colors;
    out.uvs = m.uvs;
    out.indices = m.indices;
    out.parts = m.parts;
    out.name = m.name + " (Baked)";
    out.MarkChanged();
}

}  // namespace rollover

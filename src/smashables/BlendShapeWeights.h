#pragma once
// Small helpers the squash kinds share for reading and writing blend-shape weights (0..100). A
// missing mesh reads as weight 0 and ignores writes, so a template without its mesh still smashes.

#include "platform/render/SkinnedMeshRenderer.h"

namespace rollover {

[[nodiscard]] inline float Lerp(float a, float b, float t) { return a + (b - a) * t; }

[[nodiscard]] inline float WeightOf(const SkinnedMeshRenderer* mesh, int shape) {
    return mesh ? mesh->GetBlendShapeWeight(shape) : 0.0f;
}

inline void SetWeight(SkinnedMeshRenderer* mesh, int shape, float weight) {
    if (mesh) mesh->SetBlendShapeWeight(shape, weight);
}

// Sets the weight to `target` unless it is already higher (a squash that never shrinks). Returns the
// weight read before the call.
inline float RaiseWeight(SkinnedMeshRenderer* mesh, int shape, float target) {
    const float before = WeightOf(mesh, shape);
    if (target > before) SetWeight(mesh, shape, target);
    return before;
}

}  // namespace rollover

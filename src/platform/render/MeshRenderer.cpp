/*
 * Looks up the MeshFilter on each call, so a swapped mesh is returned at once; without a filter or
 * mesh both getters give null.
 */
#include "platform/render/MeshRenderer.h"

#include "platform/render/MeshFilter.h"
#include "platform/scene/Object.h"

namespace rollover {

const Mesh* MeshRenderer::drawnMesh() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh.get() : nullptr;
}

std::shared_ptr<const Mesh> MeshRenderer::drawnMeshShared() const {
    const MeshFilter* filter = GetComponent<MeshFilter>();
    return filter ? filter->mesh : nullptr;
}

}  // namespace rollover

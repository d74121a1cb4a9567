#pragma once
// Small geometric queries on meshes used by decals.

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace rollover {

[[nodiscard]] Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b,
                                             const Vector3& c);

struct SurfacePoint {
    bool found = false;
    Vector3 point{0, 0, 0};
    Vector3 normal{0, 1, 0};  // the face's outward normal
    float distance = 0;
};

// The point of the mesh (placed by `localToWorld`, positions given separately so a deformed
// copy can be used) nearest to `p`, all in world space.
[[nodiscard]] SurfacePoint ClosestPointOnMesh(const Mesh& mesh, const std::vector<Vector3>& positions,
                                              const Matrix4& localToWorld, const Vector3& p);

}  // namespace rollover

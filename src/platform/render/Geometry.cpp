/*
 * Finds the point of a triangle mesh nearest to a given point. ClosestPointOnMesh() moves the
 * vertices to world space, asks ClosestPointOnTriangle() about each index triple and keeps the
 * smallest squared distance, taking the root only once at the end.
 */
#include "platform/render/Geometry.h"

#include <cmath>
#include <limits>
#include <vector>

namespace rollover {

Vector3 ClosestPointOnTriangle(const Vector3& p, const Vector3& a, const Vector3& b, const Vector3& c) {
    // Voronoi regions of the triangle: vertices, edges, then the face.
    const Vector3 ab = b - a, ac = c - a, ap = p - a;
    const float d1 = glm::dot(ab, ap), d2 = glm::dot(ac, ap);
    if (d1 <= 0 && d2 <= 0) return a;
    const Vector3 bp = p - b;
    const float d3 = glm::dot(ab, bp), d4 = glm::dot(ac, bp);
    if (d3 >= 0 && d4 <= d3) return b;
    const float vc = d1 * d4 - d3 * d2;
    // The fraction along ab is where p projects onto it: for ab of length 2 and d1 = 1, d3 is 1 -
    // 4 = -3 and the fraction is 1 / 4.
    if (vc <= 0 && d1 >= 0 && d3 <= 0) return a + ab * (d1 / (d1 - d3));
    const Vector3 cp = p - c;
    const float d5 = glm::dot(ab, cp), d6 = glm::dot(ac, cp);
    if (d6 >= 0 && d5 <= d6) return c;
    const float vb = d5 * d2 - d1 * d6;
    if (vb <= 0 && d2 >= 0 && d6 <= 0) return a + ac * (d2 / (d2 - d6));
    const float va = d3 * d6 - d5 * d4;
    if (va <= 0 && (d4 - d3) >= 0 && (d5 - d6) >= 0)
        return b + (c - b) * ((d4 - d3) / ((d4 - d3) + (d5 - d6)));
    // va, vb and vc are proportional to the barycentric weights of a, b and c; dividing by their
    // sum makes the weights add up to 1.
    const float denom = 1.0f / (va + vb + vc);
    return a + ab * (vb * denom) + ac * (vc * denom);
}

SurfacePoint ClosestPointOnMesh(const Mesh& mesh, const std::vector<Vector3>& positions,
                                const Matrix4& localToWorld, const Vector3& p) {
    SurfacePoint best;
    float bestDist2 = std::numeric_limits<float>::max();
    // A mirroring transform reverses the triangle winding, which would turn the cross-product
    // normals inward.
    const bool mirrored = glm::determinant(glm::mat3(localToWorld)) < 0;
    std::vector<Vector3> world(positions.size());
    for (size_t i = 0; i < positions.size(); ++i) world[i] = Vector3(localToWorld * Vector4(positions[i], 1));
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const Vector3& a = world[mesh.indices[t]];
        const Vector3& b = world[mesh.indices[t + 1]];
        const Vector3& c = world[mesh.indices[t + 2]];
        const Vector3 q = ClosestPointOnTriangle(p, a, b, c);
        const float d2 = glm::dot(q - p, q - p);
        if (d2 < bestDist2) {
            Vector3 n = glm::cross(b - a, c - a);
            // Leaves the best hit untouched for triangles without usable area, whose normal could
            // not be normalized.
            if (glm::dot(n, n) < 1e-20f) continue;
            bestDist2 = d2;
            best.found = true;
            best.point = q;
            best.normal = glm::normalize(mirrored ? -n : n);
        }
    }
    if (best.found) best.distance = std::sqrt(bestDist2);
    return best;
}

}  // namespace rollover

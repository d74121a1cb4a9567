#pragma once
// Mesh: triangles with per-vertex positions, normals, optional colours and uvs, and blend shapes
// (named per-vertex position and normal deltas, weighted 0 to 100 by a skinned mesh renderer).
//
// Winding: seen from the front (outside), a triangle's vertices run clockwise on screen, so in
// mesh coordinates cross(b - a, c - a) points out of the surface. The procedural builders make
// this hold; code that fills a mesh by hand must keep it.
//
// Meshes are shared (std::shared_ptr) between renderers and never touch GL themselves: the
// renderer uploads a mesh on first use and again whenever its version changes.

#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Bounds.h"
#include "platform/math/Math.h"
#include "platform/render/gl/GpuSlot.h"

namespace rollover {

// An axis-aligned box. An empty box has min > max.
struct BlendShape {
    std::string name;
    std::vector<Vector3> deltaPositions;  // one per vertex; the full (weight 100) displacement
    std::vector<Vector3> deltaNormals;    // one per vertex
};

// A named run of vertices that came from one part of a composition (see MeshBuilder).
struct MeshPart {
    std::string name;
    uint32_t firstVertex = 0;
    uint32_t vertexCount = 0;
};

class Mesh {
public:
    // Most blend shapes a mesh can carry (the renderer deforms on the GPU with this many weights).
    static constexpr int kMaxBlendShapes = 8;

    Mesh() = default;
    // A copy or a moved-to mesh is new to the renderer (a fresh version); a moved-from mesh is
    // left empty, with a fresh version too.
    Mesh(const Mesh& other);
    Mesh& operator=(const Mesh& other);
    Mesh(Mesh&& other) noexcept;
    Mesh& operator=(Mesh&& other) noexcept;

    std::string name;
    // Vertex data. After editing it, call MarkChanged() so bounds and the uploaded copy follow.
    std::vector<Vector3> positions;
    std::vector<Vector3> normals;
    std::vector<Color> colors;  // empty: white
    std::vector<Vector2> uvs;   // empty: (0, 0)
    std::vector<uint32_t> indices;
    std::vector<MeshPart> parts;
    // The resource path the mesh was loaded from, empty for a mesh made in code.
    std::string resourcePath;

    [[nodiscard]] int vertexCount() const { return static_cast<int>(positions.size()); }
    [[nodiscard]] int triangleCount() const { return static_cast<int>(indices.size() / 3); }

    // Recomputes the bounds and gives the mesh a new version. Call after editing vertex data.
    void MarkChanged();
    // Changes with every MarkChanged (unique across all meshes, so a copy never aliases).
    [[nodiscard]] uint64_t version() const { return version_; }

    // Bounds of the undeformed vertices.
    [[nodiscard]] const Bounds& bounds() const { return bounds_; }
    // Bounds that hold every vertex under any blend-shape weights from 0 to 100.
    [[nodiscard]] const Bounds& deformedBounds() const { return deformedBounds_; }
    // About the bounds under these weights (each shape's full-weight bounds blended in by its
    // weight; exact for one shape that moves every vertex in proportion, close otherwise).
    [[nodiscard]] Bounds ApproximateBounds(std::span<const float> weights) const;

    [[nodiscard]] int blendShapeCount() const { return static_cast<int>(blendShapes_.size()); }
    [[nodiscard]] const BlendShape& blendShape(int index) const {
        return blendShapes_[static_cast<size_t>(index)];
    }
    [[nodiscard]] const std::vector<BlendShape>& blendShapes() const { return blendShapes_; }
    // Index of the shape with this name, or -1.
    [[nodiscard]] int GetBlendShapeIndex(std::string_view shapeName) const;
    // Adds a shape; refuses (false, with a reason) when its arrays do not match the vertex count
    // or the mesh already has kMaxBlendShapes.
    bool AddBlendShape(BlendShape shape, std::string* error = nullptr);
    void ClearBlendShapes();

    // Positions and normals under weights on the 0 to 100 scale (missing weights count as 0).
    // Normals come out unit length. This is the same sum the renderer does on the GPU.
    void Evaluate(std::span<const float> weights, std::vector<Vector3>& outPositions,
                  std::vector<Vector3>& outNormals) const;

    // Empty when the arrays agree with each other and every index is in range; else the fault.
    [[nodiscard]] std::string Validate() const;

    // GPU copy, managed by the renderer.
    GpuSlot gpu;

private:
    std::vector<BlendShape> blendShapes_;
    Bounds bounds_;
    Bounds deformedBounds_;
    std::vector<Bounds> shapeBounds_;  // each shape at full weight alone
    uint64_t version_ = 0;
};

}  // namespace rollover

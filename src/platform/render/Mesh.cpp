/*
 * Keeps a mesh's derived data in step with its editable vertex arrays. The arrays are public, so
 * edits go unnoticed until MarkChanged rebuilds the rest, full-weight and worst-case boxes and
 * takes a new version number from one counter shared by all meshes. AddBlendShape and
 * ClearBlendShapes call it themselves, while copies and moves carry the boxes over and only take a
 * new number. Evaluate and ApproximateBounds then read that state for a set of weights without
 * changing the mesh.
 */
#include "platform/render/Mesh.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace rollover {

namespace {
// Starts at 1 because a default-built mesh holds version 0 until it is first marked, copied into
// or moved into. Atomic, so meshes stamped on different threads still get distinct numbers.
std::atomic<uint64_t> gNextMeshVersion{1};
}  // namespace

// The GPU slot is left out on purpose: the copy starts with an empty one of its own. A new data
// member must be added here and in both assignment operators, or copies will silently lose it.
Mesh::Mesh(const Mesh& other)
    : name(other.name),
      positions(other.positions),
      normals(other.normals),
      colors(other.colors),
      uvs(other.uvs),
      indices(other.indices),
      parts(other.parts),
      resourcePath(other.resourcePath),
      blendShapes_(other.blendShapes_),
      bounds_(other.bounds_),
      deformedBounds_(other.deformedBounds_),
      shapeBounds_(other.shapeBounds_),
      version_(gNextMeshVersion.fetch_add(1)) {}

Mesh& Mesh::operator=(const Mesh& other) {
    if (this == &other) return *this;
    name = other.name;
    positions = other.positions;
    normals = other.normals;
    colors = other.colors;
    uvs = other.uvs;
    indices = other.indices;
    parts = other.parts;
    resourcePath = other.resourcePath;
    blendShapes_ = other.blendShapes_;
    bounds_ = other.bounds_;
    deformedBounds_ = other.deformedBounds_;
    shapeBounds_ = other.shapeBounds_;
    version_ = gNextMeshVersion.fetch_add(1);
    return *this;
}

// Members start at their defaults, then move assignment does the work, so the rules for emptying
// the source live in one place.
Mesh::Mesh(Mesh&& other) noexcept {
    *this = std::move(other);
}

Mesh& Mesh::operator=(Mesh&& other) noexcept {
    if (this == &other) return *this;
    name = std::move(other.name);
    positions = std::move(other.positions);
    normals = std::move(other.normals);
    colors = std::move(other.colors);
    uvs = std::move(other.uvs);
    indices = std::move(other.indices);
    parts = std::move(other.parts);
    resourcePath = std::move(other.resourcePath);
    blendShapes_ = std::move(other.blendShapes_);
    bounds_ = other.bounds_;
    deformedBounds_ = other.deformedBounds_;
    shapeBounds_ = std::move(other.shapeBounds_);
    // This mesh keeps its own GPU slot, whose contents now belong to the old vertices; the new
    // number is what tells them apart.
    version_ = gNextMeshVersion.fetch_add(1);
    // Moved-from vectors are valid but unspecified: leave the other mesh plainly empty.
    other.name.clear();
    other.positions.clear();
    other.normals.clear();
    other.colors.clear();
    other.uvs.clear();
    other.indices.clear();
    other.parts.clear();
    other.resourcePath.clear();
    other.blendShapes_.clear();
    other.bounds_ = Bounds{};
    other.deformedBounds_ = Bounds{};
    other.shapeBounds_.clear();
    other.version_ = gNextMeshVersion.fetch_add(1);
    return *this;
}

void Mesh::MarkChanged() {
    bounds_ = Bounds{};
    for (const Vector3& p : positions) bounds_.Encapsulate(p);
    // Each shape moves a vertex along a straight line between 0 and full weight, and several
    // shapes add up, so the extremes are reached with each shape either off or fully on per axis:
    // sum the positive and the negative parts of the deltas separately.
    deformedBounds_ = bounds_;
    // Box of each shape alone at weight 100, index for index with blendShapes_. Every shape needs
    // one delta per vertex here, so the vertex count must not change while shapes are attached.
    shapeBounds_.assign(blendShapes_.size(), Bounds{});
    for (size_t s = 0; s < blendShapes_.size(); ++s) {
        for (size_t v = 0; v < positions.size(); ++v)
            shapeBounds_[s].Encapsulate(positions[v] + blendShapes_[s].deltaPositions[v]);
    }
    if (!blendShapes_.empty()) {
        for (size_t v = 0; v < positions.size(); ++v) {
            Vector3 lo = positions[v];
            Vector3 hi = positions[v];
            // With x = 1 and deltas of -0.5, 0.3 and -0.2, lo ends at 0.3 and hi at 1.3, whichever
            // shapes are on together.
            for (const BlendShape& s : blendShapes_) {
                const Vector3& d = s.deltaPositions[v];
                lo += glm::min(d, Vector3{0, 0, 0});
                hi += glm::max(d, Vector3{0, 0, 0});
            }
            deformedBounds_.Encapsulate(lo);
            deformedBounds_.Encapsulate(hi);
        }
    }
    version_ = gNextMeshVersion.fetch_add(1);
}

Bounds Mesh::ApproximateBounds(std::span<const float> weights) const {
    Bounds b = bounds_;
    // An empty box has min above max, and shifting its corners would give numbers that mean
    // nothing.
    if (b.empty()) return b;
    const size_t n = std::min(weights.size(), shapeBounds_.size());
    for (size_t s = 0; s < n; ++s) {
        const float w = weights[s] / 100.0f;
        if (w == 0.0f || shapeBounds_[s].empty()) continue;
        // Each corner moves by its own share: a top at y = 1 that the shape lowers to 0.6 sits at
        // 0.8 under weight 50. Extra weights without a shape are ignored.
        b.min += (shapeBounds_[s].min - bounds_.min) * w;
        b.max += (shapeBounds_[s].max - bounds_.max) * w;
    }
    return b;
}

// Names are not checked for uniqueness when shapes are added; with duplicates the first one added
// wins.
int Mesh::GetBlendShapeIndex(std::string_view shapeName) const {
    for (size_t i = 0; i < blendShapes_.size(); ++i) {
        if (blendShapes_[i].name == shapeName) return static_cast<int>(i);
    }
    return -1;
}

// All checks come before the push, so a refused shape leaves the mesh and its version as they
// were. The error pointer may be null.
bool Mesh::AddBlendShape(BlendShape shape, std::string* error) {
    auto fail = [&](std::string why) {
        if (error) *error = std::move(why);
        return false;
    };
    if (blendShapeCount() >= kMaxBlendShapes) {
        return fail("a mesh can have at most " + std::to_string(kMaxBlendShapes) + " blend shapes");
    }
    // MarkChanged and Evaluate index the deltas by vertex without checking, and rely on this test.
    if (shape.deltaPositions.size() != positions.size()) {
        return fail("blend shape \"" + shape.name + "\" has " + std::to_string(shape.deltaPositions.size()) +
                    " position deltas for " + std::to_string(positions.size()) + " vertices");
    }
    // Leaving out the normal deltas is allowed and means the shading normals do not change.
    if (shape.deltaNormals.empty()) shape.deltaNormals.assign(positions.size(), Vector3{0, 0, 0});
    if (shape.deltaNormals.size() != positions.size()) {
        return fail("blend shape \"" + shape.name + "\" has " + std::to_string(shape.deltaNormals.size()) +
                    " normal deltas for " + std::to_string(positions.size()) + " vertices");
    }
    blendShapes_.push_back(std::move(shape));
    MarkChanged();
    return true;
}

void Mesh::ClearBlendShapes() {
    blendShapes_.clear();
    MarkChanged();
}

void Mesh::Evaluate(std::span<const float> weights, std::vector<Vector3>& outPositions,
                    std::vector<Vector3>& outNormals) const {
    outPositions = positions;
    outNormals = normals;
    // Vertices without a normal get straight up, so the loop below can index both outputs alike.
    outNormals.resize(positions.size(), Vector3{0, 1, 0});
    const size_t shapes = std::min(weights.size(), blendShapes_.size());
    for (size_t s = 0; s < shapes; ++s) {
        const float w = weights[s] / 100.0f;
        if (w == 0.0f) continue;
        const BlendShape& shape = blendShapes_[s];
        for (size_t v = 0; v < outPositions.size(); ++v) {
            outPositions[v] += shape.deltaPositions[v] * w;
            outNormals[v] += shape.deltaNormals[v] * w;
        }
    }
    // Done once after all shapes are summed; normalizing between shapes would make the result
    // depend on their order.
    for (Vector3& n : outNormals) n = math::Normalized(n);
}

// Reports the first fault found. Normals are required, while colours and uvs may be left out
// entirely but not partly filled. Blend shapes and parts are not looked at.
std::string Mesh::Validate() const {
    const size_t n = positions.size();
    if (normals.size() != n)
        return "normals: " + std::to_string(normals.size()) + " for " + std::to_string(n) + " vertices";
    if (!colors.empty() && colors.size() != n)
        return "colors: " + std::to_string(colors.size()) + " for " + std::to_string(n) + " vertices";
    if (!uvs.empty() && uvs.size() != n)
        return "uvs: " + std::to_string(uvs.size()) + " for " + std::to_string(n) + " vertices";
    if (indices.size() % 3 != 0)
        return "indices: " + std::to_string(indices.size()) + " is not a multiple of 3";
    for (uint32_t i : indices) {
        if (i >= n)
            return "indices: " + std::to_string(i) + " is out of range for " + std::to_string(n) +
                   " vertices";
    }
    return {};
}

}  // namespace rollover

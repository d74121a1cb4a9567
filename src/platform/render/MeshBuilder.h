#pragma once
// Procedural meshes: primitive shapes, compositions of several parts, and blend shapes described
// as deformations of the mesh itself.
//
// Every primitive is centred on the origin with y up: spheres, boxes, capsules and tori about
// their centre; cylinders and cones span y from -height/2 to +height/2 (a cone's tip at the top);
// planes lie in xz facing +y. Sizes are in world units, counts of segments are clamped to sane
// minimums. Vertex colours are white unless a composition part sets one.

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Mesh.h"

namespace rollover::shapes {

[[nodiscard]] Mesh Sphere(float radius = 0.5f, int segments = 16, int rings = 12);
// `divisions` splits every face into a grid, so that deformations bend it smoothly.
[[nodiscard]] Mesh Box(Vector3 size = {1, 1, 1}, int divisions = 1);
// A negative topRadius means the same as radius. heightSegments splits the side into rings.
[[nodiscard]] Mesh Cylinder(float radius = 0.5f, float height = 1.0f, int segments = 16,
                            int heightSegments = 1, float topRadius = -1.0f, bool caps = true);
[[nodiscard]] Mesh Cone(float radius = 0.5f, float height = 1.0f, int segments = 16, int heightSegments = 1);
// height is the whole length, tips included (at least 2 * radius).
[[nodiscard]] Mesh Capsule(float radius = 0.5f, float height = 2.0f, int segments = 16, int rings = 6);
// radius: from the centre to the middle of the tube; tube: the tube's radius. Lies in xz.
[[nodiscard]] Mesh Torus(float radius = 0.5f, float tube = 0.2f, int segments = 24, int tubeSegments = 12);
[[nodiscard]] Mesh Plane(Vector2 size = {1, 1}, int divisions = 1);

}  // namespace rollover::shapes

namespace rollover {

// Builds one mesh out of parts, each placed with its own transform and colour. Parts are recorded
// on the mesh (Mesh::parts) so blend-shape deformations can pick them.
class MeshBuilder {
public:
    // Appends `part` transformed by translation * rotation * scale; a mirroring scale flips the
    // part's triangles so they stay front-facing. `color` multiplies the part's vertex colours.
    MeshBuilder& Add(const Mesh& part, const Vector3& position = {0, 0, 0},
                     const Quaternion& rotation = math::kIdentity, const Vector3& scale = {1, 1, 1},
                     const Color& color = Color::white, std::string partName = {});
    // The mesh so far (bounds computed). The builder can go on adding afterwards.
    [[nodiscard]] Mesh Build() const;

private:
    Mesh mesh_;
};

// One deformation step of a blend shape. The steps of a shape run in order on the undeformed
// mesh; the shape is the difference between the result and the mesh. `parts` picks the parts a
// step moves (indices into Mesh::parts); empty means the whole mesh. Positions are in mesh space.
struct BlendOp {
    enum class Kind : uint8_t {
        Squash,   // flatten along `axis` toward `base` to `factor` of the height, spreading the other
                  // two axes by `bulge` (1 keeps the volume)
        Scale,    // scale by `scale` about `pivot`
        Dent,     // push vertices within `radius` of `center` by `depth` along `direction`, smoothly
        Twist,    // turn about `axis` through the centre, from 0 at the bottom to `degrees` at the top
        Bend,     // curve along `axis` toward `direction` so the top turns by `degrees`
        Inflate,  // move along the normals by `amount`
        Offset,   // rigidly move: rotate by `rotation` (Euler degrees) about `pivot`, then add `offset`
        ToShape,  // take the positions of `target` (same vertex count)
    };

    Kind kind = Kind::Squash;
    std::vector<int> parts;
    int axis = 1;  // 0 x, 1 y, 2 z
    float factor = 0.15f;
    float bulge = 1.0f;
    std::optional<float> base;  // squash: default the lowest point of the moved vertices
    Vector3 scale{1, 1, 1};
    std::optional<Vector3> pivot;  // default the centre of the moved vertices
    Vector3 center{0, 0, 0};
    float radius = 0.5f;
    float depth = 0.2f;
    Vector3 direction{0, -1, 0};
    float degrees = 90.0f;
    float amount = 0.1f;
    Vector3 offset{0, 0, 0};
    Vector3 rotation{0, 0, 0};
    std::shared_ptr<const Mesh> target;
};

struct BlendShapeDef {
    std::string name;
    std::vector<BlendOp> ops;
};

// Builds a blend shape of `mesh` from its steps. Normals of the deformed mesh are recomputed from
// its triangles (smooth where the undeformed mesh is smooth, hard where it has hard edges), and
// the shape stores the change. Fails (nullopt, with a reason) on a bad part index or a target
// with another vertex count.
[[nodiscard]] std::optional<BlendShape> BuildBlendShape(const Mesh& mesh, const BlendShapeDef& def,
                                                        std::string* error = nullptr);

// Per-vertex normals from the triangles, area weighted; vertices sharing a position and an
// original normal are smoothed together so uv seams do not show. `shape` gives the positions.
[[nodiscard]] std::vector<Vector3> ComputeNormals(const Mesh& mesh, const std::vector<Vector3>& shape);

}  // namespace rollover

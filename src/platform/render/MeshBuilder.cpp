// The primitives are emitted as grids and then oriented: every triangle whose winding disagrees
// with its vertex normals is flipped, so the builders only have to get the normals right.

#include "platform/render/MeshBuilder.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>

namespace rollover {

namespace {

constexpr float kTau = 2.0f * math::kPi;

// Appends to all three arrays together so they stay the same length, and returns the new vertex's
// index.
uint32_t AddVertex(Mesh& m, const Vector3& p, const Vector3& n, const Vector2& uv) {
    m.positions.push_back(p);
    m.normals.push_back(n);
    m.uvs.push_back(uv);
    return static_cast<uint32_t>(m.positions.size() - 1);
}

void AddTriangle(Mesh& m, uint32_t a, uint32_t b, uint32_t c) {
    // Skip triangles that collapse (grid rows meeting at a pole or a tip).
    const Vector3 cr = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
    // The cross product's length is twice the area, so this drops triangles with an area below
    // about 5e-8. Their vertices stay in the mesh, merely unused.
    if (glm::dot(cr, cr) < 1e-14f) return;
    m.indices.insert(m.indices.end(), {a, b, c});
}

// A (rows + 1) x (cols + 1) grid of vertices starting at `first`, row-major, as quads.
void AddGrid(Mesh& m, uint32_t first, int rows, int cols) {
    // With first = 10 and cols = 2 a row holds 3 vertices, so at(1, 0) is 13 and the first quad
    // becomes (10, 13, 14) and (10, 14, 11).
    const auto at = [&](int r, int c) { return first + static_cast<uint32_t>(r * (cols + 1) + c); };
    for (int r = 0; r < rows; ++r) {
        for (int c = 0; c < cols; ++c) {
            AddTriangle(m, at(r, c), at(r + 1, c), at(r + 1, c + 1));
            AddTriangle(m, at(r, c), at(r + 1, c + 1), at(r, c + 1));
        }
    }
}

// Flips every triangle whose face normal points against its vertices' normals.
void Orient(Mesh& m) {
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vector3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // Swapping two corners reverses the cross product. Summing the three normals lets the
        // triangle be judged by its average direction where they differ, as on curved surfaces.
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) < 0)
            std::swap(m.indices[t + 1], m.indices[t + 2]);
    }
}

// Last step of a primitive. Winding is settled before MarkChanged so that the new version already
// stands for the final indices.
Mesh Finish(Mesh m, const char* name) {
    Orient(m);
    m.name = name;
    m.MarkChanged();
    return m;
}

// Rows of a sphere-like surface of revolution about y: each row is a ring at polar angle theta
// (0 at the top) and vertical offset.
struct Row {
    float theta;
    // Added after the direction is scaled by the radius, so it moves the ring without tilting its
    // normals.
    float yOffset;
    // Texture coordinate shared by the whole ring.
    float v;
};

// Sweeps the rows around y and joins each ring to the next. Rows must run in order from top to
// bottom, since neighbours in the list become neighbours on the surface.
void AddRevolution(Mesh& m, float radius, const std::vector<Row>& rows, int segments) {
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (const Row& row : rows) {
        // Runs to segments inclusive: the last column repeats the first one's position but has u =
        // 1 instead of 0, so the texture does not run backwards across the seam.
        for (int s = 0; s <= segments; ++s) {
            const float phi = kTau * static_cast<float>(s) / static_cast<float>(segments);
            // At a pole the sine is zero and the whole ring falls on one point. One triangle of
            // each quad there collapses, and AddTriangle drops it.
            const Vector3 n{std::sin(row.theta) * std::cos(phi), std::cos(row.theta),
                            std::sin(row.theta) * std::sin(phi)};
            AddVertex(m, n * radius + Vector3{0, row.yOffset, 0}, n,
                      {static_cast<float>(s) / static_cast<float>(segments), row.v});
        }
    }
    AddGrid(m, first, static_cast<int>(rows.size()) - 1, segments);
}

void AddDisc(Mesh& m, float radius, float y, const Vector3& normal, int segments) {
    // The tip of a cone arrives here with radius 0 and gets no cap.
    if (radius <= 0) return;
    // The disc has its own vertices even where its rim meets a wall, so the edge between them is
    // shaded hard. Its uvs trace a circle inscribed in the unit square.
    const uint32_t centre = AddVertex(m, {0, y, 0}, normal, {0.5f, 0.5f});
    const uint32_t first = static_cast<uint32_t>(m.positions.size());
    for (int s = 0; s <= segments; ++s) {
        const float phi = kTau * static_cast<float>(s) / static_cast<float>(segments);
        const float c = std::cos(phi), sn = std::sin(phi);
        AddVertex(m, {c * radius, y, sn * radius}, normal, {0.5f + 0.5f * c, 0.5f + 0.5f * sn});
    }
    for (int s = 0; s < segments; ++s) {
        AddTriangle(m, centre, first + static_cast<uint32_t>(s), first + static_cast<uint32_t>(s + 1));
    }
}

}  // namespace

namespace shapes {

Mesh Sphere(float radius, int segments, int rings) {
    segments = std::max(segments, 3);
    // With a single ring both rows would be poles and every triangle would collapse; two rings add
    // the equator.
    rings = std::max(rings, 2);
    std::vector<Row> rows;
    for (int r = 0; r <= rings; ++r) {
        const float f = static_cast<float>(r) / static_cast<float>(rings);
        // The angle runs from 0 at the top to pi at the bottom while v runs from 1 to 0.
        rows.push_back({math::kPi * f, 0.0f, 1.0f - f});
    }
    Mesh m;
    AddRevolution(m, radius, rows, segments);
    return Finish(std::move(m), "Sphere");
}

Mesh Box(Vector3 size, int divisions) {
    divisions = std::max(divisions, 1);
    const Vector3 h = size * 0.5f;
    struct Face {
        Vector3 n, u, v;
    };
    // Each face is an outward normal and the two directions its grid runs along. The order of
    // those two only affects the uvs, because Orient corrects the winding afterwards.
    const Face faces[] = {
        {{1, 0, 0}, {0, 0, 1}, {0, 1, 0}},  {{-1, 0, 0}, {0, 0, -1}, {0, 1, 0}},
        {{0, 1, 0}, {1, 0, 0}, {0, 0, 1}},  {{0, -1, 0}, {1, 0, 0}, {0, 0, -1}},
        {{0, 0, 1}, {-1, 0, 0}, {0, 1, 0}}, {{0, 0, -1}, {1, 0, 0}, {0, 1, 0}},
    };
    Mesh m;
    for (const Face& f : faces) {
        const uint32_t first = static_cast<uint32_t>(m.positions.size());
        // The axes are unit vectors, so the dot product with the absolute axis picks the matching
        // half extent: for normal (0, -1, 0) it gives h.y.
        const float hn = glm::dot(glm::abs(f.n), h);
        const float hu = glm::dot(glm::abs(f.u), h);
        const float hv = glm::dot(glm::abs(f.v), h);
        for (int j = 0; j <= divisions; ++j) {
            for (int i = 0; i <= divisions; ++i) {
                const float s = static_cast<float>(i) / static_cast<float>(divisions);
                const float t = static_cast<float>(j) / static_cast<float>(divisions);
                const Vector3 p = f.n * hn + f.u * ((s * 2 - 1) * hu) + f.v * ((t * 2 - 1) * hv);
                // Corners are repeated for each face to give flat shading, so a box with one
                // division has 24 vertices rather than 8.
                AddVertex(m, p, f.n, {s, t});
            }
        }
        AddGrid(m, first, divisions, divisions);
    }
    return Finish(std::move(m), "Box");
}

Mesh Cylinder(float radius, float height, int segments, int heightSegments, float topRadius, bool caps) {
    segments = std::max(segments, 3);
    heightSegments = std::max(heightSegments, 1);
    // A negative top radius means a straight wall; zero is a real value and makes a cone.
    if (topRadius < 0) topRadius = radius;
    Mesh m;
    // Upward lean of the wall normal. With radius 1, top 0 and height 2 the slope is 0.5, and (1,
    // 0.5, 0) is perpendicular to the wall line (-1, 2, 0). A flat cylinder skips the division.
    const float slope = height > 0 ? (radius - topRadius) / height : 0.0f;
    const uint32_t first = 0;
    for (int h = 0; h <= heightSegments; ++h) {
        const float f = static_cast<float>(h) / static_cast<float>(heightSegments);
        const float y = -height * 0.5f + height * f;
        const float r = radius + (topRadius - radius) * f;
        for (int s = 0; s <= segments; ++s) {
            const float phi = kTau * static_cast<float>(s) / static_cast<float>(segments);
            const float c = std::cos(phi), sn = std::sin(phi);
            AddVertex(m, {c * r, y, sn * r}, glm::normalize(Vector3{c, slope, sn}),
                      {static_cast<float>(s) / static_cast<float>(segments), f});
        }
    }
    AddGrid(m, first, heightSegments, segments);
    if (caps) {
        // Caps come after the wall because the wall's grid assumes that its vertices start at
        // index 0.
        AddDisc(m, radius, -height * 0.5f, {0, -1, 0}, segments);
        AddDisc(m, topRadius, height * 0.5f, {0, 1, 0}, segments);
    }
    return Finish(std::move(m), "Cylinder");
}

Mesh Cone(float radius, float height, int segments, int heightSegments) {
    // The tip keeps one vertex per column, each with its own side's normal, so the shading does
    // not smear at the point.
    Mesh m = Cylinder(radius, height, segments, heightSegments, 0.0f, true);
    // Renaming touches neither bounds nor vertex data, so no second MarkChanged is needed.
    m.name = "Cone";
    return m;
}

Mesh Capsule(float radius, float height, int segments, int rings) {
    segments = std::max(segments, 3);
    rings = std::max(rings, 1);
    // Height counts the round ends: radius 0.5 and height 2 leave a straight part from -0.5 to
    // 0.5. A height below twice the radius gives a plain sphere that is taller than asked.
    const float half = std::max(height * 0.5f - radius, 0.0f);
    const float total = 2 * half + 2 * radius;
    std::vector<Row> rows;
    // Maps height to v evenly from bottom to top: in that example the upper equator at y = 0.5
    // gets (0.5 + 0.5 + 0.5) / 2 = 0.75.
    auto v = [&](float y) { return total > 0 ? (y + half + radius) / total : 0.0f; };
    for (int r = 0; r <= rings; ++r) {
        const float theta = 0.5f * math::kPi * static_cast<float>(r) / static_cast<float>(rings);
        rows.push_back({theta, half, v(half + radius * std::cos(theta))});
    }
    // The second half starts at the equator again, at the lower offset. The strip between the two
    // equator rows is the straight wall, and when half is 0 its triangles collapse and are
    // dropped.
    for (int r = 0; r <= rings; ++r) {
        const float theta = 0.5f * math::kPi * (1.0f + static_cast<float>(r) / static_cast<float>(rings));
        rows.push_back({theta, -half, v(-half + radius * std::cos(theta))});
    }
    Mesh m;
    AddRevolution(m, radius, rows, segments);
    return Finish(std::move(m), "Capsule");
}

Mesh Torus(float radius, float tube, int segments, int tubeSegments) {
    segments = std::max(segments, 3);
    tubeSegments = std::max(tubeSegments, 3);
    Mesh m;
    for (int i = 0; i <= segments; ++i) {
        const float u = kTau * static_cast<float>(i) / static_cast<float>(segments);
        for (int j = 0; j <= tubeSegments; ++j) {
            const float w = kTau * static_cast<float>(j) / static_cast<float>(tubeSegments);
            // Points from the middle of the tube outwards; c below is that middle. With radius 1
            // and tube 0.25 the surface reaches from 0.75 to 1.25 from the axis.
            const Vector3 n{std::cos(w) * std::cos(u), std::sin(w), std::cos(w) * std::sin(u)};
            const Vector3 c{radius * std::cos(u), 0, radius * std::sin(u)};
            AddVertex(m, c + n * tube, n,
                      {static_cast<float>(i) / static_cast<float>(segments),
                       static_cast<float>(j) / static_cast<float>(tubeSegments)});
        }
    }
    // Both directions repeat their first line of vertices at the end, so the grid closes without
    // wrapping indices.
    AddGrid(m, 0, segments, tubeSegments);
    return Finish(std::move(m), "Torus");
}

Mesh Plane(Vector2 size, int divisions) {
    divisions = std::max(divisions, 1);
    Mesh m;
    for (int j = 0; j <= divisions; ++j) {
        for (int i = 0; i <= divisions; ++i) {
            const float s = static_cast<float>(i) / static_cast<float>(divisions);
            const float t = static_cast<float>(j) / static_cast<float>(divisions);
            // The second size component runs along z. All normals point up, so the plane has a
            // front only from above.
            AddVertex(m, {(s - 0.5f) * size.x, 0, (t - 0.5f) * size.y}, {0, 1, 0}, {s, t});
        }
    }
    AddGrid(m, 0, divisions, divisions);
    return Finish(std::move(m), "Plane");
}

}  // namespace shapes

// Bakes the transform into the vertices and appends them as one part. Later calls append after it,
// so part numbers follow the order of the calls. The part's own blend shapes are not carried over.
MeshBuilder& MeshBuilder::Add(const Mesh& part, const Vector3& position, const Quaternion& rotation,
                              const Vector3& scale, const Color& color, std::string partName) {
    const Matrix4 m = math::TRS(position, rotation, scale);
    const glm::mat3 linear(m);
    // The inverse transpose keeps normals perpendicular under uneven scale: with scale (2, 1, 1) a
    // normal along (1, 1, 0) turns towards (0.5, 1, 0). The inverse needs a scale that is not zero
    // on any axis.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(linear));
    // A negative determinant, such as from scale (-1, 1, 1), turns triangles inside out. Orient is
    // not run on compositions, so the swap below has to restore the winding.
    const bool mirrored = glm::determinant(linear) < 0;
    const uint32_t first = static_cast<uint32_t>(mesh_.positions.size());
    const size_t n = part.positions.size();
    for (size_t v = 0; v < n; ++v) {
        mesh_.positions.push_back(Vector3(m * Vector4(part.positions[v], 1.0f)));
        mesh_.normals.push_back(
            math::Normalized(normalMatrix * (v < part.normals.size() ? part.normals[v] : Vector3{0, 1, 0})));
        // Missing uvs, colours and normals are filled in, so the combined arrays keep one entry
        // per vertex even when only some parts have them.
        mesh_.uvs.push_back(v < part.uvs.size() ? part.uvs[v] : Vector2{0, 0});
        const Color base = v < part.colors.size() ? part.colors[v] : Color::white;
        // The tint multiplies the part's own colours; white leaves them as they are.
        mesh_.colors.push_back(Color(base.r * color.r, base.g * color.g, base.b * color.b, base.a * color.a));
    }
    for (size_t t = 0; t + 2 < part.indices.size(); t += 3) {
        // Part indices count from zero within the part and are shifted past the vertices already
        // present.
        const uint32_t a = part.indices[t] + first, b = part.indices[t + 1] + first,
                       c = part.indices[t + 2] + first;
        if (mirrored) {
            mesh_.indices.insert(mesh_.indices.end(), {a, c, b});
        } else {
            mesh_.indices.insert(mesh_.indices.end(), {a, b, c});
        }
    }
    if (partName.empty()) partName = part.name;
    mesh_.parts.push_back({std::move(partName), first, static_cast<uint32_t>(n)});
    return *this;
}

Mesh MeshBuilder::Build() const {
    // Works on a copy, so the builder can go on adding parts and build again. Add does not update
    // bounds, which makes MarkChanged necessary here.
    Mesh m = mesh_;
    m.name = "Composition";
    m.MarkChanged();
    return m;
}

// Normals of the mesh's triangles with their corners taken from shape, which must have an entry
// for every vertex of the mesh. Grouping uses the rest mesh alone, so two calls with different
// shapes group alike and their results can be subtracted.
std::vector<Vector3> ComputeNormals(const Mesh& mesh, const std::vector<Vector3>& shape) {
    const size_t n = mesh.positions.size();
    // Group vertices that share a rest position and a rest normal.
    struct Key {
        int p[3];
        int q[3];
        bool operator==(const Key& o) const { return std::equal(p, p + 3, o.p) && std::equal(q, q + 3, o.q); }
    };
    struct KeyHash {
        size_t operator()(const Key& k) const {
            // Mixes the six numbers in order. Collisions cost only time, as equality still decides
            // the group.
            uint64_t h = 1469598103934665603ull;
            for (int v : k.p) h = (h ^ static_cast<uint64_t>(static_cast<size_t>(v))) * 1099511628211ull;
            for (int v : k.q) h = (h ^ static_cast<uint64_t>(static_cast<size_t>(v))) * 1099511628211ull;
            return static_cast<size_t>(h);
        }
    };
    std::unordered_map<Key, uint32_t, KeyHash> groups;
    std::vector<uint32_t> groupOf(n);
    for (size_t v = 0; v < n; ++v) {
        const Vector3& p = mesh.positions[v];
        const Vector3 q = v < mesh.normals.size() ? mesh.normals[v] : Vector3{0, 0, 0};
        // Rounds positions to 0.0001 and normals to 0.01, so 0.50003 becomes 5000 and meets its
        // seam twin. A box corner still yields three groups, since its three normals differ, and
        // hard edges stay hard.
        Key k{{static_cast<int>(std::lround(p.x * 1e4f)), static_cast<int>(std::lround(p.y * 1e4f)),
               static_cast<int>(std::lround(p.z * 1e4f))},
              {static_cast<int>(std::lround(q.x * 100)), static_cast<int>(std::lround(q.y * 100)),
               static_cast<int>(std::lround(q.z * 100))}};
        // Emplace keeps the existing entry when the key is known, so groups are numbered 0, 1, 2
        // and so on without gaps, as the sums array needs.
        groupOf[v] = groups.emplace(k, static_cast<uint32_t>(groups.size())).first->second;
    }
    std::vector<Vector3> sums(groups.size(), Vector3{0, 0, 0});
    for (size_t t = 0; t + 2 < mesh.indices.size(); t += 3) {
        const uint32_t a = mesh.indices[t], b = mesh.indices[t + 1], c = mesh.indices[t + 2];
        // Left unnormalized so that larger triangles count for more in the sum.
        const Vector3 face = glm::cross(shape[b] - shape[a], shape[c] - shape[a]);
        sums[groupOf[a]] += face;
        sums[groupOf[b]] += face;
        sums[groupOf[c]] += face;
    }
    std::vector<Vector3> out(n);
    for (size_t v = 0; v < n; ++v) {
        const Vector3 s = sums[groupOf[v]];
        // Vertices that no triangle uses, or whose faces cancel out, have no direction to
        // normalize and keep their rest normal.
        out[v] = glm::dot(s, s) > 1e-20f ? glm::normalize(s)
                                         : (v < mesh.normals.size() ? mesh.normals[v] : Vector3{0, 1, 0});
    }
    return out;
}

// Runs the operations on a working copy of the positions and stores only the difference from the
// rest mesh. Any failure returns nothing, with the reason in error if one was given.
std::optional<BlendShape> BuildBlendShape(const Mesh& mesh, const BlendShapeDef& def, std::string* error) {
    auto fail = [&](std::string why) -> std::optional<BlendShape> {
        if (error) *error = std::move(why);
        return std::nullopt;
    };
    const size_t n = mesh.positions.size();
    std::vector<Vector3> p = mesh.positions;

    // Operations build on each other: two squashes to 0.5 about the same base leave a quarter of
    // the height.
    for (const BlendOp& op : def.ops) {
        // An empty part list selects the whole mesh.
        std::vector<uint8_t> moved(n, op.parts.empty() ? 1 : 0);
        for (int part : op.parts) {
            if (part < 0 || part >= static_cast<int>(mesh.parts.size())) {
                return fail("part " + std::to_string(part) + " does not exist (the mesh has " +
                            std::to_string(mesh.parts.size()) + " parts)");
            }
            const MeshPart& mp = mesh.parts[static_cast<size_t>(part)];
            std::fill(moved.begin() + mp.firstVertex, moved.begin() + mp.firstVertex + mp.vertexCount,
                      uint8_t{1});
        }
        // Measured anew for each operation from the current positions, so default centres and
        // bases follow what earlier operations did.
        Bounds sel;
        for (size_t v = 0; v < n; ++v) {
            if (moved[v]) sel.Encapsulate(p[v]);
        }
        if (sel.empty()) continue;
        const int a = std::clamp(op.axis, 0, 2);
        Vector3 axisVec{0, 0, 0};
        axisVec[a] = 1;
        const Vector3 centre = sel.center();
        const Vector3 pivot = op.pivot.value_or(centre);

        switch (op.kind) {
            case BlendOp::Kind::Squash: {
                // The lower limit keeps the square root and the division below finite.
                const float f = std::clamp(op.factor, 0.01f, 10.0f);
                // The base plane stays where it is; by default that is the low end of the
                // selection, so a squashed shape stays on the ground.
                const float base = op.base.value_or(sel.min[a]);
                // Bulge 1 keeps the volume: at a factor of 0.25 the spread is 2, and 0.25 * 2 * 2
                // = 1. Bulge 0 leaves the width alone.
                const float spread = 1.0f + op.bulge * (1.0f / std::sqrt(f) - 1.0f);
                for (size_t v = 0; v < n; ++v) {
                    if (!moved[v]) continue;
                    for (int k = 0; k < 3; ++k) {
                        p[v][k] =
                            k == a ? base + (p[v][k] - base) * f : centre[k] + (p[v][k] - centre[k]) * spread;
                    }
                }
                break;
            }
            case BlendOp::Kind::Scale:
                for (size_t v = 0; v < n; ++v) {
                    if (moved[v]) p[v] = pivot + op.scale * (p[v] - pivot);
                }
                break;
            case BlendOp::Kind::Dent: {
                const Vector3 dir = math::Normalized(op.direction);
                // Keeps the division below finite when the radius is zero or negative.
                const float r = std::max(op.radius, 1e-6f);
                for (size_t v = 0; v < n; ++v) {
                    if (!moved[v]) continue;
                    const float t = glm::length(p[v] - op.center) / r;
                    if (t >= 1) continue;
                    // Falls smoothly from 1 at the centre to 0 at the rim, where it is also level,
                    // so no crease shows. Halfway out it is 0.75 * 0.75 = 0.5625, so a depth of
                    // 0.2 moves the vertex by 0.1125.
                    const float w = (1 - t * t) * (1 - t * t);
                    p[v] += dir * (op.depth * w);
                }
                break;
            }
            case BlendOp::Kind::Twist: {
                const float span = sel.max[a] - sel.min[a];
                // A selection with no extent along the axis has no length to spread the turn over.
                if (span <= 0) break;
                for (size_t v = 0; v < n; ++v) {
                    if (!moved[v]) continue;
                    const float h = (p[v][a] - sel.min[a]) / span;
                    Vector3 c = centre;
                    // The centre is lifted to the vertex's own height, so the turn keeps that
                    // height. With 90 degrees the low end stays put, the middle turns by 45 and
                    // the high end by 90.
                    c[a] = p[v][a];
                    p[v] = c + math::AngleAxis(op.degrees * h, axisVec) * (p[v] - c);
                }
                break;
            }
            case BlendOp::Kind::Bend: {
                const float span = sel.max[a] - sel.min[a];
                const float theta = op.degrees * math::kDeg2Rad;
                // Only the part of the direction across the axis can bend it. When the two are
                // parallel nothing is left, and the next axis is used instead.
                Vector3 dir = op.direction - axisVec * glm::dot(op.direction, axisVec);
                if (glm::length(dir) < 1e-6f) {
                    dir = Vector3{0, 0, 0};
                    dir[(a + 1) % 3] = 1;
                }
                dir = glm::normalize(dir);
                // Has to come before the radius, which divides by the angle. A bend this small is
                // treated as none.
                if (span <= 0 || std::fabs(theta) < 1e-5f) break;
                // The line through the origin along the axis keeps its length as it is laid on an
                // arc. A span of 2 bent by 90 degrees has a radius of 1.273, and its far end lands
                // 1.273 along both the axis and the direction. A negative angle makes the radius
                // negative and bends the other way.
                const float radius = span / theta;
                Vector3 origin = centre;
                origin[a] = sel.min[a];
                for (size_t v = 0; v < n; ++v) {
                    if (!moved[v]) continue;
                    const Vector3 d = p[v] - origin;
                    const float h = d[a];
                    const float u = glm::dot(d, dir);
                    // The part across both the axis and the bend direction passes through
                    // unchanged.
                    const Vector3 rest = d - dir * u - axisVec * h;
                    const float phi = theta * h / span;
                    const float u2 = radius - (radius - u) * std::cos(phi);
                    const float h2 = (radius - u) * std::sin(phi);
                    p[v] = origin + rest + dir * u2 + axisVec * h2;
                }
                break;
            }
            case BlendOp::Kind::Inflate:
                for (size_t v = 0; v < n; ++v) {
                    // Uses the rest normals even after earlier operations have turned the surface.
                    if (moved[v] && v < mesh.normals.size()) p[v] += mesh.normals[v] * op.amount;
                }
                break;
            case BlendOp::Kind::Offset: {
                const Quaternion q = math::Euler(op.rotation);
                for (size_t v = 0; v < n; ++v) {
                    // Turns about the pivot first and moves afterwards, so the offset is not
                    // rotated.
                    if (moved[v]) p[v] = pivot + q * (p[v] - pivot) + op.offset;
                }
                break;
            }
            case BlendOp::Kind::ToShape:
                // Vertices are matched by index, so the target must have the same count and should
                // list them in the same order.
                if (!op.target || op.target->positions.size() != n) {
                    return fail("the target shape has " +
                                std::to_string(op.target ? op.target->positions.size() : 0) +
                                " vertices, the mesh " + std::to_string(n));
                }
                for (size_t v = 0; v < n; ++v) {
                    // Replaces the position outright, dropping what earlier operations did to the
                    // selected vertices.
                    if (moved[v]) p[v] = op.target->positions[v];
                }
                break;
        }
    }

    BlendShape shape;
    shape.name = def.name;
    shape.deltaPositions.resize(n);
    // Sized to the mesh's vertex count, as AddBlendShape demands.
    for (size_t v = 0; v < n; ++v) shape.deltaPositions[v] = p[v] - mesh.positions[v];
    // The change of the recomputed normals, so parts that did not move keep exactly their shading.
    const std::vector<Vector3> rest = ComputeNormals(mesh, mesh.positions);
    const std::vector<Vector3> deformed = ComputeNormals(mesh, p);
    shape.deltaNormals.resize(n);
    // A difference of two unit vectors and not itself of unit length; Evaluate adds it by weight
    // and normalizes the sum.
    for (size_t v = 0; v < n; ++v) shape.deltaNormals[v] = deformed[v] - rest[v];
    return shape;
}

}  // namespace rollover

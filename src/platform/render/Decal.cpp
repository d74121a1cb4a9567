// Projection cuts each receiver triangle that faces the decal against the six planes of the
// decal's box (in the decal's space) and keeps the pieces, lifted a hair off the surface so they
// do not fight with it for depth.

#include "platform/render/Decal.h"

#include <cmath>

#include "platform/loop/Engine.h"
#include "platform/render/DecalReceiver.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace rollover {

namespace {

// Measured along the normal in the decal's own space, so the decal's scale applies to it too.
constexpr float kLift = 0.004f;
// Surfaces turned further than this from facing the decal (cosine) are left out.
constexpr float kMinFacing = 0.15f;

// A polygon corner in decal space. It carries no UV, because that follows from the position once
// clipping is done.
struct ClipVertex {
    Vector3 p;
    Vector3 n;
};

// Keeps the part of the polygon where dot(axis, p) * sign <= limit.
std::vector<ClipVertex> ClipAgainst(const std::vector<ClipVertex>& in, int axis, float sign, float limit) {
    std::vector<ClipVertex> out;
    if (in.empty()) return out;
    for (size_t i = 0; i < in.size(); ++i) {
        const ClipVertex& a = in[i];
        const ClipVertex& b = in[(i + 1) % in.size()];
        const float da = a.p[axis] * sign - limit;
        const float db = b.p[axis] * sign - limit;
        // A corner exactly on the plane counts as inside. It can come out more than once, which
        // only adds triangles of no area.
        if (da <= 0) out.push_back(a);
        if ((da <= 0) != (db <= 0)) {
            // The two distances lie on different sides here, so the divisor is never zero. With a
            // at 0.3, b at 0.7 and limit 0.5, da is -0.2, db is 0.2 and t is 0.5.
            const float t = da / (da - db);
            out.push_back({a.p + (b.p - a.p) * t, a.n + (b.n - a.n) * t});
        }
    }
    return out;
}

std::shared_ptr<Mesh> FlatQuad(const Vector3& size) {
    auto m = std::make_shared<Mesh>();
    const float hx = size.x * 0.5f, hy = size.y * 0.5f;
    const Vector3 n{0, 0, -1};
    m->positions = {{-hx, -hy, 0}, {hx, -hy, 0}, {hx, hy, 0}, {-hx, hy, 0}};
    m->normals = {n, n, n, n};
    m->uvs = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
    // Clockwise seen from -z, the side the decal is seen from.
    m->indices = {0, 2, 1, 0, 3, 2};
    m->name = "Decal Quad";
    m->MarkChanged();
    return m;
}

// Appends to out, which may already hold pieces from other renderers. Each component of half must
// be above zero, since the UVs divide by it.
void CutFrom(const Renderer& renderer, const Matrix4& worldToDecal, const Vector3& half, Mesh& out) {
    const Mesh* mesh = renderer.drawnMesh();
    if (!mesh) return;
    std::vector<Vector3> positions, normals;
    mesh->Evaluate(renderer.drawnWeights(), positions, normals);
    const Matrix4 m = worldToDecal * renderer.transform().localToWorldMatrix();
    // The inverse transpose keeps normals perpendicular to their surface under uneven scale, but
    // not their length, hence the normalizing below.
    const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(m)));
    // A mirroring transform reverses the winding, which would turn every face normal to the wrong
    // side; the sign is put right per triangle.
    const bool mirrored = glm::determinant(glm::mat3(m)) < 0;
    for (Vector3& p : positions) p = Vector3(m * Vector4(p, 1));
    for (Vector3& n : normals) n = math::Normalized(normalMatrix * n);

    for (size_t t = 0; t + 2 < mesh->indices.size(); t += 3) {
        const uint32_t ia = mesh->indices[t], ib = mesh->indices[t + 1], ic = mesh->indices[t + 2];
        Vector3 face = glm::cross(positions[ib] - positions[ia], positions[ic] - positions[ia]);
        if (mirrored) face = -face;
        const float len = glm::length(face);
        // The length is twice the triangle's area; slivers go first so the division is sound. The
        // decal is seen from -z, so -face.z / len is 1 for a surface squarely facing it, 0 for one
        // edge-on and negative for one turned away. The limit of 0.15 is about 81 degrees.
        if (len < 1e-12f || -face.z / len < kMinFacing) continue;
        std::vector<ClipVertex> poly = {
            {positions[ia], normals[ia]}, {positions[ib], normals[ib]}, {positions[ic], normals[ic]}};
        for (int axis = 0; axis < 3 && !poly.empty(); ++axis) {
            poly = ClipAgainst(poly, axis, 1.0f, half[axis]);
            poly = ClipAgainst(poly, axis, -1.0f, half[axis]);
        }
        if (poly.size() < 3) continue;
        const uint32_t first = static_cast<uint32_t>(out.positions.size());
        for (const ClipVertex& v : poly) {
            const Vector3 n = math::Normalized(v.n);
            out.positions.push_back(v.p + n * kLift);
            out.normals.push_back(n);
            // Taken from the position before the lift, so the lift does not shift the image. With
            // half.x = 0.5, x = -0.5 gives 0 and x = 0.25 gives 0.75.
            out.uvs.push_back({v.p.x / (2 * half.x) + 0.5f, v.p.y / (2 * half.y) + 0.5f});
        }
        // A triangle cut by planes stays convex, so a fan from its first corner covers it: five
        // corners give three triangles.
        for (uint32_t i = 1; i + 1 < poly.size(); ++i) {
            uint32_t a = first, b = first + i, c = first + i + 1;
            const Vector3 cr =
                glm::cross(out.positions[b] - out.positions[a], out.positions[c] - out.positions[a]);
            // Matches the winding to the corrected face normal, which also turns round the
            // triangles of mirrored receivers.
            if (glm::dot(cr, face) < 0) std::swap(b, c);
            out.indices.insert(out.indices.end(), {a, b, c});
        }
    }
}

}  // namespace

void Decal::CopyFrom(const Decal& other) {
    material = other.material;
    color = other.color;
    size = other.size;
    // Both decals share one mesh afterwards. Project puts a new mesh in place rather than editing
    // the old one, so projecting either leaves the other as it was.
    geometry_ = other.geometry_;
}

// The receiver passed in wins, then one found from the parent upwards, and failing both, those
// whose renderer bounds overlap the decal's box. Returns the number of triangles cut, 0 when the
// flat quad was used.
int Decal::Project(const DecalReceiver* receiver) {
    std::vector<const DecalReceiver*> receivers;
    if (receiver) {
        receivers.push_back(receiver);
    } else if (const Transform* parent = transform().parent()) {
        if (auto* r = parent->object().GetComponentInParent<DecalReceiver>()) receivers.push_back(r);
    }
    // A size of {2, 0, -1} gives {1, 0.0001, 0.5}: negative sizes count as positive, and a flat
    // one still has a box to cut with and divide by.
    const Vector3 half = glm::max(glm::abs(size) * 0.5f, Vector3{1e-4f, 1e-4f, 1e-4f});
    if (receivers.empty()) {
        Bounds box;
        box.min = -half;
        box.max = half;
        const Bounds world = box.Transformed(transform().localToWorldMatrix());
        for (DecalReceiver* r : object().engine().FindObjectsOfType<DecalReceiver>()) {
            for (Renderer* renderer : r->GetComponents<Renderer>()) {
                const Bounds b = renderer->bounds();
                if (!b.empty() && glm::all(glm::lessThanEqual(b.min, world.max)) &&
                    glm::all(glm::lessThanEqual(world.min, b.max))) {
                    receivers.push_back(r);
                    // One overlapping renderer is enough. Adding the receiver again would cut all
                    // its renderers twice and double the triangles.
                    break;
                }
            }
        }
    }
    auto mesh = std::make_shared<Mesh>();
    const Matrix4 worldToDecal = transform().worldToLocalMatrix();
    for (const DecalReceiver* r : receivers) {
        for (const Renderer* renderer : r->GetComponents<Renderer>()) {
            if (renderer->isActiveAndEnabled()) CutFrom(*renderer, worldToDecal, half, *mesh);
        }
    }
    const int triangles = mesh->triangleCount();
    if (triangles == 0) {
        // Storing the quad also keeps geometry() from projecting again at each call after a miss.
        geometry_ = FlatQuad(size);
        return 0;
    }
    mesh->name = "Decal";
    mesh->MarkChanged();
    geometry_ = std::move(mesh);
    return triangles;
}

std::shared_ptr<const Mesh> Decal::geometry() {
    // Projects only when there is no geometry yet. After moving the decal or changing its size,
    // call Project to cut it afresh.
    if (!geometry_) Project();
    return geometry_;
}

void Decal::OnEnable() {
    RenderWorld::Add(object().engine().State<RenderWorld>().decals, this);
}

void Decal::OnDisable() {
    RenderWorld::Remove(object().engine().State<RenderWorld>().decals, this);
}

}  // namespace rollover

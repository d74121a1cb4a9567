// Paint mapping: every covered texel knows the surface point it shows, found once by rasterising
// the mesh's triangles in uv space (uvs outside 0..1 wrap, so a seam triangle whose uvs run past 1
// still lands on the right texels). A stroke then tests those points against the brush sphere in
// the mesh's own space; at 128 × 128 texels that is a few thousand distance checks per frame.

#include "platform/paint/Paintable.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/EngineShortcuts.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace rollover {

namespace {

// Moves one channel towards target by fraction t, at least one step while they differ.
uint8_t Towards(uint8_t value, uint8_t target, float t) {
    if (value == target || t <= 0) return value;
    const int delta = static_cast<int>(target) - static_cast<int>(value);
    // Capping t at 1 prevents overshoot, so the result stays between value and target and fits in
    // 8 bits.
    int step = static_cast<int>(std::lround(static_cast<float>(delta) * std::min(t, 1.0f)));
    // Going from 250 to 255 with t = 0.05 gives 0.25, which rounds to 0; without this minimum step
    // the channel would stall short of its target.
    if (step == 0) step = delta > 0 ? 1 : -1;
    return static_cast<uint8_t>(static_cast<int>(value) + step);
}

int WrapIndex(int i, int n) {
    // The remainder keeps the sign of i: -1 % 128 is -1, which the next line turns into 127.
    const int m = i % n;
    return m < 0 ? m + n : m;
}

// Möller–Trumbore, both faces; the distance along `direction` (not normalised) in t units.
bool RayTriangle(const Vector3& origin, const Vector3& direction, const Vector3& a, const Vector3& b,
                 const Vector3& c, float& t) {
    const Vector3 e1 = b - a;
    const Vector3 e2 = c - a;
    const Vector3 p = glm::cross(direction, e2);
    const float det = glm::dot(e1, p);
    // A determinant near zero means that the ray runs parallel to the triangle or that the
    // triangle has no area. Its sign is not tested, which is what lets both faces be hit.
    if (std::abs(det) < 1e-12f) return false;
    const float inv = 1.0f / det;
    const Vector3 s = origin - a;
    const float u = glm::dot(s, p) * inv;
    if (u < 0 || u > 1) return false;
    const Vector3 q = glm::cross(s, e1);
    const float v = glm::dot(direction, q) * inv;
    if (v < 0 || u + v > 1) return false;
    t = glm::dot(e2, q) * inv;
    // Rejects hits behind the origin. t has been written by then, so callers must check the result
    // before using it.
    return t >= 0;
}

const Mesh* MeshOf(const Object& object) {
    const MeshFilter* filter = object.GetComponent<MeshFilter>();
    return filter && filter->mesh ? filter->mesh.get() : nullptr;
}

}  // namespace

// Builds the paint texture, then the data derived from it. Without a renderer texture_ stays null,
// and PaintSphere, Recount and ResetPaint test for that.
void Paintable::Awake() {
    MeshRenderer* renderer = object().GetComponent<MeshRenderer>();
    if (!renderer) {
        Log::Error("Paintable on '" + name() + "': no MeshRenderer on the object; nothing can be painted");
        return;
    }
    const int size = std::clamp(textureSize, 8, 1024);
    Material* material = renderer->material();
    texture_ = std::make_shared<Texture>(size, size, clearColor);
    texture_->name = name() + " (paint)";
    texture_->wrap = TextureWrap::Repeat;
    texture_->mipmaps = false;
    // The old texture has to be fetched before SetMainTexture replaces it below. It is resampled
    // at texel centres, so its size need not match.
    if (const std::shared_ptr<Texture> existing = material->mainTexture()) {
        for (int y = 0; y < size; ++y) {
            for (int x = 0; x < size; ++x) {
                const Vector2 uv{(static_cast<float>(x) + 0.5f) / static_cast<float>(size),
                                 (static_cast<float>(y) + 0.5f) / static_cast<float>(size)};
                texture_->SetPixel(x, y, existing->Sample(uv));
            }
        }
    }
    texture_->Apply();
    material->SetMainTexture(texture_);
    // Taken before any stroke: this copy is what Erase and ResetPaint return to, and it shares its
    // indices with the live pixels.
    original_ = texture_->pixels();
    // The order matters: mapping needs the texture's size, and counting needs the list of covered
    // texels.
    MapTexels();
    Recount();
}

// Fills covered_ and points_ in step, so entry i of both describes the same texel. Without a mesh,
// or with uvs that don't match the positions in number, both stay empty and nothing can be painted
// or counted.
void Paintable::MapTexels() {
    covered_.clear();
    points_.clear();
    const Mesh* mesh = MeshOf(object());
    if (!mesh || mesh->uvs.size() != mesh->positions.size()) return;
    const int w = texture_->width();
    const int h = texture_->height();
    std::vector<int> slot(static_cast<size_t>(w) * static_cast<size_t>(h), -1);
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        const uint32_t ia = mesh->indices[i], ib = mesh->indices[i + 1], ic = mesh->indices[i + 2];
        // Texel space, texel centres at integer + 0.5.
        const Vector2 a = mesh->uvs[ia] * Vector2(w, h);
        const Vector2 b = mesh->uvs[ib] * Vector2(w, h);
        const Vector2 c = mesh->uvs[ic] * Vector2(w, h);
        // Twice the signed area. The weights below are divided by it, so its sign cancels and
        // either uv winding works.
        const float area = (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x);
        if (std::abs(area) < 1e-9f) continue;
        const int x0 = static_cast<int>(std::floor(std::min({a.x, b.x, c.x})));
        const int x1 = static_cast<int>(std::ceil(std::max({a.x, b.x, c.x})));
        const int y0 = static_cast<int>(std::floor(std::min({a.y, b.y, c.y})));
        const int y1 = static_cast<int>(std::ceil(std::max({a.y, b.y, c.y})));
        if (x1 - x0 > 4 * w || y1 - y0 > 4 * h) continue;  // a degenerate uv layout, not worth filling
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const Vector2 p{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f};
                // Barycentric weights; a small tolerance closes the cracks between triangles.
                const float wa = ((b.x - p.x) * (c.y - p.y) - (b.y - p.y) * (c.x - p.x)) / area;
                const float wb = ((c.x - p.x) * (a.y - p.y) - (c.y - p.y) * (a.x - p.x)) / area;
                const float wc = 1.0f - wa - wb;
                constexpr float kSlack = -0.02f;
                if (wa < kSlack || wb < kSlack || wc < kSlack) continue;
                // Only the index wraps; the weights use the unwrapped position. With a width of
                // 128, x = 130 writes column 2 while still being measured inside its own triangle.
                const int index = WrapIndex(y, h) * w + WrapIndex(x, w);
                // Besides settling overlaps, this keeps covered_ free of duplicates; a repeated
                // texel would be painted twice per stroke and counted twice in the sums.
                if (slot[static_cast<size_t>(index)] >= 0) continue;
                slot[static_cast<size_t>(index)] = static_cast<int>(covered_.size());
                covered_.push_back(index);
                points_.push_back(mesh->positions[ia] * wa + mesh->positions[ib] * wb +
                                  mesh->positions[ic] * wc);
            }
        }
    }
}

// Rebuilds the sums from scratch. It is needed whenever pixels change in bulk, since only
// PaintSphere updates the sums as it goes.
void Paintable::Recount() {
    sums_ = {};
    if (!texture_) return;
    const std::vector<Rgba8>& pixels = texture_->pixels();
    for (int index : covered_) {
        const Rgba8& p = pixels[static_cast<size_t>(index)];
        sums_[0] += p.r;
        sums_[1] += p.g;
        sums_[2] += p.b;
        sums_[3] += p.a;
    }
}

bool Paintable::Raycast(const Ray& worldRay, float maxDistance, float& distance) const {
    const Mesh* mesh = MeshOf(object());
    if (!mesh) return false;
    const Transform& t = transform();
    const Vector3 origin = t.InverseTransformPoint(worldRay.origin);
    // Deliberately not normalised. On an object scaled by 2 this vector has length 0.5, so a
    // surface 4 world units away lies 2 local units away and is still reached at t = 4.
    const Vector3 direction = t.InverseTransformPoint(worldRay.origin + worldRay.direction) - origin;
    // -1 marks no hit yet, which works because RayTriangle accepts only t >= 0.
    float best = -1;
    for (size_t i = 0; i + 2 < mesh->indices.size(); i += 3) {
        float hit = 0;
        if (RayTriangle(origin, direction, mesh->positions[mesh->indices[i]],
                        mesh->positions[mesh->indices[i + 1]], mesh->positions[mesh->indices[i + 2]], hit) &&
            (best < 0 || hit < best)) {
            best = hit;
        }
    }
    // `direction` is one world unit of the ray, so t is already in world units.
    if (best < 0 || best > maxDistance) return false;
    distance = best;
    return true;
}

int Paintable::PaintSphere(const Vector3& worldPoint, float radius, const Color& color, float amount,
                           PaintBlendMode mode) {
    if (!texture_ || radius <= 0 || amount <= 0) return 0;
    const Transform& t = transform();
    const Vector3 centre = t.InverseTransformPoint(worldPoint);
    const Vector3 scale = glm::abs(t.lossyScale());
    // The floor keeps the divisions below finite for an object flattened to zero on some axis.
    const float minScale = std::max(std::min({scale.x, scale.y, scale.z}), 1e-6f);
    const float localRadius = radius / minScale;
    const float r2 = localRadius * localRadius;
    const Rgba8 paint = Rgba8::From(color);
    std::vector<Rgba8>& pixels = texture_->pixels();
    int changed = 0;
    for (size_t i = 0; i < covered_.size(); ++i) {
        // Offset and localRadius are both world lengths divided by minScale, so the brush stays
        // round under uneven scale. With scale (2, 1, 1) and radius 0.25, a local x offset of 0.1
        // becomes 0.2 and is inside.
        const Vector3 d = (points_[i] - centre) * scale / minScale;
        const float d2 = glm::dot(d, d);
        if (d2 > r2) continue;
        // Full strength over the inner half, fading to nothing at the edge.
        const float falloff = std::min(1.0f, 2.0f * (1.0f - std::sqrt(d2 / r2)));
        // At three quarters of the radius the falloff is 0.5, so an amount of 0.05 gives 0.025. At
        // the very edge k is 0 and Towards leaves the texel alone, without its minimum step.
        const float k = amount * falloff;
        const size_t index = static_cast<size_t>(covered_[i]);
        // Erase ignores the colour and gives each texel its own target.
        const Rgba8 target = mode == PaintBlendMode::Paint ? paint : original_[index];
        Rgba8& p = pixels[index];
        const Rgba8 before = p;
        p = {Towards(p.r, target.r, k), Towards(p.g, target.g, k), Towards(p.b, target.b, k),
             Towards(p.a, target.a, k)};
        if (p == before) continue;
        // The difference may be negative; adding it to an unsigned sum wraps around and so
        // subtracts correctly: 200 to 190 lowers the sum by 10.
        sums_[0] += p.r - before.r;
        sums_[1] += p.g - before.g;
        sums_[2] += p.b - before.b;
        sums_[3] += p.a - before.a;
        ++changed;
    }
    // Runs once per stroke rather than per texel, and not at all when nothing changed.
    if (changed > 0) texture_->Apply();
    return changed;
}

void Paintable::ResetPaint() {
    if (!texture_) return;
    // Copies into the existing texture, so the material keeps the same object. This bypasses the
    // running sums, hence the Recount below; the texel mapping stays valid because the size is
    // unchanged.
    texture_->pixels() = original_;
    texture_->Apply();
    Recount();
}

}  // namespace rollover

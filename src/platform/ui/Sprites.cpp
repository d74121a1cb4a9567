// Each sprite is a stack of shapes given as signed distance functions in the sprite's own square
// (coordinates -1 to 1, y up); a pixel's coverage of a shape is its distance clamped over one pixel,
// which gives smooth edges at no cost. Shapes are painted over each other with alpha blending.

#include "platform/ui/Sprites.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <numbers>

namespace rollover {

namespace {

constexpr int kCell = 128;
constexpr int kColumns = 4;

struct P {
    float x, y;
};

using Sdf = std::function<float(P)>;

struct Rgba {
    float r, g, b, a;
};

constexpr Rgba Hex(unsigned v, float a = 1.0f) {
    return {static_cast<float>((v >> 16) & 255) / 255.0f, static_cast<float>((v >> 8) & 255) / 255.0f,
            static_cast<float>(v & 255) / 255.0f, a};
}

float Circle(P p, float cx, float cy, float r) {
    return std::hypot(p.x - cx, p.y - cy) - r;
}

float Box(P p, float cx, float cy, float hw, float hh, float radius = 0) {
    const float qx = std::abs(p.x - cx) - hw + radius, qy = std::abs(p.y - cy) - hh + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

float Segment(P p, P a, P b, float r) {
    const float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return std::hypot(px - bx * h, py - by * h) - r;
}

// Signed distance to a simple polygon (negative inside).
float Polygon(P p, const std::vector<P>& v) {
    float d = 1e9f;
    bool inside = false;
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)) {
            inside = !inside;
        }
    }
    return inside ? -d : d;
}

std::vector<P> StarPoints(float cx, float cy, float outer, float inner) {
    std::vector<P> v;
    for (int i = 0; i < 10; ++i) {
        const float a = std::numbers::pi_v<float> / 2 + static_cast<float>(i) * std::numbers::pi_v<float> / 5;
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

// A hand pointing up with its index finger, for gesture hints.
float Hand(P p) {
    const float finger = Segment(p, {-0.12f, -0.1f}, {-0.12f, 0.7f}, 0.15f);
    const float palm = Box(p, 0.1f, -0.4f, 0.4f, 0.36f, 0.2f);
    const float thumb = Segment(p, {-0.3f, -0.35f}, {-0.58f, -0.05f}, 0.12f);
    return std::min({finger, palm, thumb});
}

struct Layer {
    Sdf shape;
    Rgba color;
};

struct SpriteDef {
    const char* name;
    int border;
    std::vector<Layer> layers;
};

std::vector<SpriteDef> Definitions() {
    const Rgba white = Hex(0xffffff);
    const Rgba gold = Hex(0xffc81e), goldDark = Hex(0xd98e04), goldLight = Hex(0xffe27a);
    const Rgba brown = Hex(0x9a5b2b), brownDark = Hex(0x6b3a17), steel = Hex(0xb8c4d6),
               steelDark = Hex(0x6d7a8f);
    const auto star = StarPoints(0, -0.04f, 0.92f, 0.40f);
    const auto smallStar = StarPoints(0, -0.03f, 0.42f, 0.18f);
    return {
        {"RoundedRect", 44, {{[](P p) { return Box(p, 0, 0, 0.94f, 0.94f, 0.62f); }, white}}},
        {"Circle", 0, {{[](P p) { return Circle(p, 0, 0, 0.94f); }, white}}},
        {"Star",
         0,
         {{[star](P p) { return Polygon(p, star) - 0.04f; }, Hex(0xff9d00)},
          {[star](P p) { return Polygon(p, star) + 0.07f; }, Hex(0xffd83a)}}},
        {"Coin",
         0,
         {{[](P p) { return Circle(p, 0, 0, 0.94f); }, goldDark},
          {[](P p) { return Circle(p, 0, 0, 0.80f); }, gold},
          {[](P p) { return std::abs(Circle(p, 0, 0, 0.62f)) - 0.04f; }, goldLight},
          {[smallStar](P p) { return Polygon(p, smallStar); }, goldDark}}},
        {"Key",
         0,
         {{[](P p) { return std::abs(Circle(p, -0.48f, 0.0f, 0.34f)) - 0.13f; }, gold},
          {[](P p) { return Box(p, 0.28f, 0.0f, 0.50f, 0.11f, 0.04f); }, gold},
          {[](P p) { return Box(p, 0.58f, -0.22f, 0.08f, 0.16f, 0.03f); }, gold},
          {[](P p) { return Box(p, 0.30f, -0.18f, 0.07f, 0.12f, 0.03f); }, gold},
          {[](P p) { return Circle(p, -0.48f, 0.0f, 0.14f); }, Hex(0xffffff, 0.0f)}}},
        {"Chest",
         0,
         {{[](P p) { return Box(p, 0, -0.2f, 0.9f, 0.55f, 0.12f); }, brownDark},
          {[](P p) { return Box(p, 0, -0.2f, 0.8f, 0.46f, 0.08f); }, brown},
          {[](P p) { return Box(p, 0, 0.5f, 0.9f, 0.28f, 0.22f); }, brownDark},
          {[](P p) { return Box(p, 0, 0.5f, 0.8f, 0.2f, 0.16f); }, Hex(0xb86e36)},
          {[](P p) { return Box(p, 0, 0.22f, 0.9f, 0.06f); }, gold},
          {[](P p) { return Box(p, 0, 0.1f, 0.16f, 0.2f, 0.05f); }, gold},
          {[](P p) { return Circle(p, 0, 0.12f, 0.06f); }, brownDark}}},
        {"Lock",
         0,
         {{[](P p) {
               const float ring = std::max(std::abs(Circle(p, 0, 0.12f, 0.42f)) - 0.1f, 0.12f - p.y);
               return std::min({ring, Segment(p, {-0.42f, 0.12f}, {-0.42f, -0.2f}, 0.1f),
                                Segment(p, {0.42f, 0.12f}, {0.42f, -0.2f}, 0.1f)});
           },
           steelDark},
          {[](P p) { return Box(p, 0, -0.38f, 0.72f, 0.55f, 0.14f); }, gold},
          {[](P p) { return Box(p, 0, -0.38f, 0.62f, 0.45f, 0.09f); }, goldLight},
          {[](P p) { return std::min(Circle(p, 0, -0.28f, 0.12f), Box(p, 0, -0.5f, 0.05f, 0.18f)); },
           brownDark}}},
        {"Arrow",
         0,
         {{[](P p) {
               return Polygon(p, {{-0.85f, 0.22f},
                                  {0.15f, 0.22f},
                                  {0.15f, 0.6f},
                                  {0.9f, 0.0f},
                                  {0.15f, -0.6f},
                                  {0.15f, -0.22f},
                                  {-0.85f, -0.22f}});
           },
           white}}},
        {"Gear",
         0,
         {{[](P p) {
               const float a = std::atan2(p.y, p.x);
               const float teeth = std::cos(a * 8.0f) > 0.2f ? 0.92f : 0.74f;
               return std::max(std::hypot(p.x, p.y) - teeth, -(std::hypot(p.x, p.y) - 0.3f));
           },
           steelDark},
          {[](P p) { return std::max(Circle(p, 0, 0, 0.64f), -Circle(p, 0, 0, 0.36f)); }, steel}}},
        {"Speaker",
         0,
         {{[](P p) { return Box(p, -0.6f, 0, 0.2f, 0.26f, 0.05f); }, white},
          {[](P p) {
               return Polygon(p, {{-0.5f, 0.26f}, {-0.05f, 0.66f}, {-0.05f, -0.66f}, {-0.5f, -0.26f}});
           },
           white},
          {[](P p) { return std::max(std::abs(Circle(p, -0.05f, 0, 0.42f)) - 0.07f, -p.x + 0.12f); }, white},
          {[](P p) { return std::max(std::abs(Circle(p, -0.05f, 0, 0.74f)) - 0.07f, -p.x + 0.2f); }, white}}},
        {"Hand",
         0,
         {{[](P p) { return Hand(p) - 0.08f; }, Hex(0x3a3550)}, {[](P p) { return Hand(p); }, white}}},
    };
}

}  // namespace

const SpriteAtlas& SpriteAtlas::Get() {
    static const SpriteAtlas atlas;
    return atlas;
}

const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    for (const SpriteInfo& s : sprites_) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

SpriteAtlas::SpriteAtlas() {
    const std::vector<SpriteDef> defs = Definitions();
    const int rows = static_cast<int>(defs.size()) / kColumns + 1;  // the last cell row also holds white
    width_ = kColumns * kCell;
    height_ = rows * kCell;
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_) * 4, 0);
    const float pixel = 2.0f / static_cast<float>(kCell);
    for (size_t n = 0; n < defs.size(); ++n) {
        SpriteInfo info;
        info.name = defs[n].name;
        info.x = static_cast<int>(n % kColumns) * kCell;
        info.y = static_cast<int>(n / kColumns) * kCell;
        info.size = kCell;
        info.border = defs[n].border;
        for (int py = 0; py < kCell; ++py) {
            for (int px = 0; px < kCell; ++px) {
                const P p{(static_cast<float>(px) + 0.5f) * pixel - 1.0f,
                          1.0f - (static_cast<float>(py) + 0.5f) * pixel};
                Rgba out{0, 0, 0, 0};
                for (const Layer& layer : defs[n].layers) {
                    const float coverage = std::clamp(0.5f - layer.shape(p) / pixel, 0.0f, 1.0f);
                    if (layer.color.a == 0.0f) {
                        out.a *= 1.0f - coverage;  // a hole
                        continue;
                    }
                    const float a = coverage * layer.color.a;
                    const float outA = a + out.a * (1.0f - a);
                    if (outA <= 0) continue;
                    out.r = (layer.color.r * a + out.r * out.a * (1.0f - a)) / outA;
                    out.g = (layer.color.g * a + out.g * out.a * (1.0f - a)) / outA;
                    out.b = (layer.color.b * a + out.b * out.a * (1.0f - a)) / outA;
                    out.a = outA;
                }
                unsigned char* dst =
                    &pixels_[(static_cast<size_t>(info.y + py) * static_cast<size_t>(width_) +
                              static_cast<size_t>(info.x + px)) *
                             4];
                // Transparent pixels keep the shape's colour so filtering at edges does not darken.
                const Rgba edge = out.a > 0 ? out : defs[n].layers.front().color;
                dst[0] = static_cast<unsigned char>(std::lround(edge.r * 255));
                dst[1] = static_cast<unsigned char>(std::lround(edge.g * 255));
                dst[2] = static_cast<unsigned char>(std::lround(edge.b * 255));
                dst[3] = static_cast<unsigned char>(std::lround(out.a * 255));
            }
        }
        sprites_.push_back(std::move(info));
    }
    // A white block in the last cell for plain rectangles.
    const int wx = width_ - kCell / 2, wy = height_ - kCell / 2;
    for (int y = wy - 4; y < wy + 4; ++y) {
        for (int x = wx - 4; x < wx + 4; ++x) {
            unsigned char* dst =
                &pixels_[(static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)) * 4];
            dst[0] = dst[1] = dst[2] = dst[3] = 255;
        }
    }
    whiteU_ = (static_cast<float>(wx) + 0.5f) / static_cast<float>(width_);
    whiteV_ = (static_cast<float>(wy) + 0.5f) / static_cast<float>(height_);
}

}  // namespace rollover

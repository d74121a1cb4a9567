/*
 * Keeps RGBA8 pixels in memory, paints generated ones lazily, and rasterises antialiased shapes
 * into them. The generators wrap a paint function in DrawnOnUse, and the first access to the
 * pixels runs it through Realize and Draw. Shapes are described by signed distance functions,
 * which DrawShape turns into coverage and Blend composites pixel by pixel. Writing pixels does not
 * change the version, so Apply has to follow edits made after an upload.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace rollover {

namespace {

// One counter serves all textures, so no two of them share a version and a copy can't be mistaken
// for its source. It starts at 1, which leaves 0 unused.
std::atomic<uint64_t> gNextTextureVersion{1};

uint8_t ToByte(float v) {
    return static_cast<uint8_t>(std::lround(math::Clamp01(v) * 255.0f));
}

// A small integer hash (for noise and splats; the same on every platform).
uint32_t Hash(uint32_t x) {
    x ^= x >> 16;
    x *= 0x7feb352dU;
    x ^= x >> 15;
    x *= 0x846ca68bU;
    x ^= x >> 16;
    return x;
}
// Keeps the low 24 bits, which a float holds exactly. The result runs from 0 to 1 with both ends
// included.
float Hash01(uint32_t x) {
    return static_cast<float>(Hash(x) & 0xffffffU) / static_cast<float>(0xffffffU);
}

// Coverage of a pixel by a shape at signed distance d (pixels, negative inside).
float Coverage(float d) {
    return math::Clamp01(0.5f - d);
}

// Source-over compositing on colours that are not premultiplied, hence the division by outA.
// Opaque red at coverage 0.5 over a transparent pixel gives a = 0.5 and outA = 0.5, and the mix
// returns pure red at half alpha instead of a darkened red.
void Blend(Texture& t, int x, int y, const Color& c, float coverage) {
    if (coverage <= 0) return;
    const float a = c.a * coverage;
    const Color dst = t.GetPixel(x, y).ToColor();
    const float outA = a + dst.a * (1 - a);
    // Both source and destination are fully transparent here, and mix would divide by zero.
    if (outA <= 0) {
        t.SetPixel(x, y, Rgba8{0, 0, 0, 0});
        return;
    }
    auto mix = [&](float s, float d) { return (s * a + d * dst.a * (1 - a)) / outA; };
    t.SetPixel(x, y, Color(mix(c.r, dst.r), mix(c.g, dst.g), mix(c.b, dst.b), outA));
}

// Runs `distance(p)` over the pixels of a box and blends the colour by coverage.
template <class F>
void DrawShape(Texture& t, Vector2 lo, Vector2 hi, const Color& c, F&& distance) {
    // The box is widened by a pixel on each side so the antialiased rim, which lies partly outside
    // the shape, is not cut off. It is then clipped to the texture, so a shape may lie partly or
    // wholly outside.
    const int x0 = std::max(0, static_cast<int>(std::floor(lo.x)) - 1);
    const int y0 = std::max(0, static_cast<int>(std::floor(lo.y)) - 1);
    const int x1 = std::min(t.width() - 1, static_cast<int>(std::ceil(hi.x)) + 1);
    const int y1 = std::min(t.height() - 1, static_cast<int>(std::ceil(hi.y)) + 1);
    for (int y = y0; y <= y1; ++y) {
        for (int x = x0; x <= x1; ++x) {
            Blend(t, x, y, c,
                  Coverage(distance(Vector2{static_cast<float>(x) + 0.5f, static_cast<float>(y) + 0.5f})));
        }
    }
}

}  // namespace

Rgba8 Rgba8::From(const Color& c) {
    return Rgba8{ToByte(c.r), ToByte(c.g), ToByte(c.b), ToByte(c.a)};
}

Texture::Texture(int width, int height, const Color& fill)
    : width_(std::clamp(width, 1, 4096)),
      height_(std::clamp(height, 1, 4096)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), Rgba8::From(fill)),
      version_(gNextTextureVersion.fetch_add(1)) {}

std::shared_ptr<Texture> Texture::DrawnOnUse(int width, int height, const Color& fill,
                                             std::function<void(Texture&)> draw) {
    // Built as 1x1 to avoid allocating the full size now. The real size is set straight away, so
    // width() and height() are right before any painting, while pixels_ stays empty until Realize
    // runs.
    auto t = std::make_shared<Texture>(1, 1, fill);
    t->width_ = std::clamp(width, 1, 4096);
    t->height_ = std::clamp(height, 1, 4096);
    t->pixels_.clear();
    t->drawFill_ = Rgba8::From(fill);
    t->draw_ = std::move(draw);
    return t;
}

void Texture::Draw() const {
    // The pending function is taken out and cleared before it runs, because it paints through
    // SetPixel and GetPixel, which call Realize; with draw_ still set, that would recurse without
    // end. The explicit nullptr is needed since a moved-from std::function has an unspecified
    // state.
    auto draw = std::move(draw_);
    draw_ = nullptr;
    // Filled before painting, so the paint function may leave pixels alone or blend over
    // drawFill_.
    pixels_.assign(static_cast<size_t>(width_) * static_cast<size_t>(height_), drawFill_);
    draw(const_cast<Texture&>(*this));
}

// Reading other.pixels() paints a pending source first, so the copy holds finished pixels and no
// pending paint. The gpu slot is left out: the copy starts with its own empty one and a new
// version.
Texture::Texture(const Texture& other)
    : wrap(other.wrap),
      filter(other.filter),
      mipmaps(other.mipmaps),
      name(other.name),
      resourcePath(other.resourcePath),
      width_(other.width_),
      height_(other.height_),
      pixels_(other.pixels()),
      version_(gNextTextureVersion.fetch_add(1)) {}

Texture& Texture::operator=(const Texture& other) {
    if (this == &other) return *this;
    wrap = other.wrap;
    filter = other.filter;
    mipmaps = other.mipmaps;
    name = other.name;
    resourcePath = other.resourcePath;
    width_ = other.width_;
    height_ = other.height_;
    pixels_ = other.pixels();
    // Drops a paint still pending on this texture; otherwise the next access would run it over the
    // pixels just copied.
    draw_ = nullptr;
    version_ = gNextTextureVersion.fetch_add(1);
    return *this;
}

Rgba8 Texture::GetPixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Rgba8{0, 0, 0, 0};
    Realize();
    return pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)];
}

void Texture::SetPixel(int x, int y, Rgba8 value) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
    Realize();
    pixels_[static_cast<size_t>(y) * static_cast<size_t>(width_) + static_cast<size_t>(x)] = value;
}

// Pixel centres sit at half-integers, hence the - 0.5. With width 4, uv.x = 0.5 gives fx = 1.5, so
// x0 = 1 and tx = 0.5: an equal mix of pixels 1 and 2. The `filter` setting plays no part here.
Color Texture::Sample(Vector2 uv) const {
    const float fx = uv.x * static_cast<float>(width_) - 0.5f;
    const float fy = uv.y * static_cast<float>(height_) - 0.5f;
    const int x0 = static_cast<int>(std::floor(fx));
    const int y0 = static_cast<int>(std::floor(fy));
    const float tx = fx - static_cast<float>(x0);
    const float ty = fy - static_cast<float>(y0);
    auto at = [&](int x, int y) {
        if (wrap == TextureWrap::Repeat) {
            // In C++ % keeps the sign of the left side, so the width is added back: x = -1 at
            // width 4 gives -1, then 3.
            x = ((x % width_) + width_) % width_;
            y = ((y % height_) + height_) % height_;
        } else {
            x = std::clamp(x, 0, width_ - 1);
            y = std::clamp(y, 0, height_ - 1);
        }
        return GetPixel(x, y).ToColor();
    };
    auto lerp = [](const Color& a, const Color& b, float t) {
        return Color(a.r + (b.r - a.r) * t, a.g + (b.g - a.g) * t, a.b + (b.b - a.b) * t,
                     a.a + (b.a - a.a) * t);
    };
    return lerp(lerp(at(x0, y0), at(x0 + 1, y0), tx), lerp(at(x0, y0 + 1), at(x0 + 1, y0 + 1), tx), ty);
}

void Texture::Fill(const Color& c) {
    // A pending paint must run first, or it would later cover the fill.
    Realize();
    std::fill(pixels_.begin(), pixels_.end(), Rgba8::From(c));
}

void Texture::Apply() {
    version_ = gNextTextureVersion.fetch_add(1);
}

namespace textures {

std::shared_ptr<Texture> Solid(const Color& c, int size) {
    auto t = std::make_shared<Texture>(size, size, c);
    t->mipmaps = false;
    t->name = "Solid";
    return t;
}

// Divides by size - 1 so the first and last pixels get exactly `from` and `to`: at height 5, rows
// 0, 2 and 4 give 0, 0.5 and 1. A side of 1 would divide by zero and takes `from` instead. The
// lambda captures by value because it runs after this function has returned.
std::shared_ptr<Texture> Gradient(int width, int height, const Color& from, const Color& to, bool vertical) {
    auto made = Texture::DrawnOnUse(width, height, Color::white, [=](Texture& t) {
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                const float f =
                    vertical
                        ? (t.height() > 1 ? static_cast<float>(y) / static_cast<float>(t.height() - 1) : 0.0f)
                        : (t.width() > 1 ? static_cast<float>(x) / static_cast<float>(t.width() - 1) : 0.0f);
                t.SetPixel(x, y, Color::Lerp(from, to, f));
            }
        }
    });
    made->wrap = TextureWrap::Clamp;
    made->name = "Gradient";
    return made;
}

std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b) {
    cells = std::max(cells, 1);
    auto made = Texture::DrawnOnUse(size, size, Color::white, [=](Texture& t) {
        const Rgba8 ca = Rgba8::From(a), cb = Rgba8::From(b);
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                // Integer scaling spreads the cells even when they don't divide the size: 10
                // pixels in 4 cells gives widths 3, 2, 3 and 2.
                const int cx = x * cells / t.width();
                const int cy = y * cells / t.height();
                t.SetPixel(x, y, ((cx + cy) & 1) ? cb : ca);
            }
        }
    });
    made->name = "Checker";
    return made;
}

std::shared_ptr<Texture> Noise(int size, const Color& a, const Color& b, float scale, uint32_t seed) {
    const int cells = std::max(1, static_cast<int>(std::lround(scale)));
    auto made = Texture::DrawnOnUse(size, size, Color::white, [=](Texture& t) {
        // Value noise on a lattice that wraps, so the texture tiles.
        auto lattice = [&](int x, int y) {
            // Wraps the lattice so the last cell blends back into the first: with 4 cells, the
            // corner at x = 4 reads the value at 0.
            x = ((x % cells) + cells) % cells;
            y = ((y % cells) + cells) % cells;
            return Hash01(seed * 0x9e3779b9U + static_cast<uint32_t>(x) * 73856093U +
                          static_cast<uint32_t>(y) * 19349663U);
        };
        // Flattens the slope at both ends of a cell, so the lattice lines don't show as creases.
        auto smooth = [](float f) { return f * f * (3 - 2 * f); };
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                const float fx = (static_cast<float>(x) + 0.5f) * static_cast<float>(cells) /
                                 static_cast<float>(t.width());
                const float fy = (static_cast<float>(y) + 0.5f) * static_cast<float>(cells) /
                                 static_cast<float>(t.height());
                const int ix = static_cast<int>(std::floor(fx)), iy = static_cast<int>(std::floor(fy));
                const float sx = smooth(fx - static_cast<float>(ix)),
                            sy = smooth(fy - static_cast<float>(iy));
                const float top = math::LerpUnclamped(lattice(ix, iy + 1), lattice(ix + 1, iy + 1), sx);
                const float bottom = math::LerpUnclamped(lattice(ix, iy), lattice(ix + 1, iy), sx);
                t.SetPixel(x, y, Color::Lerp(a, b, math::LerpUnclamped(bottom, top, sy)));
            }
        }
    });
    made->name = "Noise";
    return made;
}

std::shared_ptr<Texture> Disc(int size, const Color& c, float softness) {
    auto made = Texture::DrawnOnUse(size, size, Color(c.r, c.g, c.b, 0), [=](Texture& t) {
        const float r = static_cast<float>(t.width()) * 0.5f;
        const float soft = math::Clamp01(softness);
        for (int y = 0; y < t.height(); ++y) {
            for (int x = 0; x < t.width(); ++x) {
                // Distances are in radii, 0 at the centre and 1 at the rim. With softness 0.5, d =
                // 0.5 still gives full alpha and d = 0.75 gives half. For a hard edge, (d - 1) * r
                // converts back to pixels, as Coverage expects.
                const float dx = (static_cast<float>(x) + 0.5f - r) / r;
                const float dy = (static_cast<float>(y) + 0.5f - r) / r;
                const float d = std::sqrt(dx * dx + dy * dy);
                float a = soft > 0 ? math::Clamp01((1 - d) / soft) : Coverage((d - 1) * r);
                a = a * a * (3 - 2 * a);
                t.SetPixel(x, y, Color(c.r, c.g, c.b, c.a * a));
            }
        }
    });
    made->wrap = TextureWrap::Clamp;
    made->name = "Disc";
    return made;
}

std::shared_ptr<Texture> Splat(int size, const Color& c, uint32_t seed) {
    // The background has the splat's colour at zero alpha, so filtering across the edge doesn't
    // pull in another colour.
    auto made = Texture::DrawnOnUse(size, size, Color(c.r, c.g, c.b, 0), [=](Texture& t) {
        const float s = static_cast<float>(t.width());
        const Vector2 centre{s * 0.5f, s * 0.5f};
        DrawDisc(t, centre, s * 0.26f, c);
        // Each lobe gets its own ninth of the circle with a random offset inside it, so lobes
        // spread all around yet look irregular. The reach is 0.18 to 0.34 of the size and the lobe
        // radius 0.07 to 0.14. Hashing seed and i gives the same splat for the same seed.
        for (uint32_t i = 0; i < 9; ++i) {
            const float angle = 2 * math::kPi * (static_cast<float>(i) + Hash01(seed + i * 7)) / 9.0f;
            const float reach = s * (0.18f + 0.16f * Hash01(seed + i * 13 + 1));
            const float lobe = s * (0.07f + 0.07f * Hash01(seed + i * 17 + 2));
            const Vector2 dir{std::cos(angle), std::sin(angle)};
            DrawLine(t, centre, centre + dir * reach, lobe * 1.2f, c);
            DrawDisc(t, centre + dir * reach, lobe, c);
            // A droplet beyond some lobes.
            if (Hash01(seed + i * 23 + 3) > 0.4f) {
                // Placed 2.2 lobe radii past the lobe's centre with a radius of 0.45, which leaves
                // a gap of 0.75 lobe radii. DrawShape clips what goes past the border.
                DrawDisc(t, centre + dir * (reach + lobe * 2.2f), lobe * 0.45f, c);
            }
        }
    });
    made->wrap = TextureWrap::Clamp;
    made->name = "Splat";
    return made;
}

void DrawDisc(Texture& t, Vector2 centre, float radius, const Color& c) {
    DrawShape(t, centre - Vector2{radius, radius}, centre + Vector2{radius, radius}, c,
              [&](Vector2 p) { return glm::length(p - centre) - radius; });
}

// `radius` is the middle of the band: radius 10 with thickness 4 covers distances 8 to 12.
void DrawRing(Texture& t, Vector2 centre, float radius, float thickness, const Color& c) {
    const float outer = radius + thickness * 0.5f;
    DrawShape(t, centre - Vector2{outer, outer}, centre + Vector2{outer, outer}, c,
              [&](Vector2 p) { return std::fabs(glm::length(p - centre) - radius) - thickness * 0.5f; });
}

// Signed distance to a rounded box: shrink it by r, measure from the smaller box, then subtract r.
// With half = (10, 5) and r = 2, the point 10 right of the centre has q = (2, -3), so 2 + 0 - 2 =
// 0, exactly on the edge. `min` must not exceed `max` on either axis, as std::clamp needs ordered
// bounds.
void DrawRect(Texture& t, Vector2 min, Vector2 max, const Color& c, float cornerRadius) {
    const Vector2 centre = (min + max) * 0.5f;
    const Vector2 half = (max - min) * 0.5f;
    const float r = std::clamp(cornerRadius, 0.0f, std::min(half.x, half.y));
    DrawShape(t, min, max, c, [&](Vector2 p) {
        const Vector2 q = glm::abs(p - centre) - (half - Vector2{r, r});
        return glm::length(glm::max(q, Vector2{0, 0})) + std::min(std::max(q.x, q.y), 0.0f) - r;
    });
}

void DrawLine(Texture& t, Vector2 from, Vector2 to, float thickness, const Color& c) {
    const float h = thickness * 0.5f;
    DrawShape(t, glm::min(from, to) - Vector2{h, h}, glm::max(from, to) + Vector2{h, h}, c, [&](Vector2 p) {
        const Vector2 ab = to - from;
        const float len2 = glm::dot(ab, ab);
        // Projects p onto the segment and clamps to its ends, which makes the caps round. A
        // zero-length line has no direction, so f stays 0 and a disc is drawn.
        const float f = len2 > 0 ? math::Clamp01(glm::dot(p - from, ab) / len2) : 0.0f;
        return glm::length(p - (from + ab * f)) - h;
    });
}

}  // namespace textures

}  // namespace rollover

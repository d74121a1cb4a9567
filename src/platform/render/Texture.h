#pragma once
// Texture: RGBA8 pixels made in code (solid colours, gradients, checkers, noise, drawn shapes),
// uploaded by the renderer on first use and again after Apply(). Rows run from the bottom up,
// like texture coordinates: pixel (0, 0) is at uv (0, 0).
//
// Sampling is bilinear, with mipmaps for minification when `mipmaps` is set; there is no
// anisotropic filtering (the software renderer stalls on it).

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/gl/GpuSlot.h"

namespace rollover {

struct Rgba8 {
    uint8_t r = 0, g = 0, b = 0, a = 255;

    [[nodiscard]] static Rgba8 From(const Color& c);
    [[nodiscard]] Color ToColor() const { return Color::FromBytes(r, g, b, a); }
    friend bool operator==(const Rgba8&, const Rgba8&) = default;
};

enum class TextureWrap : uint8_t { Repeat, Clamp };
// Trilinear also blends between mipmap levels (UI sprites, which are drawn at many sizes).
enum class TextureFilter : uint8_t { Point, Bilinear, Trilinear };

class Texture {
public:
    // A texture of the given size (each side clamped to 1..4096) filled with `fill`.
    Texture(int width, int height, const Color& fill = Color::white);
    // A texture filled with `fill` whose pixels `draw` paints on first use rather than now: a
    // generated texture that is never drawn or read (as in a headless run) costs nothing.
    [[nodiscard]] static std::shared_ptr<Texture> DrawnOnUse(int width, int height, const Color& fill,
                                                             std::function<void(Texture&)> draw);
    Texture(const Texture& other);
    Texture& operator=(const Texture& other);

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    // Pixels outside the texture read as transparent black; writes outside are ignored.
    [[nodiscard]] Rgba8 GetPixel(int x, int y) const;
    void SetPixel(int x, int y, Rgba8 value);
    void SetPixel(int x, int y, const Color& value) { SetPixel(x, y, Rgba8::From(value)); }
    // Bilinear read at uv (wrapping per `wrap`).
    [[nodiscard]] Color Sample(Vector2 uv) const;
    [[nodiscard]] std::vector<Rgba8>& pixels() {
        Realize();
        return pixels_;
    }
    [[nodiscard]] const std::vector<Rgba8>& pixels() const {
        Realize();
        return pixels_;
    }
    void Fill(const Color& c);
    // Marks the pixels as changed so the renderer uploads them again before the next draw.
    void Apply();
    [[nodiscard]] uint64_t version() const { return version_; }

    TextureWrap wrap = TextureWrap::Repeat;
    TextureFilter filter = TextureFilter::Bilinear;
    bool mipmaps = true;
    std::string name;
    std::string resourcePath;

    GpuSlot gpu;

private:
    // Paints the pixels of a texture made by DrawnOnUse, once.
    void Realize() const {
        if (draw_) Draw();
    }
    void Draw() const;

    int width_;
    int height_;
    mutable std::vector<Rgba8> pixels_;
    mutable std::function<void(Texture&)> draw_;  // pending paint of DrawnOnUse
    Rgba8 drawFill_{};
    uint64_t version_;
};

// Textures made in code. Sizes are in pixels; shapes are antialiased over about one pixel.
namespace textures {

[[nodiscard]] std::shared_ptr<Texture> Solid(const Color& c, int size = 4);
// From `from` at the bottom (or left) to `to` at the top (or right).
[[nodiscard]] std::shared_ptr<Texture> Gradient(int width, int height, const Color& from, const Color& to,
                                                bool vertical = true);
[[nodiscard]] std::shared_ptr<Texture> Checker(int size, int cells, const Color& a, const Color& b);
// Smooth value noise between two colours; `scale` is the number of noise cells across.
[[nodiscard]] std::shared_ptr<Texture> Noise(int size, const Color& a, const Color& b, float scale,
                                             uint32_t seed);
// A disc filling the texture, fading out over `softness` (0 hard, 1 fully soft) of its radius.
[[nodiscard]] std::shared_ptr<Texture> Disc(int size, const Color& c, float softness);
// A splash: a disc with random round lobes and droplets around it, on transparent.
[[nodiscard]] std::shared_ptr<Texture> Splat(int size, const Color& c, uint32_t seed);

// Drawing on an existing texture (alpha-blended over what is there). Coordinates in pixels.
void DrawDisc(Texture& t, Vector2 centre, float radius, const Color& c);
void DrawRing(Texture& t, Vector2 centre, float radius, float thickness, const Color& c);
void DrawRect(Texture& t, Vector2 min, Vector2 max, const Color& c, float cornerRadius = 0);
void DrawLine(Texture& t, Vector2 from, Vector2 to, float thickness, const Color& c);

}  // namespace textures

}  // namespace rollover

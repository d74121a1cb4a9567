// The renderer rebuilds one vertex list per frame (six vertices per quad, positions in Screen
// pixels, colours as bytes) and draws it in as few calls as texture changes allow. Sprites and
// plain rectangles share the sprite atlas (which holds a white block), so only text switches
// textures. The font atlas is one byte per pixel, read as white with coverage as alpha through the
// texture swizzle.

#include "platform/ui/UiRender.h"

#include <GLES3/gl3.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/DevWindow.h"
#include "platform/ui/Dropdown.h"
#include "platform/ui/Font.h"
#include "platform/ui/Image.h"
#include "platform/ui/Screen.h"
#include "platform/ui/Selectable.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Sprites.h"
#include "platform/ui/Text.h"
#include "platform/ui/UiSystem.h"

namespace rollover {

namespace {

const char* kVertexShader = R"(#version 300 es
uniform vec2 uScreen;
layout(location = 0) in vec2 aPosition;
layout(location = 1) in vec2 aUv;
layout(location = 2) in vec4 aColor;
out vec2 vUv;
out vec4 vColor;
void main() {
    vUv = aUv;
    vColor = aColor;
    gl_Position = vec4(aPosition / uScreen * 2.0 - 1.0, 0.0, 1.0);
}
)";

const char* kFragmentShader = R"(#version 300 es
precision mediump float;
uniform sampler2D uTexture;
in vec2 vUv;
in vec4 vColor;
out vec4 outColor;
void main() {
    outColor = vColor * texture(uTexture, vUv);
}
)";

struct Vertex {
    float x, y, u, v;
    unsigned char rgba[4];
};

struct Uv {
    float u, v;
};

Color Multiply(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

class UiRenderer {
public:
    ~UiRenderer() { Release(); }

    void Release() {
        if (program_) glDeleteProgram(program_);
        if (vbo_) glDeleteBuffers(1, &vbo_);
        if (vao_) glDeleteVertexArrays(1, &vao_);
        if (spriteTexture_) glDeleteTextures(1, &spriteTexture_);
        if (fontTexture_) glDeleteTextures(1, &fontTexture_);
        program_ = vbo_ = vao_ = spriteTexture_ = fontTexture_ = 0;
        fontOfTexture_ = nullptr;
    }

    bool Ready(Engine& engine) {
        if (program_) return true;
        if (failed_) return false;
        program_ = Link(engine);
        if (!program_) {
            failed_ = true;
            return false;
        }
        screenUniform_ = glGetUniformLocation(program_, "uScreen");
        textureUniform_ = glGetUniformLocation(program_, "uTexture");
        glGenVertexArrays(1, &vao_);
        glGenBuffers(1, &vbo_);
        glBindVertexArray(vao_);
        glBindBuffer(GL_ARRAY_BUFFER, vbo_);
        glEnableVertexAttribArray(0);
        glVertexAttribPointer(0, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(0));
        glEnableVertexAttribArray(1);
        glVertexAttribPointer(1, 2, GL_FLOAT, GL_FALSE, sizeof(Vertex), reinterpret_cast<void*>(8));
        glEnableVertexAttribArray(2);
        glVertexAttribPointer(2, 4, GL_UNSIGNED_BYTE, GL_TRUE, sizeof(Vertex), reinterpret_cast<void*>(16));
        glBindVertexArray(0);
        const SpriteAtlas& atlas = SpriteAtlas::Get();
        spriteTexture_ = Upload(atlas.pixels().data(), atlas.width(), atlas.height(), false);
        return true;
    }

    void Draw(Engine& engine, int drawableWidth, int drawableHeight);

private:
    static GLuint Compile(Engine& engine, GLenum kind, const char* source) {
        GLuint s = glCreateShader(kind);
        glShaderSource(s, 1, &source, nullptr);
        glCompileShader(s);
        GLint ok = 0;
        glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
        if (!ok) {
            char log[1024] = {};
            glGetShaderInfoLog(s, sizeof log, nullptr, log);
            engine.log().Write(LogLevel::Error, std::string("UI: shader did not compile: ") + log);
            glDeleteShader(s);
            return 0;
        }
        return s;
    }

    static GLuint Link(Engine& engine) {
        const GLuint vs = Compile(engine, GL_VERTEX_SHADER, kVertexShader);
        const GLuint fs = Compile(engine, GL_FRAGMENT_SHADER, kFragmentShader);
        if (!vs || !fs) {
            if (vs) glDeleteShader(vs);
            if (fs) glDeleteShader(fs);
            return 0;
        }
        GLuint p = glCreateProgram();
        glAttachShader(p, vs);
        glAttachShader(p, fs);
        glLinkProgram(p);
        glDeleteShader(vs);
        glDeleteShader(fs);
        GLint ok = 0;
        glGetProgramiv(p, GL_LINK_STATUS, &ok);
        if (!ok) {
            engine.log().Write(LogLevel::Error, "UI: shader did not link");
            glDeleteProgram(p);
            return 0;
        }
        return p;
    }

    static GLuint Upload(const unsigned char* pixels, int width, int height, bool coverage) {
        GLuint t = 0;
        glGenTextures(1, &t);
        glBindTexture(GL_TEXTURE_2D, t);
        glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
        if (coverage) {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_R8, width, height, 0, GL_RED, GL_UNSIGNED_BYTE, pixels);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_R, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_G, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_B, GL_ONE);
            glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_SWIZZLE_A, GL_RED);
        } else {
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE, pixels);
        }
        glGenerateMipmap(GL_TEXTURE_2D);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR_MIPMAP_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        return t;
    }

    // --- building the vertex list ---
    void Triangle(GLuint texture, const Vector2 (&p)[3], const Uv (&uv)[3], const Color& c) {
        if (batches_.empty() || batches_.back().texture != texture) {
            batches_.push_back({texture, static_cast<GLsizei>(vertices_.size()), 0});
        }
        auto byte = [](float f) {
            return static_cast<unsigned char>(std::lround(std::clamp(f, 0.0f, 1.0f) * 255.0f));
        };
        for (int i = 0; i < 3; ++i) {
            vertices_.push_back(
                {p[i].x, p[i].y, uv[i].u, uv[i].v, {byte(c.r), byte(c.g), byte(c.b), byte(c.a)}});
        }
        batches_.back().count += 3;
    }

    // Corners bottom left, bottom right, top right, top left.
    void Quad(GLuint texture, const UiRect& r, const Uv (&uv)[4], const Color& c) {
        if (c.a <= 0 || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
        const Vector2 bl = r.min, br{r.max.x, r.min.y}, tr = r.max, tl{r.min.x, r.max.y};
        Triangle(texture, {bl, br, tr}, {uv[0], uv[1], uv[2]}, c);
        Triangle(texture, {bl, tr, tl}, {uv[0], uv[2], uv[3]}, c);
    }

    void Quad(GLuint texture, const UiRect& r, float u0, float v0, float u1, float v1, const Color& c) {
        Quad(texture, r, {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}}, c);
    }

    void Solid(const UiRect& r, const Color& c) {
        const SpriteAtlas& a = SpriteAtlas::Get();
        Quad(spriteTexture_, r, a.whiteU(), a.whiteV(), a.whiteU(), a.whiteV(), c);
    }

    // The atlas square of a sprite, or the white texel.
    void SpriteUv(const SpriteInfo* s, float& u0, float& v0, float& u1, float& v1) const {
        const SpriteAtlas& a = SpriteAtlas::Get();
        if (!s) {
            u0 = u1 = a.whiteU();
            v0 = v1 = a.whiteV();
            return;
        }
        const float w = static_cast<float>(a.width()), h = static_cast<float>(a.height());
        u0 = static_cast<float>(s->x) / w;
        v0 = static_cast<float>(s->y) / h;
        u1 = static_cast<float>(s->x + s->size) / w;
        v1 = static_cast<float>(s->y + s->size) / h;
    }

    void Sliced(const SpriteInfo& s, const UiRect& r, float scale, const Color& c) {
        const SpriteAtlas& a = SpriteAtlas::Get();
        const float b =
            std::min({SpriteAtlas::kSliceReferencePixels * scale, r.size().x * 0.5f, r.size().y * 0.5f});
        const float w = static_cast<float>(a.width()), h = static_cast<float>(a.height());
        const float xs[4] = {r.min.x, r.min.x + b, r.max.x - b, r.max.x};
        const float ys[4] = {r.max.y, r.max.y - b, r.min.y + b, r.min.y};  // top to bottom
        const float us[4] = {static_cast<float>(s.x) / w, static_cast<float>(s.x + s.border) / w,
                             static_cast<float>(s.x + s.size - s.border) / w,
                             static_cast<float>(s.x + s.size) / w};
        const float vs[4] = {static_cast<float>(s.y) / h, static_cast<float>(s.y + s.border) / h,
                             static_cast<float>(s.y + s.size - s.border) / h,
                             static_cast<float>(s.y + s.size) / h};
        for (int row = 0; row < 3; ++row) {
            for (int col = 0; col < 3; ++col) {
                const UiRect cell{{xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}};
                Quad(spriteTexture_, cell, us[col], vs[row], us[col + 1], vs[row + 1], c);
            }
        }
    }

    void DrawImage(Engine& engine, const Image& image, UiRect r, float scale, const Color& tint) {
        const Color c = Multiply(image.color, tint);
        if (c.a <= 0) return;
        const SpriteAtlas& atlas = SpriteAtlas::Get();
        const SpriteInfo* sprite = image.sprite.empty() ? nullptr : atlas.Find(image.sprite);
        GLuint texture = spriteTexture_;
        float u0, v0, u1, v1;
        SpriteUv(sprite, u0, v0, u1, v1);
        if (!image.texture.empty()) {
            const UiTextures& textures = engine.State<UiTextures>();
            if (GLuint t = textures.resolve ? textures.resolve(image.texture) : 0) {
                texture = t;
                sprite = nullptr;
                u0 = v0 = 0;
                u1 = v1 = 1;
            }
        }
        if (image.preserveAspect && (sprite || texture != spriteTexture_)) {
            const float side = std::min(r.size().x, r.size().y);
            const Vector2 c0 = r.centre();
            r = {{c0.x - side / 2, c0.y - side / 2}, {c0.x + side / 2, c0.y + side / 2}};
        }
        const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (fill <= 0) return;
        if (fill >= 1 && sprite && sprite->border > 0) {
            Sliced(*sprite, r, scale, c);
            return;
        }
        if (fill >= 1) {
            Quad(texture, r, u0, v0, u1, v1, c);
            return;
        }
        if (image.fillMethod == FillMethod::Radial360) {
            Radial(texture, r, u0, v0, u1, v1, fill, image.fillOrigin, image.fillClockwise, c);
            return;
        }
        UiRect part = r;
        float pu0 = u0, pv0 = v0, pu1 = u1, pv1 = v1;
        if (image.fillMethod == FillMethod::Horizontal) {
            const float w = r.size().x * fill, du = (u1 - u0) * fill;
            if (image.fillOrigin == 1) {
                part.min.x = r.max.x - w;
                pu0 = u1 - du;
            } else {
                part.max.x = r.min.x + w;
                pu1 = u0 + du;
            }
        } else {
            const float h = r.size().y * fill, dv = (v1 - v0) * fill;
            if (image.fillOrigin == 1) {
                part.min.y = r.max.y - h;
                pv1 = v0 + dv;
            } else {
                part.max.y = r.min.y + h;
                pv0 = v1 - dv;
            }
        }
        Quad(texture, part, pu0, pv0, pu1, pv1, c);
    }

    // A pie of the rectangle from the origin's direction, as a fan from the centre.
    void Radial(GLuint texture, const UiRect& r, float u0, float v0, float u1, float v1, float fill,
                int origin, bool clockwise, const Color& c) {
        constexpr float kPi = std::numbers::pi_v<float>;
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
        const float start = starts[std::clamp(origin, 0, 3)];
        const float sweep = fill * 2 * kPi * (clockwise ? -1.0f : 1.0f);
        const Vector2 centre = r.centre(), half = r.size() * 0.5f;
        auto edge = [&](float a) {
            const Vector2 d{std::cos(a), std::sin(a)};
            const float tx = std::abs(d.x) > 1e-6f ? half.x / std::abs(d.x) : 1e9f;
            const float ty = std::abs(d.y) > 1e-6f ? half.y / std::abs(d.y) : 1e9f;
            return centre + d * std::min(tx, ty);
        };
        auto uv = [&](Vector2 p) {
            const float tx = (p.x - r.min.x) / r.size().x, ty = (p.y - r.min.y) / r.size().y;
            return Uv{u0 + (u1 - u0) * tx, v1 + (v0 - v1) * ty};
        };
        // Boundary points: the start, every corner passed, the end.
        std::vector<Vector2> points{edge(start)};
        const float cornerAngle = std::atan2(half.y, half.x);
        std::vector<float> corners;
        for (float base : {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2 * kPi - cornerAngle}) {
            for (int wrap = -2; wrap <= 2; ++wrap)
                corners.push_back(base + static_cast<float>(wrap) * 2 * kPi);
        }
        std::sort(corners.begin(), corners.end());
        if (!clockwise) {
            for (float a : corners) {
                if (a > start && a < start + sweep) points.push_back(edge(a));
            }
        } else {
            for (auto it = corners.rbegin(); it != corners.rend(); ++it) {
                if (*it<start&& * it> start + sweep) points.push_back(edge(*it));
            }
        }
        points.push_back(edge(start + sweep));
        for (size_t i = 0; i + 1 < points.size(); ++i) {
            Triangle(texture, {centre, points[i], points[i + 1]},
                     {uv(centre), uv(points[i]), uv(points[i + 1])}, c);
        }
    }

    void DrawText(const Font& font, std::string_view text, const UiRect& box,
                  const TextLayoutOptions& options, const Color& c) {
        if (c.a <= 0 || text.empty()) return;
        for (const PlacedGlyph& g : LayoutText(font, text, box, options))
            Quad(fontTexture_, g.rect, g.u0, g.v0, g.u1, g.v1, c);
    }

    void DrawSlider(const Slider& s, const UiRect& r, const Color& tint) {
        const SpriteAtlas& atlas = SpriteAtlas::Get();
        const SpriteInfo* circle = atlas.Find("Circle");
        float u0, v0, u1, v1;
        SpriteUv(circle, u0, v0, u1, v1);
        const float mid = r.centre().y, half = r.size().y * 0.18f;
        const UiRect track{{r.min.x, mid - half}, {r.max.x, mid + half}};
        if (const SpriteInfo* rr = atlas.Find("RoundedRect")) {
            const float scale = half * 2 / (SpriteAtlas::kSliceReferencePixels * 2);
            Sliced(*rr, track, scale, Multiply(s.trackColor, tint));
            const float x = r.min.x + r.size().x * s.normalizedValue();
            if (x > track.min.x)
                Sliced(*rr, {track.min, {x, track.max.y}}, scale, Multiply(s.fillColor, tint));
            const float knob = r.size().y * 0.42f;
            Quad(spriteTexture_, {{x - knob, mid - knob}, {x + knob, mid + knob}}, u0, v0, u1, v1,
                 Multiply(s.handleColor, tint));
        }
    }

    void DrawDropdown(const Font* font, const Dropdown& d, const UiRect& r, float scale, const Color& tint) {
        const SpriteAtlas& atlas = SpriteAtlas::Get();
        if (const SpriteInfo* rr = atlas.Find("RoundedRect")) Sliced(*rr, r, scale, Multiply(d.color, tint));
        const float arrow = std::min(r.size().y * 0.5f, r.size().x * 0.2f);
        const float pad = r.size().y * 0.25f;
        if (const SpriteInfo* a = atlas.Find("Arrow")) {
            float u0, v0, u1, v1;
            SpriteUv(a, u0, v0, u1, v1);
            const UiRect box{{r.max.x - pad - arrow, r.centre().y - arrow / 2},
                             {r.max.x - pad, r.centre().y + arrow / 2}};
            // Turned to point down.
            Quad(spriteTexture_, box, {{u1, v1}, {u1, v0}, {u0, v0}, {u0, v1}}, Multiply(d.textColor, tint));
        }
        if (font) {
            TextLayoutOptions o;
            o.pixelSize = d.fontSize * scale;
            o.alignment = TextAlignment::Left;
            o.verticalAlignment = TextVerticalAlignment::Middle;
            o.wrap = false;
            DrawText(*font, d.caption(), {{r.min.x + pad, r.min.y}, {r.max.x - pad * 2 - arrow, r.max.y}}, o,
                     Multiply(d.textColor, tint));
        }
    }

    void DrawList(const Font* font, const Dropdown& d, const UiRect& box, float scale, int screenHeight) {
        const std::vector<UiRect> rows = DropdownItemRects(d, box, scale, screenHeight);
        for (size_t i = 0; i < rows.size(); ++i) {
            const bool chosen = static_cast<int>(i) == d.value();
            Solid(rows[i], chosen ? Color::Lerp(d.color, Color(0.45f, 0.75f, 1.0f, 1.0f), 0.6f) : d.color);
            Solid({rows[i].min, {rows[i].max.x, rows[i].min.y + std::max(1.0f, scale * 2)}},
                  Color(0, 0, 0, 0.15f));
            if (!font) continue;
            TextLayoutOptions o;
            o.pixelSize = d.fontSize * scale;
            o.verticalAlignment = TextVerticalAlignment::Middle;
            o.wrap = false;
            const float pad = box.size().y * 0.25f;
            DrawText(*font, d.options[i],
                     {{rows[i].min.x + pad, rows[i].min.y}, {rows[i].max.x - pad, rows[i].max.y}}, o,
                     d.textColor);
        }
    }

    GLuint program_ = 0, vao_ = 0, vbo_ = 0, spriteTexture_ = 0, fontTexture_ = 0;
    GLint screenUniform_ = -1, textureUniform_ = -1;
    const Font* fontOfTexture_ = nullptr;
    bool failed_ = false;
    struct Batch {
        GLuint texture;
        GLsizei first, count;
    };
    std::vector<Vertex> vertices_;
    std::vector<Batch> batches_;
};

void UiRenderer::Draw(Engine& engine, int drawableWidth, int drawableHeight) {
    const Screen& screen = engine.State<Screen>();
    if (screen.width <= 0 || screen.height <= 0 || drawableWidth <= 0 || drawableHeight <= 0) return;
    UiSystem& ui = UiSystem::Of(engine);
    const UiLayout layout = ui.Layout();
    const DevWindowState& dev = engine.State<DevWindowState>();
    bool needsText = !dev.items.empty();
    for (const UiElement& e : layout.elements) {
        needsText = needsText || e.object->GetComponent<Text>() || e.object->GetComponent<Dropdown>();
    }
    const Font* font = needsText ? UiFont(engine) : nullptr;
    if (font && font != fontOfTexture_) {
        if (fontTexture_) glDeleteTextures(1, &fontTexture_);
        fontTexture_ = Upload(font->atlas().data(), font->atlasWidth(), font->atlasHeight(), true);
        fontOfTexture_ = font;
    }

    vertices_.clear();
    batches_.clear();
    std::vector<std::pair<const Dropdown*, UiRect>> openLists;
    for (const UiElement& e : layout.elements) {
        Color tint = Color::white;
        for (const auto& c : e.object->components()) {
            if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->enabled())
                tint = s->CurrentTint();
        }
        for (const auto& c : e.object->components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get())) {
                DrawImage(engine, *image, e.rect, layout.scale, tint);
            } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
                if (!font) continue;
                TextLayoutOptions o;
                o.pixelSize = text->fontSize * layout.scale;
                o.alignment = text->alignment;
                o.verticalAlignment = text->verticalAlignment;
                o.wrap = text->wrap;
                o.lineSpacing = text->lineSpacing;
                DrawText(*font, text->text, e.rect, o, text->color);
            } else if (auto* slider = dynamic_cast<const Slider*>(c.get())) {
                DrawSlider(*slider, e.rect, tint);
            } else if (auto* dd = dynamic_cast<const Dropdown*>(c.get())) {
                DrawDropdown(font, *dd, e.rect, layout.scale, tint);
                if (dd->isOpen()) openLists.emplace_back(dd, e.rect);
            }
        }
    }
    for (const auto& [dd, rect] : openLists) DrawList(font, *dd, rect, layout.scale, layout.height);
    for (const DevWindowState::Item& item : dev.items) {
        if (item.text.empty()) {
            Solid(item.rect, item.color);
        } else if (font) {
            TextLayoutOptions o;
            o.pixelSize = item.textSize;
            o.alignment = item.alignment;
            o.verticalAlignment = TextVerticalAlignment::Middle;
            o.wrap = false;
            DrawText(*font, item.text, item.rect, o, item.color);
        }
    }
    if (vertices_.empty()) return;

    // Keep the caller's state as it was.
    const GLboolean blend = glIsEnabled(GL_BLEND), depth = glIsEnabled(GL_DEPTH_TEST),
                    cull = glIsEnabled(GL_CULL_FACE), scissor = glIsEnabled(GL_SCISSOR_TEST);
    GLint program = 0, vao = 0, buffer = 0, texture = 0, activeTexture = 0, srcRgb = 0, dstRgb = 0, srcA = 0,
          dstA = 0;
    GLint viewport[4] = {};
    GLboolean depthMask = GL_TRUE;
    glGetIntegerv(GL_CURRENT_PROGRAM, &program);
    glGetIntegerv(GL_VERTEX_ARRAY_BINDING, &vao);
    glGetIntegerv(GL_ARRAY_BUFFER_BINDING, &buffer);
    glGetIntegerv(GL_ACTIVE_TEXTURE, &activeTexture);
    glActiveTexture(GL_TEXTURE0);
    glGetIntegerv(GL_TEXTURE_BINDING_2D, &texture);
    glGetIntegerv(GL_BLEND_SRC_RGB, &srcRgb);
    glGetIntegerv(GL_BLEND_DST_RGB, &dstRgb);
    glGetIntegerv(GL_BLEND_SRC_ALPHA, &srcA);
    glGetIntegerv(GL_BLEND_DST_ALPHA, &dstA);
    glGetIntegerv(GL_VIEWPORT, viewport);
    glGetBooleanv(GL_DEPTH_WRITEMASK, &depthMask);

    glViewport(0, 0, drawableWidth, drawableHeight);
    glDisable(GL_DEPTH_TEST);
    glDisable(GL_CULL_FACE);
    glDisable(GL_SCISSOR_TEST);
    glDepthMask(GL_FALSE);
    glEnable(GL_BLEND);
    glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
    glUseProgram(program_);
    glUniform2f(screenUniform_, static_cast<float>(screen.width), static_cast<float>(screen.height));
    glUniform1i(textureUniform_, 0);
    glBindVertexArray(vao_);
    glBindBuffer(GL_ARRAY_BUFFER, vbo_);
    glBufferData(GL_ARRAY_BUFFER, static_cast<GLsizeiptr>(vertices_.size() * sizeof(Vertex)),
                 vertices_.data(), GL_STREAM_DRAW);
    for (const Batch& b : batches_) {
        glBindTexture(GL_TEXTURE_2D, b.texture);
        glDrawArrays(GL_TRIANGLES, b.first, b.count);
    }

    glBindVertexArray(static_cast<GLuint>(vao));
    glBindBuffer(GL_ARRAY_BUFFER, static_cast<GLuint>(buffer));
    glBindTexture(GL_TEXTURE_2D, static_cast<GLuint>(texture));
    glActiveTexture(static_cast<GLenum>(activeTexture));
    glUseProgram(static_cast<GLuint>(program));
    glBlendFuncSeparate(static_cast<GLenum>(srcRgb), static_cast<GLenum>(dstRgb), static_cast<GLenum>(srcA),
                        static_cast<GLenum>(dstA));
    glViewport(viewport[0], viewport[1], viewport[2], viewport[3]);
    glDepthMask(depthMask);
    if (!blend) glDisable(GL_BLEND);
    if (depth) glEnable(GL_DEPTH_TEST);
    if (cull) glEnable(GL_CULL_FACE);
    if (scissor) glEnable(GL_SCISSOR_TEST);
}

struct UiRendererState {
    std::unique_ptr<UiRenderer> renderer;
};

}  // namespace

void RenderUi(Engine& engine, int drawableWidth, int drawableHeight) {
    UiRendererState& state = engine.State<UiRendererState>();
    if (!state.renderer) state.renderer = std::make_unique<UiRenderer>();
    if (!state.renderer->Ready(engine)) return;
    state.renderer->Draw(engine, drawableWidth, drawableHeight);
}

void ReleaseUiGraphics(Engine& engine) {
    UiRendererState& state = engine.State<UiRendererState>();
    if (state.renderer) state.renderer->Release();
    state.renderer.reset();
}

}  // namespace rollover

// The UI rebuilds one 2D batch per frame (positions in Screen pixels, colours as bytes) and hands
// it to the renderer, which draws it in as few calls as texture changes allow. Sprites and plain
// rectangles share the sprite atlas (which holds a white block), so only text switches textures.
// The font atlas is one byte per pixel, drawn as a mask (white with coverage as alpha).

#include "platform/ui/UiRender.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/render/gl/Batch2D.h"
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

TextAlignment MirroredAlignment(TextAlignment a) {
    if (a == TextAlignment::Left) return TextAlignment::Right;
    if (a == TextAlignment::Right) return TextAlignment::Left;
    return a;
}

struct Uv {
    float u, v;
};

Color Multiply(const Color& a, const Color& b) {
    return Color(a.r * b.r, a.g * b.g, a.b * b.b, a.a * b.a);
}

// Keeps one batch and the state it was laid out from between calls. Signature and Draw both get
// their batch from Prepare, which gathers the layout, atlases and font and lets Build append
// triangles in painting order. The batch's runs refer to textures and masks by address, two of
// those masks being members here, so the renderer must stay in place and the sources alive until
// the batch is drawn or cleared.
class UiRenderer {
public:
    // Draws the frame's batch, laying the UI out first unless Signature already did this frame.
    void Draw(Engine& engine);
    [[nodiscard]] uint64_t Signature(Engine& engine);

private:
    // Lays the UI out into the batch for this frame.
    void Prepare(Engine& engine);

    void Build(Engine& engine, const UiLayout& layout, const std::vector<DevWindowState::Triangle>& dev,
               const Font* font);

    using Source = Batch2D::Source;

    // --- building the vertex list ---
    void Triangle(Source source, const Vector2 (&p)[3], const Uv (&uv)[3], const Color& c) {
        batch_.Triangle(source, p,
                        {Vector2{uv[0].u, uv[0].v}, Vector2{uv[1].u, uv[1].v}, Vector2{uv[2].u, uv[2].v}}, c);
    }

    // Corners bottom left, bottom right, top right, top left.
    void Quad(Source texture, const UiRect& r, const Uv (&uv)[4], const Color& c) {
        // Callers rely on this to drop empty pieces, such as the middle cells of a slice whose
        // margins meet.
        if (c.a <= 0 || r.max.x <= r.min.x || r.max.y <= r.min.y) return;
        const Vector2 bl = r.min, br{r.max.x, r.min.y}, tr = r.max, tl{r.min.x, r.max.y};
        Triangle(texture, {bl, br, tr}, {uv[0], uv[1], uv[2]}, c);
        Triangle(texture, {bl, tr, tl}, {uv[0], uv[2], uv[3]}, c);
    }

    void Quad(Source texture, const UiRect& r, float u0, float v0, float u1, float v1, const Color& c) {
        // v0 belongs to the top edge and v1 to the bottom one, because atlas rows run downwards
        // while screen y runs upwards; the bottom corners come first and so take v1.
        Quad(texture, r, {{u0, v1}, {u1, v1}, {u1, v0}, {u0, v0}}, c);
    }

    [[nodiscard]] Source Sprites() const { return {&atlas_->texture(), nullptr}; }

    void Solid(const UiRect& r, const Color& c) {
        const SpriteAtlas& a = *atlas_;
        // All four corners share one texel, so interpolation across the rectangle stays white and
        // only the colour shows.
        Quad(Sprites(), r, a.whiteU(), a.whiteV(), a.whiteU(), a.whiteV(), c);
    }

    // The atlas square of a sprite, or the white texel.
    void SpriteUv(const SpriteInfo* s, float& u0, float& v0, float& u1, float& v1) const {
        const SpriteAtlas& a = *atlas_;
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
        const SpriteAtlas& a = *atlas_;
        // The margin is capped at half of each side so that opposite corners never overlap. At
        // scale 1 a 100 by 40 rectangle gets min(36, 50, 20) = 20: the corners meet at mid-height
        // and the middle row has no height left.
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
                // ys falls from top to bottom to pair with vs, so the cell's lower edge is the
                // next entry, ys[row + 1].
                const UiRect cell{{xs[col], ys[row + 1]}, {xs[col + 1], ys[row]}};
                Quad(Sprites(), cell, us[col], vs[row], us[col + 1], vs[row + 1], c);
            }
        }
    }

    // Mirrored (right-to-left layout), horizontal fills grow from the other side and radial ones turn
    // the other way from the mirrored origin.
    void DrawImage(Engine& engine, const Image& image, UiRect r, float scale, const Color& tint,
                   bool mirrored) {
        const Color c = Multiply(image.color, tint);
        if (c.a <= 0) return;
        const SpriteAtlas& atlas = *atlas_;
        // A missing name and a name the atlas does not know both give null, and the image is then
        // a plain rectangle in its colour.
        const SpriteInfo* sprite = image.sprite.empty() ? nullptr : atlas.Find(image.sprite);
        Source texture = Sprites();
        float u0, v0, u1, v1;
        SpriteUv(sprite, u0, v0, u1, v1);
        bool own = false;
        if (!image.texture.empty()) {
            const UiTextures& textures = engine.State<UiTextures>();
            // A resolved texture replaces the sprite; without a resolver or a result the sprite
            // stays. Clearing `sprite` also keeps the nine-slice branch, which computes atlas
            // coordinates, from being used with this texture.
            if (const Texture* t = textures.resolve ? textures.resolve(image.texture) : nullptr) {
                texture = {t, nullptr};
                sprite = nullptr;
                own = true;
                // Texture rows run from the bottom: its last row is the top of the image.
                u0 = v1 = 0;
                u1 = v0 = 1;
            }
        }
        if (image.preserveAspect && (sprite || own)) {
            // Shrinks the rectangle to a centred square, since sprite cells are square: 200 by 80
            // becomes 80 by 80 around the same centre. A plain colour rectangle keeps its full
            // size.
            const float side = std::min(r.size().x, r.size().y);
            const Vector2 c0 = r.centre();
            r = {{c0.x - side / 2, c0.y - side / 2}, {c0.x + side / 2, c0.y + side / 2}};
        }
        const float fill = std::clamp(image.fillAmount, 0.0f, 1.0f);
        if (fill <= 0) return;
        // Only a completely filled image is sliced. A partial fill goes to the branches below,
        // which map the whole cell over the rectangle and then cut it.
        if (fill >= 1 && sprite && sprite->border > 0) {
            Sliced(*sprite, r, scale, c);
            return;
        }
        if (fill >= 1) {
            Quad(texture, r, u0, v0, u1, v1, c);
            return;
        }
        if (image.fillMethod == FillMethod::Radial360) {
            // Origins count bottom 0, right 1, top 2, left 3, so mirroring swaps just the odd
            // ones: 4 - 1 = 3 and 4 - 3 = 1. Bottom and top stay where they are.
            const int origin =
                mirrored && image.fillOrigin % 2 == 1 ? 4 - image.fillOrigin : image.fillOrigin;
            Radial(texture, r, u0, v0, u1, v1, fill, origin, image.fillClockwise != mirrored, c);
            return;
        }
        UiRect part = r;
        float pu0 = u0, pv0 = v0, pu1 = u1, pv1 = v1;
        if (image.fillMethod == FillMethod::Horizontal) {
            // Rectangle and texture coordinates are cut by the same fraction, so the picture is
            // uncovered rather than squeezed. With a fill of 0.25, a 200 pixel wide image shows 50
            // pixels and a quarter of the u range, both taken from the side the fill starts at.
            // Mirroring changes that side but does not flip the picture.
            const float w = r.size().x * fill, du = (u1 - u0) * fill;
            if ((image.fillOrigin == 1) != mirrored) {
                part.min.x = r.max.x - w;
                pu0 = u1 - du;
            } else {
                part.max.x = r.min.x + w;
                pu1 = u0 + du;
            }
        } else {
            const float h = r.size().y * fill, dv = (v1 - v0) * fill;
            // Origin 1 fills from the top, so v0, the top edge, stays and v1 moves; any other
            // origin fills from the bottom and moves v0. Right-to-left layout has no effect on
            // this direction.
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
    void Radial(Source texture, const UiRect& r, float u0, float v0, float u1, float v1, float fill,
                int origin, bool clockwise, const Color& c) {
        constexpr float kPi = std::numbers::pi_v<float>;
        // Angles run counter-clockwise from the right with y upwards, hence the negative sweep for
        // clockwise. A clockwise fill of 0.25 from the top goes from 90 degrees to 0, which is the
        // top right quarter.
        const float starts[4] = {-kPi / 2, 0, kPi / 2, kPi};  // bottom, right, top, left
        const float start = starts[std::clamp(origin, 0, 3)];
        const float sweep = fill * 2 * kPi * (clockwise ? -1.0f : 1.0f);
        const Vector2 centre = r.centre(), half = r.size() * 0.5f;
        // Stretches the unit direction until it meets the nearer side of the rectangle. With half
        // sizes 100 and 50 at 45 degrees, tx is about 141 and ty about 71, so the point lies 50
        // right of and 50 above the centre. The large constant takes a side out of the comparison
        // when the direction runs parallel to it.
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
        // The corners the sweep passes must be boundary points of their own, or the straight edge
        // between two points would cut them off. They are not at 45 degrees unless the rectangle
        // is square.
        const float cornerAngle = std::atan2(half.y, half.x);
        std::vector<float> corners;
        for (float base : {cornerAngle, kPi - cornerAngle, kPi + cornerAngle, 2 * kPi - cornerAngle}) {
            // Each corner is repeated over several turns because the sweep may leave the range 0
            // to 360 degrees. In a square, a clockwise half from the bottom runs from -90 to -270
            // and passes the corners at -135 and -225, which are 225 and 135 one turn back.
            for (int wrap = -2; wrap <= 2; ++wrap)
                corners.push_back(base + static_cast<float>(wrap) * 2 * kPi);
        }
        std::sort(corners.begin(), corners.end());
        if (!clockwise) {
            for (float a : corners) {
                // The comparison is strict because the start and end points are added separately.
                // Going through the sorted angles in the direction of the sweep, backwards for
                // clockwise, keeps neighbouring points adjacent for the fan.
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

    // Glyphs refer to fontMask_ by address, so they can be placed before Prepare fills in the
    // mask's size and pixels, which it does once the layout has settled.
    void DrawText(const Font& font, std::string_view text, const UiRect& box,
                  const TextLayoutOptions& options, const Color& c) {
        if (c.a <= 0 || text.empty()) return;
        for (const PlacedGlyph& g : LayoutText(font, text, box, options))
            Quad(Source{nullptr, &fontMask_}, g.rect, g.u0, g.v0, g.u1, g.v1, c);
    }

    void DrawSlider(const Slider& s, const UiRect& r, const Color& tint) {
        const SpriteAtlas& atlas = *atlas_;
        const SpriteInfo* circle = atlas.Find("Circle");
        float u0, v0, u1, v1;
        SpriteUv(circle, u0, v0, u1, v1);
        const float mid = r.centre().y, half = r.size().y * 0.18f;
        const UiRect track{{r.min.x, mid - half}, {r.max.x, mid + half}};
        if (const SpriteInfo* rr = atlas.Find("RoundedRect")) {
            // Chosen so that the slice margin equals half the track's height, giving fully round
            // ends. For a slider 50 high, half is 9, the scale is 18 / 72 = 0.25 and the margin is
            // 36 * 0.25 = 9.
            const float scale = half * 2 / (SpriteAtlas::kSliceReferencePixels * 2);
            Sliced(*rr, track, scale, Multiply(s.trackColor, tint));
            const float x = r.min.x + r.size().x * s.normalizedValue();
            if (x > track.min.x)
                Sliced(*rr, {track.min, {x, track.max.y}}, scale, Multiply(s.fillColor, tint));
            // This is half the knob's side. The knob is centred on the value, so at either end it
            // reaches past the slider's rectangle by this much: 21 pixels for a height of 50.
            const float knob = r.size().y * 0.42f;
            Quad(Sprites(), {{x - knob, mid - knob}, {x + knob, mid + knob}}, u0, v0, u1, v1,
                 Multiply(s.handleColor, tint));
        }
    }

    void DrawDropdown(const Font* font, const Dropdown& d, const UiRect& r, float scale, const Color& tint) {
        const SpriteAtlas& atlas = *atlas_;
        if (const SpriteInfo* rr = atlas.Find("RoundedRect")) Sliced(*rr, r, scale, Multiply(d.color, tint));
        // Arrow and caption share the width with a pad on both sides of the arrow. In a 200 by 40
        // box the arrow is 20 and the pad 10, so the arrow covers 170 to 190 and the caption 10 to
        // 160. The cap at a fifth of the width leaves room for the caption in narrow boxes.
        const float arrow = std::min(r.size().y * 0.5f, r.size().x * 0.2f);
        const float pad = r.size().y * 0.25f;
        if (const SpriteInfo* a = atlas.Find("Arrow")) {
            // The texture coordinates are turned, not the box: the bottom corners take u1, the
            // cell's right edge, which is where the arrow's tip is.
            float u0, v0, u1, v1;
            SpriteUv(a, u0, v0, u1, v1);
            const UiRect box{{r.max.x - pad - arrow, r.centre().y - arrow / 2},
                             {r.max.x - pad, r.centre().y + arrow / 2}};
            // Turned to point down.
            Quad(Sprites(), box, {{u1, v1}, {u1, v0}, {u0, v0}, {u0, v1}}, Multiply(d.textColor, tint));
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
            // A value outside the list highlights no row.
            const bool chosen = static_cast<int>(i) == d.value();
            Solid(rows[i], chosen ? Color::Lerp(d.color, Color(0.45f, 0.75f, 1.0f, 1.0f), 0.6f) : d.color);
            // A separator along the row's bottom edge, kept at least one pixel high so that it
            // does not vanish at small scales.
            Solid({rows[i].min, {rows[i].max.x, rows[i].min.y + std::max(1.0f, scale * 2)}},
                  Color(0, 0, 0, 0.15f));
            if (!font) continue;
            TextLayoutOptions o;
            o.pixelSize = d.fontSize * scale;
            o.verticalAlignment = TextVerticalAlignment::Middle;
            o.wrap = false;
            // Taken from the closed box, not the row, so the side margin is the one DrawDropdown
            // gives the caption.
            const float pad = box.size().y * 0.25f;
            // Row i shows option i, so DropdownItemRects must not return more rows than there are
            // options.
            DrawText(*font, d.options[i],
                     {{rows[i].min.x + pad, rows[i].min.y}, {rows[i].max.x - pad, rows[i].max.y}}, o,
                     d.textColor);
        }
    }

    // Set by Prepare before Build runs; the drawing methods use it without a null check.
    const SpriteAtlas* atlas_ = nullptr;
    AlphaMask fontMask_;
    AlphaMask devMask_{.version = 0};
    // The font and atlas version that fontMask_ was last filled from. Prepare compares them to
    // tell whether the mask is out of date.
    const Font* fontOfMask_ = nullptr;
    uint64_t atlasVersionOfMask_ = 0;
    Batch2D batch_;
    int preparedFrame_ = -1;
    Screen preparedScreen_;
    bool signed_ = false;  // the batch was laid out by Signature and not drawn yet
};

void UiRenderer::Build(Engine& engine, const UiLayout& layout,
                       const std::vector<DevWindowState::Triangle>& dev, const Font* font) {
    batch_.Clear();
    // Open lists wait until all elements are drawn, since an element later in the layout would
    // otherwise cover them. Developer windows follow the lists and so lie on top of everything.
    std::vector<std::pair<const Dropdown*, UiRect>> openLists;

    for (const UiElement& e : layout.elements) {
        Color tint = Color::white;
        // The tint needs a pass of its own because the Selectable may come after the Image it
        // colours in the component list. If several are enabled, the last one wins.
        for (const auto& c : e.object->components()) {
            if (auto* s = dynamic_cast<const Selectable*>(c.get()); s && s->enabled())
                tint = s->CurrentTint();
        }
        for (const auto& c : e.object->components()) {
            if (!c->enabled()) continue;
            if (auto* image = dynamic_cast<const Image*>(c.get())) {
                DrawImage(engine, *image, e.rect, layout.scale, tint, e.mirrored);
            } else if (auto* text = dynamic_cast<const Text*>(c.get())) {
                if (!font) continue;
                TextLayoutOptions o;
                o.pixelSize = text->fontSize * layout.scale;
                o.alignment = e.mirrored ? MirroredAlignment(text->alignment) : text->alignment;
                o.verticalAlignment = text->verticalAlignment;
                o.wrap = text->wrap;
                o.lineSpacing = text->lineSpacing;
                o.shrinkToFit = text->shrinkToFit;
                // Text takes its own colour alone, without the Selectable's tint.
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
    // The developer windows sample their own font atlas, solid shapes at its white texel.
    for (const DevWindowState::Triangle& t : dev)
        batch_.Triangle(Source{nullptr, &devMask_}, t.positions, t.uvs, t.color);
}

void UiRenderer::Prepare(Engine& engine) {
    const Screen& screen = engine.State<Screen>();
    preparedFrame_ = engine.frameCount();
    preparedScreen_ = screen;
    // Cleared before the size check so that an empty screen leaves no triangles from an earlier
    // frame behind.
    batch_.Clear();
    if (screen.width <= 0 || screen.height <= 0) return;
    atlas_ = &SpriteAtlas::Of(engine);
    UiSystem& ui = UiSystem::Of(engine);
    const UiLayout layout = ui.Layout();
    DevWindowState& devWindows = engine.State<DevWindowState>();
    const std::vector<DevWindowState::Triangle>& dev = devWindows.Finish();
    // The mask is refilled only when the atlas has a new version. The version is copied with it,
    // so Signature notices the change too.
    if (const DevWindowState::Atlas& a = devWindows.atlas(); a.version != devMask_.version) {
        devMask_.width = a.width;
        devMask_.height = a.height;
        devMask_.pixels = a.pixels;
        devMask_.version = a.version;
    }
    // The font is requested only when an element can show text; otherwise it stays null and Build
    // leaves text out.
    bool needsText = false;
    for (const UiElement& e : layout.elements) {
        needsText = needsText || e.object->GetComponent<Text>() || e.object->GetComponent<Dropdown>();
    }
    const Font* font = needsText ? UiFont(engine) : nullptr;

    // Laying out may add fallback glyphs to the font's atlas; when that made the atlas taller, the
    // glyphs placed before it have stale coordinates and the frame is laid out once more (from the
    // now complete atlas).
    for (int pass = 0; pass < 2; ++pass) {
        // The height is read before Build and compared after it. A glyph at row 256 of a 512 row
        // atlas has v = 0.5, but 0.25 once the atlas has 1024 rows. Build clears the batch first,
        // so the second pass replaces the first one instead of adding to it.
        const int atlasHeight = font ? font->atlasHeight() : 0;
        Build(engine, layout, dev, font);
        if (!font || font->atlasHeight() == atlasHeight) break;
    }
    // After the layout: it may have added fallback glyphs to the font's atlas.
    if (font && (font != fontOfMask_ || font->atlasVersion() != atlasVersionOfMask_)) {
        // `pixels` points into the font's own atlas, so it must be set again whenever that atlas
        // changes. The mask counts its own versions because two fonts may have the same atlas
        // version, and a switch between them must still show as a change.
        fontMask_.width = font->atlasWidth();
        fontMask_.height = font->atlasHeight();
        fontMask_.pixels = font->atlas().data();
        ++fontMask_.version;
        fontOfMask_ = font;
        atlasVersionOfMask_ = font->atlasVersion();
    }
}

void UiRenderer::Draw(Engine& engine) {
    const Screen& screen = engine.State<Screen>();
    // The layout Signature made for this frame is drawn as it is; any other draw lays out afresh.
    if (!signed_ || preparedFrame_ != engine.frameCount() || preparedScreen_.width != screen.width ||
        preparedScreen_.height != screen.height)
        Prepare(engine);
    // A signed layout is used for one draw only; a second draw in the same frame lays the UI out
    // again and picks up changes made since.
    signed_ = false;
    if (screen.width <= 0 || screen.height <= 0) return;
    DrawBatch2D(batch_, static_cast<float>(screen.width), static_cast<float>(screen.height));
}

// Hashes everything the batch would draw, so equal results mean, barring a collision, an unchanged
// picture. The layout is kept for Draw in the same frame; until then further calls in that frame
// reuse it and do not see later changes to the UI.
uint64_t UiRenderer::Signature(Engine& engine) {
    if (!signed_ || preparedFrame_ != engine.frameCount()) Prepare(engine);
    signed_ = true;
    uint64_t h = 0xcbf29ce484222325ULL;
    auto add = [&h](const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) h = (h ^ p[i]) * 0x100000001b3ULL;
    };
    // Screen and the vertices are hashed as raw bytes, so both must stay plain values: a pointer
    // member would count by its address, not by what it points to.
    add(&preparedScreen_, sizeof preparedScreen_);
    const std::vector<Vertex2D>& vertices = batch_.vertices();
    add(vertices.data(), vertices.size() * sizeof(Vertex2D));
    for (const Batch2D::Run& run : batch_.runs()) {
        // Address and version are both needed: new glyphs or a newly rendered sprite cell change
        // the pixels while the address and the vertices may stay the same.
        const uint64_t source[] = {reinterpret_cast<uintptr_t>(run.source.texture),
                                   run.source.texture ? run.source.texture->version() : 0,
                                   reinterpret_cast<uintptr_t>(run.source.mask),
                                   run.source.mask ? run.source.mask->version : 0,
                                   run.first,
                                   run.count};
        add(source, sizeof source);
    }
    return h;
}

// Holds the engine's renderer, made by whichever of RenderUi and UiSignature comes first. The
// pointer keeps its address fixed, which the batch's references to its masks depend on.
struct UiRendererState {
    std::unique_ptr<UiRenderer> renderer;
};

}  // namespace

void RenderUi(Engine& engine, int drawableWidth, int drawableHeight) {
    UiRendererState& state = engine.State<UiRendererState>();
    // The drawable size only decides whether to draw at all; Draw scales positions by the size in
    // Screen.
    if (drawableWidth <= 0 || drawableHeight <= 0) return;
    if (!state.renderer) state.renderer = std::make_unique<UiRenderer>();
    state.renderer->Draw(engine);
}

// Call it before RenderUi in the same frame, so that the layout made here is the one drawn.
uint64_t UiSignature(Engine& engine) {
    UiRendererState& state = engine.State<UiRendererState>();
    if (!state.renderer) state.renderer = std::make_unique<UiRenderer>();
    return state.renderer->Signature(engine);
}

// Drops the batch and masks along with the renderer. The next RenderUi or UiSignature call makes a
// new one, which starts unsigned and so lays the UI out afresh.
void ReleaseUiGraphics(Engine& engine) {
    engine.State<UiRendererState>().renderer.reset();
}

}  // namespace rollover

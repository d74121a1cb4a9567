// Each sprite is a stack of shapes given as signed distance functions in the sprite's own square
// (coordinates -1 to 1, y up); a pixel's coverage of a shape is its distance clamped over one pixel,
// which gives smooth edges at no cost. Shapes are painted over each other with alpha blending.
// The engine's own sprites are written here in code; content sprites describe the same shapes in
// JSON and are read into the same functions, so both rasterise alike.

#include "platform/ui/Sprites.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <functional>
#include <numbers>
#include <optional>
#include <thread>

#include "platform/content/TemplateLibrary.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/render/DescriptorReader.h"
#include "platform/render/ModelIcon.h"

namespace rollover {

namespace {

constexpr int kCell = SpriteAtlas::kCell;
constexpr int kColumns = SpriteAtlas::kMaxSide / kCell;
constexpr int kMaxRows = SpriteAtlas::kMaxSide / kCell;

struct P {
    float x, y;
};

using Sdf = std::function<float(P)>;

// Channels run 0 to 1 and the colour is not multiplied by its alpha; DrawCell does that while
// blending.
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

// The corner radius is taken out of the half size first and added back at the end, so rounding
// does not enlarge the box. With hw 0.94 and radius 0.62, the point at x 0.94 on the middle line
// has qx 0.62 and distance 0.62 - 0.62 = 0.
float Box(P p, float cx, float cy, float hw, float hh, float radius = 0) {
    const float qx = std::abs(p.x - cx) - hw + radius, qy = std::abs(p.y - cy) - hh + radius;
    const float outside = std::hypot(std::max(qx, 0.0f), std::max(qy, 0.0f));
    return outside + std::min(std::max(qx, qy), 0.0f) - radius;
}

// A line with round ends: h is the nearest place on it, 0 at a and 1 at b. The ends must differ,
// or the division is 0 / 0; ReadShape rejects equal ones.
float Segment(P p, P a, P b, float r) {
    const float px = p.x - a.x, py = p.y - a.y, bx = b.x - a.x, by = b.y - a.y;
    const float h = std::clamp((px * bx + py * by) / (bx * bx + by * by), 0.0f, 1.0f);
    return std::hypot(px - bx * h, py - by * h) - r;
}

// Signed distance to a simple polygon (negative inside).
float Polygon(P p, const std::vector<P>& v) {
    float d = 1e9f;
    bool inside = false;
    // j trails i by one and starts at the last point, so the closing edge is covered without
    // repeating the first point.
    for (size_t i = 0, j = v.size() - 1; i < v.size(); j = i++) {
        const float ex = v[j].x - v[i].x, ey = v[j].y - v[i].y;
        const float wx = p.x - v[i].x, wy = p.y - v[i].y;
        const float h = std::clamp((wx * ex + wy * ey) / (ex * ex + ey * ey), 0.0f, 1.0f);
        d = std::min(d, std::hypot(wx - ex * h, wy - ey * h));
        // Even-odd test: each edge crossing the horizontal ray to the right of p flips the state.
        // The strict comparison on both ends counts a shared corner once and skips horizontal
        // edges, so the division by the height difference is never by zero.
        if (((v[i].y > p.y) != (v[j].y > p.y)) &&
            (p.x < (v[j].x - v[i].x) * (p.y - v[i].y) / (v[j].y - v[i].y) + v[i].x)) {
            inside = !inside;
        }
    }
    return inside ? -d : d;
}

// Corners alternate between the outer and inner radius, starting with an outer tip pointing
// straight up and going counterclockwise. Five points give ten corners, 36 degrees apart.
std::vector<P> StarPoints(float cx, float cy, float outer, float inner, int points = 5) {
    std::vector<P> v;
    for (int i = 0; i < 2 * points; ++i) {
        const float a = std::numbers::pi_v<float> / 2 +
                        static_cast<float>(i) * std::numbers::pi_v<float> / static_cast<float>(points);
        const float r = i % 2 == 0 ? outer : inner;
        v.push_back({cx + r * std::cos(a), cy + r * std::sin(a)});
    }
    return v;
}

// A colour with alpha 0 marks a hole, which erases what the layers before it painted instead of
// adding to it.
struct Layer {
    Sdf shape;
    Rgba color;
};

struct SpriteDef {
    std::string name;
    int border;
    std::vector<Layer> layers;
    std::optional<ModelView> model;  // drawn from a template instead of layers, on first use
};

std::vector<SpriteDef> Definitions() {
    const Rgba white = Hex(0xffffff);
    return {
        {"RoundedRect", 44, {{[](P p) { return Box(p, 0, 0, 0.94f, 0.94f, 0.62f); }, white}}},
        {"Circle", 0, {{[](P p) { return Circle(p, 0, 0, 0.94f); }, white}}},
        {"Arrow",
         0,
         {{[](P p) {
               // The outline points right: a shaft from x -0.85 to 0.15, then a wider head with
               // its tip at 0.9.
               return Polygon(p, {{-0.85f, 0.22f},
                                  {0.15f, 0.22f},
                                  {0.15f, 0.6f},
                                  {0.9f, 0.0f},
                                  {0.15f, -0.6f},
                                  {0.15f, -0.22f},
                                  {-0.85f, -0.22f}});
           },
           white}}},
    };
}

// --- content sprites ---

P ReadPoint(const nlohmann::json& value, const std::string& pointer) {
    if (!value.is_array() || value.size() != 2) throw DescriptorError(pointer, "expected [x, y]");
    return {ReadFloat(value[0], pointer + "/0"), ReadFloat(value[1], pointer + "/1")};
}

P Point(DescriptorObject& o, std::string_view key, P fallback) {
    const Vector2 v = o.Vec2(key, {fallback.x, fallback.y});
    return {v.x, v.y};
}

// One shape node: a primitive or a union / intersection of nodes, then its outline and growth.
Sdf ReadShape(DescriptorObject& o) {
    // Reads the kind first, then only the keys that kind uses. The result captures its parameters
    // by value, so it outlives the JSON it was read from and can be called from several threads.
    const std::string kind = o.RequiredString("shape");
    Sdf shape;
    if (kind == "circle") {
        const P c = Point(o, "center", {0, 0});
        const float r = o.Positive("radius", 0.5f);
        shape = [c, r](P p) { return Circle(p, c.x, c.y, r); };
    } else if (kind == "box") {
        const P c = Point(o, "center", {0, 0});
        const P half = Point(o, "half", {0.5f, 0.5f});
        const float radius = o.NonNegative("radius", 0);
        shape = [c, half, radius](P p) { return Box(p, c.x, c.y, half.x, half.y, radius); };
    } else if (kind == "segment") {
        const P a = Point(o, "from", {0, 0}), b = Point(o, "to", {0, 0});
        const float r = o.Positive("radius", 0.1f);
        if (a.x == b.x && a.y == b.y) o.Fail("to", "must differ from \"from\"");
        shape = [a, b, r](P p) { return Segment(p, a, b, r); };
    } else if (kind == "polygon") {
        std::vector<P> points;
        for (const auto& e : o.Array("points")) points.push_back(ReadPoint(e.value, e.pointer));
        if (points.size() < 3) o.Fail("points", "needs at least 3 points");
        shape = [points](P p) { return Polygon(p, points); };
    } else if (kind == "star") {
        const P c = Point(o, "center", {0, 0});
        const auto points = StarPoints(c.x, c.y, o.Positive("outer", 0.9f), o.Positive("inner", 0.4f),
                                       o.Int("points", 5, 3, 32));
        shape = [points](P p) { return Polygon(p, points); };
    } else if (kind == "halfPlane") {
        const P n = Point(o, "normal", {0, 1});
        const float offset = o.Float("offset", 0);
        // Inside is the side the normal points to, beyond the offset; the defaults keep the upper
        // half of the square. The normal is not normalised here, so the result is in sprite units
        // only for a normal of length 1.
        shape = [n, offset](P p) { return offset - (p.x * n.x + p.y * n.y); };
    } else if (kind == "gear") {
        const P c = Point(o, "center", {0, 0});
        const auto teeth = static_cast<float>(o.Int("teeth", 8, 3, 64));
        const float outer = o.Positive("outer", 0.9f), inner = o.Positive("inner", 0.7f);
        const float cut = o.InRange("toothCosine", 0.2f, -1, 1);
        shape = [c, teeth, outer, inner, cut](P p) {
            // The cosine peaks once per tooth, the first centred on the right. Where it exceeds
            // the cut the outer radius applies, so a higher cut gives narrower teeth. With 8 teeth
            // and 0.2, each tooth spans about 20 of its 45 degrees.
            const float radius = std::cos(std::atan2(p.y - c.y, p.x - c.x) * teeth) > cut ? outer : inner;
            return std::hypot(p.x - c.x, p.y - c.y) - radius;
        };
    } else if (kind == "union" || kind == "intersection" || kind == "difference") {
        // Parts are read recursively, so combinations can nest to build more complex shapes, and
        // each part may carry its own outline and growth.
        std::vector<Sdf> parts;
        for (const auto& e : o.Array("of")) {
            DescriptorObject part(e.value, e.pointer);
            parts.push_back(ReadShape(part));
            part.Finish();
        }
        if (parts.empty()) o.Fail("of", "needs at least one shape");
        // A difference keeps the first shape where none of the others is.
        const int op = kind == "union" ? 0 : kind == "intersection" ? 1 : 2;
        shape = [parts, op](P p) {
            float d = parts.front()(p);
            for (size_t i = 1; i < parts.size(); ++i) {
                const float e = parts[i](p);
                // Negative means inside, so min joins, max keeps the overlap, and negating e turns
                // that part inside out. For a difference, a point at -0.3 in the first shape and
                // -0.1 in the second gives max(-0.3, 0.1) = 0.1, outside.
                d = op == 0 ? std::min(d, e) : op == 1 ? std::max(d, e) : std::max(d, -e);
            }
            return d;
        };
    } else {
        o.Fail("shape", "unknown shape \"" + kind + "\"");
    }
    if (o.Has("outline")) {
        const float width = o.Positive("outline", 0.1f);
        shape = [shape, width](P p) { return std::abs(shape(p)) - width; };
    }
    if (o.Has("grow")) {
        const float grow = o.Float("grow", 0);
        shape = [shape, grow](P p) { return shape(p) - grow; };
    }
    return shape;
}

Rgba ReadLayerColour(DescriptorObject& o) {
    const nlohmann::json* raw = o.Raw("color");
    if (raw && raw->is_string()) {
        const std::string hex = raw->get<std::string>();
        // The length and digits are checked before std::stoul runs, so it cannot throw on a bad
        // string. "#ff800080" splits into the colour ff8000 and alpha 0x80, 128 / 255 or about
        // 0.5.
        const bool ok = (hex.size() == 7 || hex.size() == 9) && hex[0] == '#' &&
                        hex.find_first_not_of("0123456789abcdefABCDEF", 1) == std::string::npos;
        if (!ok) o.Fail("color", "expected \"#rrggbb\" or \"#rrggbbaa\"");
        const unsigned v = static_cast<unsigned>(std::stoul(hex.substr(1, 6), nullptr, 16));
        const float a =
            hex.size() == 9 ? static_cast<float>(std::stoul(hex.substr(7), nullptr, 16)) / 255.0f : 1.0f;
        return Hex(v, a);
    }
    // A colour that is missing or not a string is left to the reader's own colour form, white by
    // default.
    const Color c = o.Colour("color", Color::white);
    return {c.r, c.g, c.b, c.a};
}

ModelView ReadModel(DescriptorObject& o) {
    ModelView view;
    view.templatePath = o.RequiredString("template");
    if (!TemplateLibrary::IsSafePath(view.templatePath)) o.Fail("template", "must stay inside the content");
    view.object = o.String("object", "");
    view.yaw = o.Float("yaw", 0);
    view.pitch = o.InRange("pitch", 0, -90, 90);
    view.zoom = o.Positive("zoom", 1);
    o.Finish();
    return view;
}

SpriteDef ReadSprite(const nlohmann::json& value, std::string name) {
    DescriptorObject o(value, "");
    // The upper limit keeps the borders of two opposite sides from meeting inside a cell.
    SpriteDef def{std::move(name), o.Int("border", 0, 0, kCell / 2 - 1), {}, std::nullopt};
    if (const nlohmann::json* model = o.Raw("model")) {
        // A model replaces the layers entirely: the definition returns with an empty layer list,
        // which DrawCell must never be given.
        if (!model->is_object()) o.Fail("model", "expected an object");
        DescriptorObject view(*model, o.PointerOf("model"));
        def.model = ReadModel(view);
        if (o.Has("layers")) o.Fail("layers", "a sprite has either layers or a model");
        o.Finish();
        return def;
    }
    for (const auto& e : o.Array("layers")) {
        DescriptorObject layer(e.value, e.pointer);
        // Starts with alpha 0, the mark of a hole; only a visible layer gets its colour below.
        Layer out{ReadShape(layer), {0, 0, 0, 0}};
        const bool hole = layer.Bool("hole", false);
        // Read even for a hole, where the value is dropped, so a malformed colour is still
        // reported.
        const Rgba colour = ReadLayerColour(layer);
        if (!hole) {
            out.color = colour;
            // DrawCell would take a visible layer with alpha 0 for a hole, so holes have to be
            // asked for by name.
            if (out.color.a <= 0) layer.Fail("color", "must not be fully transparent (use \"hole\")");
        } else if (def.layers.empty()) {
            // There would be nothing to cut, and DrawCell takes the colour of transparent pixels
            // from the first layer.
            layer.Fail("hole", "the first layer cannot be a hole");
        }
        layer.Finish();
        def.layers.push_back(std::move(out));
    }
    if (def.layers.empty()) o.Fail("layers", "needs at least one layer");
    o.Finish();
    return def;
}

// A sprite that cannot be read or is malformed is logged and skipped, so one bad file does not
// cost the others.
std::vector<SpriteDef> ContentSprites(TemplateLibrary& content) {
    std::vector<SpriteDef> defs;
    for (const std::string& path : content.List("Sprites")) {
        nlohmann::json value;
        ContentError error;
        if (!content.ReadJson(path, value, error)) {
            Log::Error(error.ToString());
            continue;
        }
        try {
            // The name is what follows the last slash: "Sprites/Coin" becomes "Coin". Without a
            // slash, rfind gives npos, which plus one wraps to 0 and keeps the whole path.
            defs.push_back(ReadSprite(value, path.substr(path.rfind('/') + 1)));
        } catch (const DescriptorError& e) {
            Log::Error(e.Describe(content.FileOf(path)));
        }
    }
    return defs;
}

// Most threads the atlas is drawn on, the calling one included.
constexpr unsigned kDrawThreads = 8;

// Paints a shape sprite's cell of the atlas (`width` pixels wide).
void DrawCell(const SpriteDef& def, const SpriteInfo& info, std::vector<Rgba8>& pixels, int width) {
    // The side of one pixel in sprite units, as the square is 2 wide.
    const float pixel = 2.0f / static_cast<float>(kCell);
    for (int py = 0; py < kCell; ++py) {
        for (int px = 0; px < kCell; ++px) {
            // Samples the pixel's centre. Rows run down while the sprite's y runs up, hence the
            // flip: row 0 lies just below y = 1.
            const P p{(static_cast<float>(px) + 0.5f) * pixel - 1.0f,
                      1.0f - (static_cast<float>(py) + 0.5f) * pixel};
            Rgba out{0, 0, 0, 0};
            for (const Layer& layer : def.layers) {
                // An edge through the pixel's centre gives 0.5; half a pixel inside gives 1 and
                // half a pixel outside gives 0.
                const float coverage = std::clamp(0.5f - layer.shape(p) / pixel, 0.0f, 1.0f);
                if (layer.color.a == 0.0f) {
                    out.a *= 1.0f - coverage;  // a hole
                    continue;
                }
                const float a = coverage * layer.color.a;
                // Source-over blending with unmultiplied colours, hence the division by outA
                // below. White at 0.5 over opaque black gives outA 0.5 + 1 * 0.5 = 1 and red (0.5
                // + 0) / 1 = 0.5.
                const float outA = a + out.a * (1.0f - a);
                // Nothing painted yet and nothing added; dividing by outA would give NaN.
                if (outA <= 0) continue;
                out.r = (layer.color.r * a + out.r * out.a * (1.0f - a)) / outA;
                out.g = (layer.color.g * a + out.g * out.a * (1.0f - a)) / outA;
                out.b = (layer.color.b * a + out.b * out.a * (1.0f - a)) / outA;
                out.a = outA;
            }
            Rgba8& dst = pixels[static_cast<size_t>(info.y + py) * static_cast<size_t>(width) +
                                static_cast<size_t>(info.x + px)];
            // Transparent pixels keep the shape's colour so filtering at edges does not darken.
            const Rgba edge = out.a > 0 ? out : def.layers.front().color;
            dst.r = static_cast<uint8_t>(std::lround(edge.r * 255));
            dst.g = static_cast<uint8_t>(std::lround(edge.g * 255));
            dst.b = static_cast<uint8_t>(std::lround(edge.b * 255));
            // Alpha comes from the blended result, not from the edge colour, which would make
            // empty pixels visible.
            dst.a = static_cast<uint8_t>(std::lround(out.a * 255));
        }
    }
}

// Holds the engine's atlas, null until SpriteAtlas::Of first needs it.
struct AtlasState {
    std::unique_ptr<SpriteAtlas> atlas;
};

}  // namespace

// Runs the same reader as loading and discards the sprite, so both apply the same rules. The error
// is written only on failure, as the place in the JSON and the reason; an empty pointer, the root,
// is shown as "/".
bool CheckSpriteJson(const nlohmann::json& sprite, std::string& error) {
    try {
        (void)ReadSprite(sprite, "");
        return true;
    } catch (const DescriptorError& e) {
        error = (e.pointer().empty() ? std::string("/") : e.pointer()) + ": " + e.what();
        return false;
    }
}

const SpriteAtlas& SpriteAtlas::Of(Engine& engine) {
    AtlasState& state = engine.State<AtlasState>();
    if (!state.atlas) {
        // Building the atlas reads the content and draws the shape sprites, so the first call is
        // the costly one. The engine is set afterwards, which is enough because the constructor
        // draws no models and needs no frame budget.
        state.atlas = std::make_unique<SpriteAtlas>(&TemplateLibrary::Current());
        state.atlas->engine_ = &engine;
    }
    return *state.atlas;
}

// Searches in order and returns null for an unknown name. A model still waiting is drawn on the
// way; its info is returned even if the frame's budget is spent, so callers get the right cell
// while it is still transparent.
const SpriteInfo* SpriteAtlas::Find(std::string_view name) const {
    for (size_t i = 0; i < sprites_.size(); ++i) {
        if (sprites_[i].name != name) continue;
        if (models_[i]) DrawModel(i);
        return &sprites_[i];
    }
    return nullptr;
}

// A model sprite's cell is drawn the first time the sprite is asked for, so start-up pays only
// for the icons that show. In the engine's atlas at most kModelDrawsPerFrame cells are drawn in
// one frame (a screen full of icons fills in over a few frames instead of stalling one); the
// others stay transparent until a later frame asks again. A model that cannot be drawn leaves
// its cell transparent, with one warning.
void SpriteAtlas::DrawModel(size_t index) const {
    if (engine_) {
        if (engine_->frameCount() != budgetFrame_) {
            budgetFrame_ = engine_->frameCount();
            drawnInFrame_ = 0;
        }
        // Leaves before the model is cleared, so the next Find of this sprite tries again.
        if (drawnInFrame_ >= kModelDrawsPerFrame) return;
        ++drawnInFrame_;
    }
    // Copied because the entry is cleared before drawing: a model that fails is not tried again,
    // and its warning appears once. Failures count towards the frame's budget as well.
    const ModelView view = *models_[index];
    models_[index].reset();
    if (!content_) return;
    const SpriteInfo& sprite = sprites_[index];
    std::vector<Rgba8> cell;
    std::string error;
    if (!RenderModelIcon(*content_, view, sprite.size, cell, error)) {
        Log::Warning("sprite " + sprite.name + ": " + error);
        return;
    }
    std::vector<Rgba8>& pixels = texture_->pixels();
    const auto width = static_cast<size_t>(texture_->width());
    for (int y = 0; y < sprite.size; ++y) {
        for (int x = 0; x < sprite.size; ++x) {
            pixels[static_cast<size_t>(sprite.y + y) * width + static_cast<size_t>(sprite.x + x)] =
                cell[static_cast<size_t>(y) * static_cast<size_t>(sprite.size) + static_cast<size_t>(x)];
        }
    }
    texture_->Apply();
}

SpriteAtlas::SpriteAtlas(TemplateLibrary* content) : content_(content) {
    std::vector<SpriteDef> defs = Definitions();
    if (content) {
        // Engine sprites are already in the list, so they win any clash of names and keep the
        // first cells. Without content, they are the only ones.
        for (SpriteDef& d : ContentSprites(*content)) {
            const bool taken =
                std::any_of(defs.begin(), defs.end(), [&](const SpriteDef& e) { return e.name == d.name; });
            if (taken) {
                Log::Error("sprite " + d.name + " of the content has the name of an engine sprite; left out");
                continue;
            }
            defs.push_back(std::move(d));
        }
    }
    // One page no larger than every device can hold; the last cell holds the white texel.
    const size_t capacity = static_cast<size_t>(kColumns) * kMaxRows - 1;
    if (defs.size() > capacity) {
        Log::Error("the sprite atlas is full: " + std::to_string(capacity) + " sprites fit in its " +
                   std::to_string(kMaxSide) + " x " + std::to_string(kMaxSide) + " page, " +
                   std::to_string(defs.size() - capacity) + " are left out (from " + defs[capacity].name +
                   ")");
        // Cuts from the end, so the engine's sprites and the earliest content sprites stay.
        defs.resize(capacity);
    }
    // The + 1 always leaves at least one free cell. With 8 columns, 15 sprites give 2 rows with
    // the last cell free, and 16 give 3 rows.
    const int rows = static_cast<int>(defs.size()) / kColumns + 1;  // the last cell row also holds white
    const int width = kColumns * kCell, height = rows * kCell;
    // Starts fully transparent, which is what a model's cell shows until DrawModel fills it.
    texture_ = std::make_shared<Texture>(width, height, Color(0, 0, 0, 0));
    texture_->name = "Sprite Atlas";
    texture_->wrap = TextureWrap::Clamp;
    texture_->filter = TextureFilter::Trilinear;
    std::vector<Rgba8>& pixels = texture_->pixels();
    for (size_t n = 0; n < defs.size(); ++n) {
        SpriteInfo info;
        info.name = defs[n].name;
        info.x = static_cast<int>(n % kColumns) * kCell;
        info.y = static_cast<int>(n / kColumns) * kCell;
        info.size = kCell;
        info.border = defs[n].border;
        // models_ and sprites_ grow together, so one index serves both; Find and DrawModel depend
        // on that. Both are complete before any thread starts reading them.
        models_.push_back(defs[n].model);
        info.model = defs[n].model.has_value();
        sprites_.push_back(std::move(info));
    }
    // Each cell is its own square of pixels and its shapes only read their own constants, so the
    // cells are drawn on a few threads at once (the atlas is most of the start-up's own work).
    std::atomic<size_t> nextCell{0};
    auto drawCells = [&] {
        // The atomic increment hands each index to exactly one thread, so no cell is drawn twice
        // and a thread that finishes simple shapes early takes more.
        for (size_t n = nextCell++; n < defs.size(); n = nextCell++) {
            // A model sprite has no layers, and DrawCell reads the first one.
            if (!sprites_[n].model) DrawCell(defs[n], sprites_[n], pixels, width);
        }
    };
    // hardware_concurrency may answer 0 when it cannot tell; a build without threads draws alone.
#if defined(__EMSCRIPTEN__) && !defined(__EMSCRIPTEN_PTHREADS__)
    const unsigned cores = 1;
#else
    const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
#endif
    // One less because the calling thread draws too: 4 cores start 3 helpers, 12 cores start 7.
    const unsigned helpers = std::min(cores, kDrawThreads) - 1;
    std::vector<std::thread> threads;
    // The second condition avoids helpers without work: 3 sprites need at most 2 besides the
    // calling thread.
    for (unsigned i = 0; i < helpers && i + 1 < defs.size(); ++i) threads.emplace_back(drawCells);
    drawCells();
    // The helpers use local variables by reference and write into the pixels, so all must end
    // before the texture is applied and this function returns.
    for (std::thread& t : threads) t.join();
    // A white block in the last cell for plain rectangles.
    const int wx = width - kCell / 2, wy = height - kCell / 2;
    // Eight by eight pixels around the cell's middle rather than a single one, so filtering near
    // the sampled point still finds white neighbours.
    for (int y = wy - 4; y < wy + 4; ++y) {
        for (int x = wx - 4; x < wx + 4; ++x)
            pixels[static_cast<size_t>(y) * static_cast<size_t>(width) + static_cast<size_t>(x)] = {255, 255,
                                                                                                    255, 255};
    }
    // The half aims at the centre of the pixel at (wx, wy), inside the block, not at its corner.
    whiteU_ = (static_cast<float>(wx) + 0.5f) / static_cast<float>(width);
    whiteV_ = (static_cast<float>(wy) + 0.5f) / static_cast<float>(height);
    texture_->Apply();
}

}  // namespace rollover

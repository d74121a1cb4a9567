#pragma once
// The UI's named sprites, drawn into one RGBA atlas per engine (rows from the top) when first
// needed. The engine draws the ones its own widgets use: RoundedRect (nine-sliced, for buttons,
// panels and slider tracks), Circle (slider knobs) and Arrow (pointing right; drop-downs). The
// game's icons are content: every file of the content's `Sprites/` folder is a sprite named after
// the file (`Sprites/Coin` is "Coin"), a stack of shapes described in content/README.md. White
// shapes take the image's colour; coloured ones look right with a white image colour. A sprite file
// may instead name a template object and a view (a model sprite): its cell is rendered from the
// object's meshes (ModelIcon.h) the first time the sprite is found, not when the atlas is built.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/render/ModelIcon.h"
#include "platform/render/Texture.h"

namespace rollover {

class Engine;
class TemplateLibrary;

struct SpriteInfo {
    std::string name;
    int x = 0, y = 0, size = 0;  // the sprite's square in the atlas, in atlas pixels
    // Nine-slice margin in atlas pixels (0: stretched whole). It is drawn kSliceReferencePixels wide.
    int border = 0;
    bool model = false;  // rendered from a template object rather than drawn from shapes
};

class SpriteAtlas {
public:
    static constexpr float kSliceReferencePixels = 36.0f;
    // Side of a sprite's square in the atlas, in pixels.
    static constexpr int kCell = 128;
    // The atlas is one texture at most this many pixels wide and high (the largest texture every
    // OpenGL ES 3.0 device takes), rows of kMaxSide / kCell cells: 255 sprites. Sprites past that
    // are left out with one error naming how many and the first.
    static constexpr int kMaxSide = 2048;

    // Most model sprites the engine's atlas draws in one frame (an atlas made directly has no limit).
    static constexpr int kModelDrawsPerFrame = 1;

    // The engine's atlas: its own sprites, then those of the current content (sorted by path),
    // drawn on the first call. A bad sprite file is reported (file and JSON path) and left out.
    [[nodiscard]] static const SpriteAtlas& Of(Engine& engine);
    // An atlas of the engine's own sprites and the sprites of `content`.
    explicit SpriteAtlas(TemplateLibrary* content);

    // The sprite of that name, or nullptr. Finding a model sprite for the first time renders its
    // cell into the atlas and marks the texture for upload; in the engine's atlas, once
    // kModelDrawsPerFrame cells were drawn in this frame, the cell stays empty until a later find.
    [[nodiscard]] const SpriteInfo* Find(std::string_view name) const;
    [[nodiscard]] const std::vector<SpriteInfo>& sprites() const { return sprites_; }
    [[nodiscard]] int width() const { return texture_->width(); }
    [[nodiscard]] int height() const { return texture_->height(); }
    // The atlas as a texture, clamped and filtered between mipmap levels; its pixel rows are the
    // atlas rows from the top, so v = 0 is the top of the atlas.
    [[nodiscard]] const Texture& texture() const { return *texture_; }
    // Atlas coordinates of a fully white texel, for plain rectangles.
    [[nodiscard]] float whiteU() const { return whiteU_; }
    [[nodiscard]] float whiteV() const { return whiteV_; }

private:
    void DrawModel(size_t index) const;

    TemplateLibrary* content_ = nullptr;
    Engine* engine_ = nullptr;  // set for the engine's atlas, which limits model draws per frame
    mutable std::vector<std::optional<ModelView>> models_;  // by sprite: the model still to draw
    mutable int budgetFrame_ = -1;
    mutable int drawnInFrame_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
    std::vector<SpriteInfo> sprites_;
    std::shared_ptr<Texture> texture_;
};

// Checks a sprite file's JSON (the content's `Sprites/` format); false with "<pointer>: <what>"
// in `error` when it is bad.
[[nodiscard]] bool CheckSpriteJson(const nlohmann::json& sprite, std::string& error);

}  // namespace rollover

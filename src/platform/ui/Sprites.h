#pragma once
// The UI's named sprites, drawn in code into one RGBA atlas (rows from the top) when first needed:
// RoundedRect (nine-sliced, for buttons and panels), Circle, Star, Coin, Key, Chest, Lock, Arrow
// (pointing right), Gear, Speaker and Hand (pointing up, white with a dark outline). White shapes (RoundedRect, Circle, Arrow, Speaker) take the
// image's colour; the others are coloured and look right with a white image colour.

#include <string>
#include <string_view>
#include <vector>

namespace rollover {

struct SpriteInfo {
    std::string name;
    int x = 0, y = 0, size = 0;  // the sprite's square in the atlas, in atlas pixels
    // Nine-slice margin in atlas pixels (0: stretched whole). It is drawn kSliceReferencePixels wide.
    int border = 0;
};

class SpriteAtlas {
public:
    static constexpr float kSliceReferencePixels = 36.0f;

    [[nodiscard]] static const SpriteAtlas& Get();

    [[nodiscard]] const SpriteInfo* Find(std::string_view name) const;
    [[nodiscard]] const std::vector<SpriteInfo>& sprites() const { return sprites_; }
    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] const std::vector<unsigned char>& pixels() const { return pixels_; }
    // Atlas coordinates of a fully white texel, for plain rectangles.
    [[nodiscard]] float whiteU() const { return whiteU_; }
    [[nodiscard]] float whiteV() const { return whiteV_; }

private:
    SpriteAtlas();
    int width_ = 0, height_ = 0;
    float whiteU_ = 0, whiteV_ = 0;
    std::vector<SpriteInfo> sprites_;
    std::vector<unsigned char> pixels_;
};

}  // namespace rollover

#pragma once
// Image: a coloured rectangle, optionally showing a named sprite (Sprites.h) or a texture, and
// optionally only partly filled (progress bars, timers). The colour multiplies the sprite.

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace rollover {

enum class FillMethod : uint8_t { Horizontal, Vertical, Radial360 };

class Image : public Graphic {
public:
    // A sprite name from the sprite registry; "" draws a plain rectangle.
    std::string sprite;
    // A texture name resolved through UiTextures (Sprites.h); drawn instead of the sprite when found.
    std::string texture;
    // 0 (nothing) to 1 (all); values outside are clamped when drawn.
    float fillAmount = 1.0f;
    FillMethod fillMethod = FillMethod::Horizontal;
    // Horizontal: 0 left, 1 right. Vertical: 0 bottom, 1 top. Radial360: 0 bottom, 1 right, 2 top,
    // 3 left (where the filled sector starts).
    int fillOrigin = 0;
    // Radial fills grow clockwise when true.
    bool fillClockwise = true;
    // Keeps the sprite's aspect ratio inside the rectangle (centred).
    bool preserveAspect = false;
};

}  // namespace rollover

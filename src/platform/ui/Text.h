#pragma once
// Text: a UTF-8 string drawn inside the object's rectangle with the UI font (and fallback fonts for
// the scripts it lacks; right-to-left runs reordered, joining scripts shaped), wrapped at spaces to the
// rectangle's width unless `wrap` is off. A text too big for the rectangle is drawn smaller until it fits
// (down to a quarter of fontSize) unless `shrinkToFit` is off; then lines that do not fit still draw
// (overflow), aligned as asked.

#include <cstdint>
#include <string>

#include "platform/ui/Graphic.h"

namespace rollover {

enum class TextAlignment : uint8_t { Left, Center, Right };
enum class TextVerticalAlignment : uint8_t { Top, Middle, Bottom };

class Text : public Graphic {
public:
    Text() { raycastTarget = false; }

    std::string text;
    // Height of a line's glyphs (ascent to descent) in reference pixels.
    float fontSize = 40.0f;
    TextAlignment alignment = TextAlignment::Center;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Middle;
    bool wrap = true;
    // Distance between baselines as a multiple of the font's line height.
    float lineSpacing = 1.0f;
    bool shrinkToFit = true;
};

}  // namespace rollover

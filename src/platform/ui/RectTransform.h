#pragma once
// RectTransform: where a UI object sits inside its parent's rectangle. Anchors are fractions (0 to 1)
// of the parent rectangle; the canvas's rectangle is the whole window. The anchored position and the
// size delta are reference pixels (of the 1080 x 1920 reference canvas), multiplied by the canvas
// scale factor. A UI object without a RectTransform fills its parent.
//
// With equal anchors the object has a fixed size (sizeDelta) at a fixed offset from that anchor point;
// with anchorMin.x < anchorMax.x it stretches with the parent and sizeDelta.x is added to the
// stretched width.
//
// The object's Transform adds to that: its local position's x and y move the rectangle by that many
// reference pixels and its local scale's x and y scale it about the pivot (so animation clips can
// move and pulse UI). UI objects normally leave their transform at rest.
//
// Right-to-left layout (UiSystem::SetRightToLeft): every rectangle is mirrored inside its parent's,
// so rows, bars and back buttons swap sides; keepSide keeps an object and everything below it laid
// out left to right (a number built of parts, an element tied to the game view).

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rollover {

// A rectangle in screen pixels (origin at the bottom left, y up).
struct UiRect {
    Vector2 min{0, 0};
    Vector2 max{0, 0};

    [[nodiscard]] Vector2 size() const { return max - min; }
    [[nodiscard]] Vector2 centre() const { return (min + max) * 0.5f; }
    // Half-open: a point on the right or top edge belongs to the neighbour.
    [[nodiscard]] bool Contains(Vector2 p) const {
        return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y;
    }
    friend bool operator==(const UiRect&, const UiRect&) = default;
};

class RectTransform : public Component {
public:
    Vector2 anchorMin{0.5f, 0.5f};
    Vector2 anchorMax{0.5f, 0.5f};
    // The point of the object's own rectangle that the anchored position places (0 to 1).
    Vector2 pivot{0.5f, 0.5f};
    // Offset of the pivot from the anchor point, in reference pixels.
    Vector2 anchoredPosition{0, 0};
    // Size added to the anchors' span, in reference pixels.
    Vector2 sizeDelta{100, 100};
    // Not mirrored in a right-to-left layout, nor is anything below it.
    bool keepSide = false;

    // The rectangle inside `parent` for a canvas scale factor of `scale`.
    [[nodiscard]] UiRect Resolve(const UiRect& parent, float scale) const;
};

}  // namespace rollover

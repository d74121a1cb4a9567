/*
 * Turns anchors, pivot, offset and size delta into a rectangle: parent width 200, anchors and
 * pivot 0.5, sizeDelta 100, scale 1 gives x 50 to 150.
 */
#include "platform/ui/RectTransform.h"

namespace rollover {

UiRect RectTransform::Resolve(const UiRect& parent, float scale) const {
    const Vector2 span = parent.size();
    const Vector2 lo = parent.min + span * anchorMin;
    const Vector2 hi = parent.min + span * anchorMax;
    const Vector2 size = (hi - lo) + sizeDelta * scale;
    const Vector2 pivotPoint = lo + (hi - lo) * pivot + anchoredPosition * scale;
    UiRect r;
    r.min = pivotPoint - size * pivot;
    r.max = r.min + size;
    return r;
}

}  // namespace rollover

#pragma once
// GridLayoutGroup: places the object's active children in cells, row by row from the top left,
// replacing their own rectangles. Padding, cell size and spacing are reference pixels. With
// constraintCount > 0 every row has that many columns; with 0 as many as fit the width (at least one).

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace rollover {

class GridLayoutGroup : public Component {
public:
    // Left, right, top, bottom.
    Vector4 padding{0, 0, 0, 0};
    Vector2 cellSize{100, 100};
    Vector2 spacing{0, 0};
    int constraintCount = 0;
    // Centres the rows' block horizontally inside the padded rectangle.
    bool centerCells = false;

    [[nodiscard]] int ColumnCount(const UiRect& rect, float scale) const;
    // The rectangle of the cell at `index` (in the order of the active children).
    [[nodiscard]] UiRect CellRect(const UiRect& rect, float scale, int index, int cellCount) const;
};

}  // namespace rollover

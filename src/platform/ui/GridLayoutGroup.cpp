/*
 * Works out how many columns a grid has and turns a cell's index into its screen rectangle,
 * filling rows from the top left.
 */
#include "platform/ui/GridLayoutGroup.h"

#include <algorithm>
#include <cmath>

namespace rollover {

int GridLayoutGroup::ColumnCount(const UiRect& rect, float scale) const {
    if (constraintCount > 0) return constraintCount;
    const float inner = rect.size().x / std::max(scale, 1e-6f) - padding.x - padding.y;
    const float step = cellSize.x + spacing.x;
    if (step <= 0) return 1;
    // n columns have n - 1 gaps, so one spacing is added before dividing: inner 320, cells 100,
    // spacing 10 gives 330 / 110 = 3. The 1e-4 keeps an exact fit from flooring to 2.
    return std::max(1, static_cast<int>(std::floor((inner + spacing.x) / step + 1e-4f)));
}

UiRect GridLayoutGroup::CellRect(const UiRect& rect, float scale, int index, int cellCount) const {
    const int columns = ColumnCount(rect, scale);
    const int column = index % columns, row = index / columns;
    float left = rect.min.x + padding.x * scale;
    if (centerCells) {
        // A lone short row is centred by its own cells; otherwise the block is a full row wide.
        const int used = std::min(columns, std::max(cellCount, 1));
        const float block =
            (static_cast<float>(used) * cellSize.x + static_cast<float>(used - 1) * spacing.x) * scale;
        const float inner = rect.size().x - (padding.x + padding.y) * scale;
        left += (inner - block) * 0.5f;
    }
    const float top = rect.max.y - padding.z * scale;
    UiRect r;
    r.min.x = left + static_cast<float>(column) * (cellSize.x + spacing.x) * scale;
    r.max.x = r.min.x + cellSize.x * scale;
    r.max.y = top - static_cast<float>(row) * (cellSize.y + spacing.y) * scale;
    r.min.y = r.max.y - cellSize.y * scale;
    return r;
}

}  // namespace rollover

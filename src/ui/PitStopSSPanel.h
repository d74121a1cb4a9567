#pragma once
// The smash store: a grid of cells, one per kind of object that can line the next section, rebuilt
// each time the panel opens; its buttons are bound to the menu manager.

#include "platform/ui/GridLayoutGroup.h"
#include "ui/MenuPanel.h"

namespace rollover {

class PitStopSSPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "PitStopSSPanel";

    // The cells' container: padding, cell size and spacing come from it; its width is set by the
    // menu manager.
    Part<GridLayoutGroup> grid{*this, "Grid"};
};

}  // namespace rollover

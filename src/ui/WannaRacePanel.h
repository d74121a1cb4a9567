#pragma once
// The offer of a race; its two buttons are bound to the menu manager.

#include "ui/MenuPanel.h"

namespace rollover {

class WannaRacePanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "WannaRacePanel";
};

}  // namespace rollover

#pragma once
// The offer of a smash arena; its two buttons are bound to the menu manager.

#include "ui/MenuPanel.h"

namespace rollover {

class WannaSmashPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "WannaSmashPanel";
};

}  // namespace rollover

#pragma once
// The offer of a chill ride; its two buttons are bound to the menu manager.

#include "ui/MenuPanel.h"

namespace rollover {

class WannaChillPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "WannaChillPanel";
};

}  // namespace rollover

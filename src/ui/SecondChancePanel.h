#pragma once
// The offer of a video to keep rolling after a fall; its buttons are bound to the menu manager.

#include "ui/MenuPanel.h"

namespace rollover {

class SecondChancePanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "SecondChancePanel";
};

}  // namespace rollover

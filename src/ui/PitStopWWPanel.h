#pragma once
// The wheel wash's offer: a wash of the wheel for a rewarded video; its buttons are bound to the menu
// manager.

#include "ui/MenuPanel.h"

namespace rollover {

class PitStopWWPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "PitStopWWPanel";
};

}  // namespace rollover

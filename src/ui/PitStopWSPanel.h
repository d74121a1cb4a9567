#pragma once
// The wheel store's offer: the wheel on the pit stop's display stand for a rewarded video; its buttons are
// bound to the menu manager.

#include "ui/MenuPanel.h"

namespace rollover {

class PitStopWSPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "PitStopWSPanel";
};

}  // namespace rollover

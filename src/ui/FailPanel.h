#pragma once
// Shown when a level is lost; its restart button is bound to the menu manager, which hides the
// panel after forwarding the tap.

#include "ui/MenuPanel.h"

namespace rollover {

class FailPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "FailPanel";
};

}  // namespace rollover

#pragma once
// Shown when three keys open the chest; a plain card with a continue button for now.

#include "ui/MenuPanel.h"

namespace rollover {

class ChestPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "ChestPanel";
};

}  // namespace rollover

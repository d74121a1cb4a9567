#pragma once
// The chill ride's HUD; its back button is bound to the menu manager.

#include "ui/MenuPanel.h"

namespace rollover {

class ChillGamePanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "ChillGamePanel";
};

}  // namespace rollover

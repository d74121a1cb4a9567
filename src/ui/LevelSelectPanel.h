#pragma once
// The list of normal levels; a tap on one hides the list before the level loads.

#include "ui/MenuPanel.h"

namespace rollover {

class LevelSelectPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "LevelSelectPanel";
};

}  // namespace rollover

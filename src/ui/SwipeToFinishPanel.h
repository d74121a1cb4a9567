#pragma once
// The hint shown near the end of a level that the wheel must be swiped to the finish.

#include "ui/MenuPanel.h"

namespace rollover {

class SwipeToFinishPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "SwipeToFinishPanel";
};

}  // namespace rollover

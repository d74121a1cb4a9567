#pragma once
// The shop, hidden when the menu manager starts; a plain card with a back button for now.

#include "ui/MenuPanel.h"

namespace rollover {

class ShopPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "ShopPanel";
};

}  // namespace rollover

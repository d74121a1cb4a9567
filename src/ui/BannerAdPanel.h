#pragma once
// The strip along the bottom edge that a banner advert covers.

#include "ui/MenuPanel.h"

namespace rollover {

class BannerAdPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "BannerAdPanel";
};

}  // namespace rollover

#pragma once
// Receiver of the taps on the chests of the chest panel (the menu manager).

#include "ui/ChestItem.h"

namespace rollover {

class IChestItem {
public:
    virtual ~IChestItem() = default;
    // `chestItem` was tapped while it held `item`.
    virtual void ChestItemDidTap(ChestItem& chestItem, ChestItem::Item item) = 0;
};

}  // namespace rollover

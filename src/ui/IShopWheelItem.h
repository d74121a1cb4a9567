#pragma once
// Receiver of the taps on the shop's wheel cells (the menu manager).

#include "economy/Wheel.h"

namespace rollover {

class ShopWheelItem;

class IShopWheelItem {
public:
    virtual ~IShopWheelItem() = default;
    virtual void ShopWheelItemDidTap(ShopWheelItem& shopWheelItem, Wheel wheel) = 0;
};

}  // namespace rollover

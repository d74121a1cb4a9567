#pragma once
// Receiver of the taps on the smash store's cells (the menu manager).

namespace rollover {

class SmashStoreCell;

class ISmashStoreCell {
public:
    virtual ~ISmashStoreCell() = default;
    virtual void SmashStoreCellDidTap(SmashStoreCell& cell, int index) = 0;
};

}  // namespace rollover

#pragma once

namespace rollover {

class UnlockManager;

// Receiver of the unlock manager's notifications, in slot order.
class IUnlockManager {
public:
    virtual ~IUnlockManager() = default;
    // A wheel has just been selected (it is the manager's GetSelectedWheel()).
    virtual void UnlockManagerDidSelectWheel(UnlockManager& unlockManager) = 0;
};

}  // namespace rollover

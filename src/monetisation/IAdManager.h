#pragma once

namespace rollover {

class AdManager;

// Receiver of the ad manager's question and report (the game manager), so that the ad manager
// needs to know nothing of levels or menus.
class IAdManager {
public:
    virtual ~IAdManager() = default;
    // Whether the cross-promotion widget may show now that the SDK is ready.
    virtual bool AdManagerMayShowCrossPromo(AdManager& adManager) = 0;
    // The SDK loaded a banner; the ad manager hides it next, and its panel goes with it.
    virtual void AdManagerDidLoadBanner(AdManager& adManager) = 0;
};

}  // namespace rollover

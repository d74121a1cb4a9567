#pragma once
// The wheel shop: a page of wheel cells under each tab (rare, epic, legend), with the highlight of
// the chosen tab, the coin balance and a large picture of the selected wheel. The menu manager
// runs its buttons (MenuManagerShop.cpp); the panel shows what it is told.

#include <array>
#include <vector>

#include "platform/tween/TweenService.h"
#include "ui/MenuPanel.h"
#include "ui/ShopWheelItem.h"

namespace rollover {

class UnlockManager;

class ShopPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "ShopPanel";
    static constexpr int kTabCount = 3;

    // Every wheel cell below the panel, in Wheel order.
    [[nodiscard]] std::vector<ShopWheelItem*> Cells() const;
    // Each cell locked, selected or unlocked from the economy, and the selected wheel's picture.
    void UpdateStoreItems(const UnlockManager& economy) const;
    // Writes the balance (and stops a count-up in progress).
    void UpdateCoinText(int coins);
    // Counts the balance label up from `from` to `to` over one second.
    void CountCoins(int from, int to);
    // Shows tab `index`'s page and highlight and hides the others'.
    void ShowTab(int index) const;

    // Each showing of the shop is a new visit; a video asked for in one pays only while that visit
    // lasts, so a late answer after the shop closed (or opened again) pays nothing.
    void OnEnable() override { ++visit_; }
    [[nodiscard]] uint32_t visit() const { return visit_; }
    [[nodiscard]] bool InVisit(uint32_t visit) const {
        return visit == visit_ && object().activeInHierarchy();
    }

private:
    Part<Text> coinText{*this, "Coins/Count"};
    Part<Image> selectedWheelImage{*this, "Selected/Wheel"};
    std::array<Part<Object>, kTabCount> tabBackgrounds{{{*this, "Tabs/RareTab/Highlight"},
                                                        {*this, "Tabs/EpicTab/Highlight"},
                                                        {*this, "Tabs/LegendTab/Highlight"}}};
    std::array<Part<Object>, kTabCount> tabPages{
        {{*this, "Pages/Rare"}, {*this, "Pages/Epic"}, {*this, "Pages/Legend"}}};
    TweenHandle countTween_;
    uint32_t visit_ = 0;
};

}  // namespace rollover

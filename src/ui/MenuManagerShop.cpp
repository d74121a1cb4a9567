// The wheel shop's operations of the menu manager. The shop keeps no state of its own: its cells
// are recomputed from the unlock manager each time it opens and after every change. Rewarded
// videos may answer frames later, after the shop has closed or the scene has changed, so their
// callbacks hold weak handles and pay only while the visit that asked lasts, through an unlock
// manager that still exists.

#include <functional>

#include "economy/Const.h"
#include "economy/UnlockManager.h"
#include "monetisation/AdManager.h"
#include "monetisation/Attribution.h"
#include "ui/MenuManager.h"

namespace rollover {

namespace {

constexpr int kCoinsForVideo = 500;

// Runs `pay` with the economy when a finished video answers while `shop` is in the visit it is
// asked from now.
void RequestShopReward(MenuManager& menu, ShopPanel* shop,
                       std::function<void(MenuManager&, UnlockManager&)> pay) {
    if (!shop) return;
    AdManager::RequestRewarded([menu = Ref<MenuManager>(&menu), shop = Ref<ShopPanel>(shop),
                                visit = shop->visit(), pay = std::move(pay)] {
        MenuManager* m = menu.get();
        const ShopPanel* s = shop.get();
        UnlockManager* economy = m ? m->unlockManager.get() : nullptr;
        if (economy && s && s->InVisit(visit)) pay(*m, *economy);
    });
}

// The cells, the picture and the balance from the economy; the shop's own refresh, which the
// trace does not list as calls of the game.
void Refresh(ShopPanel* shop, const UnlockManager* economy) {
    if (!shop || !economy) return;
    shop->UpdateStoreItems(*economy);
    shop->UpdateCoinText(economy->GetCurrentCoinCount());
}

}  // namespace

void MenuManager::DisplayShopPanel(bool display) {
    Record("DisplayShopPanel", display);
    Show<ShopPanel>(display);
    if (display) Refresh(Get<ShopPanel>(), unlockManager.get());
}

void MenuManager::UpdateStoreItems() {
    Record("UpdateStoreItems");
    const UnlockManager* economy = unlockManager.get();
    if (ShopPanel* shop = Get<ShopPanel>(); shop && economy) shop->UpdateStoreItems(*economy);
}

void MenuManager::UpdateStoreCoinText() {
    Record("UpdateStoreCoinText");
    const UnlockManager* economy = unlockManager.get();
    if (ShopPanel* shop = Get<ShopPanel>(); shop && economy)
        shop->UpdateCoinText(economy->GetCurrentCoinCount());
}

// A locked cell's button does not react; should a tap arrive anyway, SelectWheel refuses it.
void MenuManager::ShopWheelItemDidTap(ShopWheelItem& /*shopWheelItem*/, Wheel wheel) {
    Record("ShopWheelItemDidTap", static_cast<int>(wheel));
    if (UnlockManager* economy = unlockManager.get(); economy && economy->IsWheelUnlocked(wheel))
        economy->SelectWheel(wheel);
    if (ShopPanel* shop = Get<ShopPanel>(); shop && unlockManager) shop->UpdateStoreItems(*unlockManager);
}

void MenuManager::ShopWheelTabDidTap(int index) {
    Record("ShopWheelTabDidTap", index);
    if (ShopPanel* shop = Get<ShopPanel>()) shop->ShowTab(index);
}

void MenuManager::ShopRareUnlockRandomButtonTapped() {
    Record("ShopRareUnlockRandomButtonTapped");
    UnlockManager* economy = unlockManager.get();
    if (!economy) return;
    if (const std::optional<Wheel> wheel = economy->UnlockRandomRareWheel()) economy->SelectWheel(*wheel);
    Refresh(Get<ShopPanel>(), economy);
}

void MenuManager::ShopRareRewardButtonTapped() {
    Record("ShopRareRewardButtonTapped");
    RequestShopReward(*this, Get<ShopPanel>(), [](MenuManager& m, UnlockManager& economy) {
        const int before = economy.GetCurrentCoinCount();
        economy.IncreaseCoins(kCoinsForVideo);
        if (ShopPanel* shop = m.Get<ShopPanel>()) shop->CountCoins(before, economy.GetCurrentCoinCount());
        SendAttribution("shop_coin_reward");
    });
}

void MenuManager::ShopEpicUnlockRandomButtonTapped() {
    Record("ShopEpicUnlockRandomButtonTapped");
    RequestShopReward(*this, Get<ShopPanel>(), [](MenuManager& m, UnlockManager& economy) {
        if (const std::optional<Wheel> wheel = economy.UnlockRandomEpicWheel()) economy.SelectWheel(*wheel);
        Refresh(m.Get<ShopPanel>(), &economy);
        SendAttribution("shop_epic_wheel");
    });
}

void MenuManager::ShopBackButtonTapped() {
    Record("ShopBackButtonTapped");
    const MapPanel* map = Get<MapPanel>();
    const bool overMap = map && map->object().activeInHierarchy();
    if (IMenuManager* d = menuDelegate.get(); d && !overMap) d->MenuManagerShopWillDismiss(*this);
    // The balance may have changed: the badges and the map's balance follow it.
    MapPanelUpdateCoins();
    MapUpdateStoreBadge();
    if (const UnlockManager* economy = unlockManager.get()) {
        if (MainMenuPanel* mainMenu = Get<MainMenuPanel>()) mainMenu->ShowProgress(*economy);
    }
    DisplayShopPanel(false);
}

}  // namespace rollover

// The menu manager's success panel and level map.

#include "ui/MenuManager.h"

namespace rollover {

void MenuManager::DisplaySuccessPanel(int levelIndex, int earnedCoins) {
    Record("DisplaySuccessPanel", levelIndex, earnedCoins);
    SuccessPanel* panel = Get<SuccessPanel>();
    // The claim is reset before the panel opens, so a claim from an earlier level doesn't carry
    // into this one.
    if (panel) panel->ResetClaim();
    // The confetti is a component apart from the panel and bursts even when the content has no
    // success panel.
    if (SuccessConfetti* confetti = Get<SuccessConfetti>()) confetti->Burst(mainCamera());
    if (panel) panel->Open(earnedCoins, CoinBalance());
}

void MenuManager::HideSuccessPanel() {
    Record("HideSuccessPanel");
    Show<SuccessPanel>(false);
}

void MenuManager::AnimateSuccessPanelAfterClaim(int earnedCoins, int totalCoins, int addedCoins) {
    Record("AnimateSuccessPanelAfterClaim", earnedCoins, totalCoins, addedCoins);
    if (SuccessPanel* panel = Get<SuccessPanel>())
        panel->AnimateAfterClaim(earnedCoins, totalCoins, addedCoins);
}

void MenuManager::DisplayMapPanel(bool display, int levelIndex) {
    Record("DisplayMapPanel", display, levelIndex);
    Show<MapPanel>(display);
    // The level and balance are filled in only when showing; on hiding, levelIndex reaches nothing
    // but the trace.
    if (MapPanel* panel = Get<MapPanel>(); panel && display) panel->ShowLevel(levelIndex, CoinBalance());
}

void MenuManager::MapPanelUpdateCoins() {
    Record("MapPanelUpdateCoins");
    if (MapPanel* panel = Get<MapPanel>()) panel->UpdateCoins(CoinBalance());
}

void MenuManager::MapUpdateStoreBadge() {
    Record("MapUpdateStoreBadge");
    // Without an unlock manager the balance is passed as an empty optional, not as zero coins.
    if (MapPanel* panel = Get<MapPanel>()) panel->UpdateStoreBadge(CoinBalance());
}

}  // namespace rollover

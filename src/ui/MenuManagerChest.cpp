// The menu manager's chest panel: opening it for a legend wheel, a tap on a chest and the video
// offer of more openings. The rules live in ChestPanel; these are the facade's calls, each recorded.
//
// The video's answer may come frames later, after the panel has closed or opened again for a new
// round: it pays only the round that asked, while that round still offers the video.

#include "core/GameManager.h"
#include "economy/UnlockManager.h"
#include "monetisation/AdManager.h"
#include "ui/MenuManager.h"
#include "ui/UiSounds.h"

namespace rollover {

void MenuManager::DisplayChestPanel(Wheel wheel) {
    Record("DisplayChestPanel", static_cast<int>(wheel));
    ChestPanel* panel = Get<ChestPanel>();
    if (!panel) return;
    const UnlockManager* economy = unlockManager.get();
    panel->Open(wheel, economy ? economy->GetCurrentKeyCount() : 0);
    ChestUpdateKeyImages();
}

void MenuManager::HideChestPanel() {
    Record("HideChestPanel");
    Show<ChestPanel>(false);
}

void MenuManager::ChestUpdateKeyImages() {
    Record("ChestUpdateKeyImages");
    const UnlockManager* economy = unlockManager.get();
    if (!economy) return;
    if (ChestPanel* panel = Get<ChestPanel>()) panel->UpdateKeyImages(economy->GetCurrentKeyCount());
    // The level's HUD stays on screen behind the panel: its keys go as the chests take them.
    if (GamePanel* hud = Get<GamePanel>()) hud->UpdateKeys(economy->GetCurrentKeyCount());
}

void MenuManager::ChestItemDidTap(ChestItem& chestItem, ChestItem::Item item) {
    Record("ChestItemDidTap", chestItem.name(), static_cast<int>(item));
    ChestPanel* panel = Get<ChestPanel>();
    UnlockManager* economy = unlockManager.get();
    if (!panel || !economy || !panel->OpenChest(chestItem, item, *economy)) return;
    UiSounds::Play(UiSound::Chest);
    ChestUpdateKeyImages();
}

void MenuManager::ChestRewardButtonTapped() {
    Record("ChestRewardButtonTapped");
    ChestPanel* panel = Get<ChestPanel>();
    if (!panel) return;
    AdManager::RequestRewarded([chest = Ref<ChestPanel>(panel), round = panel->round()] {
        ChestPanel* p = chest.get();
        if (!p || !p->OffersReward(round)) return;
        p->GrantRewardedOpenings();
        GameManager::SendAttribution("chest_reward");
    });
}

}  // namespace rollover

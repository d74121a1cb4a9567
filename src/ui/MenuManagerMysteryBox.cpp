// The menu manager's mystery box: the box's own canvas and camera take the screen from the game's,
// the tap opens it (and pays a coin gift at once), and three seconds later an epic wheel is offered
// for a video while one is still locked, else the box is done.
//
// The offer's video may answer late: its reward is paid only while the same showing of the box
// still offers it, so an answer that arrives after the player moved on pays nothing.

#include <memory>
#include <string>
#include <utility>

#include "economy/Const.h"
#include "economy/UnlockManager.h"
#include "monetisation/AdManager.h"
#include "monetisation/Attribution.h"
#include "ui/MenuManager.h"

namespace rollover {

void MenuManager::DisplayMysteryBoxPanel(Item item) {
    Record("DisplayMysteryBoxPanel", static_cast<int>(item));
    MysteryBoxPanel* panel = Get<MysteryBoxPanel>();
    if (!panel) return;
    const UnlockManager* economy = unlockManager.get();
    std::shared_ptr<const Template> gift = economy ? economy->TemplateGiftBoxPrefab(item) : nullptr;
    if (economy && !gift) {
        const std::string_view name = ItemName(item);
        panel->WarnOnce("no gift box for item " +
                        (name.empty() ? std::to_string(static_cast<int>(item)) : std::string(name)) +
                        "; the box opens empty");
    }
    panel->Open(item, std::move(gift));
    // Switched off rather than deactivated, so the game's panels keep their state and report no
    // change of visibility while the box covers them.
    if (Camera* camera = mainCamera_.get()) camera->SetEnabled(false);
    if (Canvas* canvas = mainCanvas.get()) canvas->SetEnabled(false);
}

void MenuManager::HideMysteryBoxPanel() {
    Record("HideMysteryBoxPanel");
    if (MysteryBoxPanel* panel = Get<MysteryBoxPanel>()) panel->Close();
    if (Camera* camera = mainCamera_.get()) camera->SetEnabled(true);
    if (Canvas* canvas = mainCanvas.get()) canvas->SetEnabled(true);
}

void MenuManager::MysteryBoxTapToOpenButtonTapped() {
    Record("MysteryBoxTapToOpenButtonTapped");
    MysteryBoxPanel* panel = Get<MysteryBoxPanel>();
    if (!panel || !panel->IsOpen()) return;
    const std::optional<Item> item = panel->unlockedItem();
    const bool opened = panel->Reveal([self = Ref<MenuManager>(this)] {
        MenuManager* menu = self.get();
        MysteryBoxPanel* box = menu ? menu->Get<MysteryBoxPanel>() : nullptr;
        if (!box) return;
        const UnlockManager* economy = menu->unlockManager.get();
        if (std::optional<Wheel> wheel = economy ? economy->GetRandomEpicWheelToUnlock() : std::nullopt) {
            box->ShowOffer(*wheel);
        } else if (IMenuManager* d = menu->menuDelegate.get()) {
            d->MenuManagerMysteryBoxDone(*menu);
        }
    });
    if (opened && item == Item::Coin) {
        panel->ShowCoinGift(Const::MysteryBoxCoins);
        if (UnlockManager* economy = unlockManager.get()) economy->IncreaseCoins(Const::MysteryBoxCoins);
    }
}

void MenuManager::MysteryBoxPopupRewardButtonTapped() {
    Record("MysteryBoxPopupRewardButtonTapped");
    const MysteryBoxPanel* panel = Get<MysteryBoxPanel>();
    if (!panel || !panel->OfferShown()) return;
    AdManager::RequestRewarded([self = Ref<MenuManager>(this), showing = panel->showing()] {
        MenuManager* menu = self.get();
        const MysteryBoxPanel* box = menu ? menu->Get<MysteryBoxPanel>() : nullptr;
        if (!box || box->showing() != showing || !box->OfferShown()) return;
        if (const std::optional<Wheel> wheel = box->mysteryBoxPopupWheelToUnlock()) {
            if (UnlockManager* economy = menu->unlockManager.get()) {
                economy->UnlockWheel(*wheel);
                economy->SelectWheel(*wheel);
            }
        }
        if (IMenuManager* d = menu->menuDelegate.get()) d->MenuManagerMysteryBoxDone(*menu);
        SendAttribution("mystery_box_reward");
    });
}

}  // namespace rollover

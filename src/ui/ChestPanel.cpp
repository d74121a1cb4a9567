/*
 * Keeps the rules of a chest round. Open deals new contents and raises the round number, OpenChest
 * spends one opening and pays through the economy, and GrantRewardedOpenings adds the video's
 * share. The value of round() taken when a video starts can be passed to OffersReward before
 * granting, which rejects a panel that was hidden or opened anew meanwhile.
 */
#include "ui/ChestPanel.h"

#include <vector>

#include "economy/UnlockManager.h"
#include "platform/loop/EngineShortcuts.h"
#include "ui/IChestItem.h"

namespace rollover {

void ChestPanel::SetChestDelegate(IChestItem& delegate) {
    for (const Part<ChestItem>& part : chestItems) {
        if (ChestItem* chest = part.get()) chest->chestDelegate = &delegate;
    }
}

void ChestPanel::Open(Wheel legendWheel, int keyCount) {
    ++round_;
    leftRewardedKeys_ = 0;
    for (const Part<ChestItem>& part : chestItems) {
        ChestItem* chest = part.get();
        if (!chest) continue;
        // Closed first, since each setter redraws: the new item and wheel would otherwise show for
        // a chest left open by the last round.
        chest->UpdateState(ChestItem::State::Closed);
        chest->UpdateItem(ChestItem::GetRandomItem());
        chest->UpdateWheel(legendWheel);
    }
    ChestItem::ShowWheelSprite(bestRewardImage.get(), legendWheel);
    Show(continueImageButton.get(), false);
    // With no key to spend the panel would have no way out until a video pays.
    Show(continueButton.get(), keyCount <= 0);
    Show(rewardButton.get(), true);
    Display(true);
}

void ChestPanel::UpdateKeyImages(int keyCount) {
    for (int i = 0; i < kKeyImageCount; ++i) Show(keyImages[i].get(), i < keyCount);
}

bool ChestPanel::OpenChest(ChestItem& chest, ChestItem::Item item, UnlockManager& economy) {
    if (chest.GetState() == ChestItem::State::Opened) return false;
    if (economy.GetCurrentKeyCount() <= 0 && leftRewardedKeys_ <= 0) return false;
    if (economy.GetCurrentKeyCount() >= 1) {
        economy.DecreaseKeys();
    } else {
        --leftRewardedKeys_;
    }
    // The count is read again after spending, so the last key already switches the buttons.
    // Openings paid by the video pass here too and keep the same choice.
    if (economy.GetCurrentKeyCount() == 0) {
        const bool offerOpen = Shown(rewardButton.get());
        Show(continueImageButton.get(), !offerOpen);
        Show(continueButton.get(), offerOpen);
    }
    chest.UpdateState(ChestItem::State::Opened);
    if (item == ChestItem::Item::Best) {
        economy.UnlockWheel(chest.GetWheel());
        economy.SelectWheel(chest.GetWheel());
    } else {
        economy.IncreaseCoins(ChestItem::Coins(item));
    }
    return true;
}

bool ChestPanel::OffersReward(uint32_t round) const {
    // Shown reads only the button's own flag, which can stay set while the panel above it is
    // hidden, so the hierarchy is checked as well.
    return round == round_ && object().activeInHierarchy() && Shown(rewardButton.get());
}

void ChestPanel::GrantRewardedOpenings() {
    // Assigned, not added. Granted with three keys unspent, 3 + 6 openings cover all nine chests.
    leftRewardedKeys_ = kRewardedOpenings;
    std::vector<ChestItem*> closed;
    for (const Part<ChestItem>& part : chestItems) {
        if (ChestItem* chest = part.get(); chest && chest->GetState() == ChestItem::State::Closed)
            closed.push_back(chest);
    }
    if (!closed.empty()) {
        closed[static_cast<size_t>(Random::Range(0, static_cast<int>(closed.size())))]->UpdateItem(
            ChestItem::Item::Best);
    }
    Show(rewardButton.get(), false);
    // If neither button shows yet, stored keys remain, and OpenChest brings up the prominent one
    // after the last key.
    if (Shown(continueButton.get())) {
        Show(continueButton.get(), false);
        Show(continueImageButton.get(), true);
    }
}

}  // namespace rollover

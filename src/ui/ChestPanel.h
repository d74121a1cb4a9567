#pragma once
// The chest panel, opened after a normal level with three keys: a grid of closed chests, each key
// opening one; a video offer of six more openings that also hides the legend wheel in one of the
// chests still closed; and a continue button in two forms, the plain one beside a reward offer
// still open, the prominent one once the offer has been taken.
//
// Stored keys are spent first, then the openings of the video. The panel holds the rules; the menu
// manager calls them and forwards the continue buttons.

#include <cstdint>

#include "economy/Wheel.h"
#include "platform/ui/Button.h"
#include "ui/ChestItem.h"
#include "ui/MenuPanel.h"

namespace rollover {

class IChestItem;
class UnlockManager;

class ChestPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "ChestPanel";
    static constexpr int kChestCount = 9;
    static constexpr int kKeyImageCount = 3;
    // Openings the video gives.
    static constexpr int kRewardedOpenings = 6;

    // Makes `delegate` the receiver of every chest's taps.
    void SetChestDelegate(IChestItem& delegate);

    // Closes every chest with a random coin content and `legendWheel` as the wheel the best chest would
    // give, shows the wheel, offers the video, hides both continue buttons (shows the plain one when
    // `keyCount` leaves no opening) and shows the panel. Each call starts a new round; the key images
    // are the caller's to update.
    void Open(Wheel legendWheel, int keyCount);
    // Key image i shows when i < keyCount.
    void UpdateKeyImages(int keyCount);

    // A tap on `chest` holding `item`: spends an opening (a stored key first), switches the continue
    // buttons when the stored keys are gone, opens the chest and pays it. False, with nothing changed,
    // when no opening is left or the chest is open already.
    bool OpenChest(ChestItem& chest, ChestItem::Item item, UnlockManager& economy);
    // Whether the video would still pay now: the panel is shown, in the round `round`, with its offer.
    [[nodiscard]] bool OffersReward(uint32_t round) const;
    // The video was watched: six openings, the best chest among the closed ones, the offer gone and
    // the continue button in its prominent form.
    void GrantRewardedOpenings();

    [[nodiscard]] int leftRewardedKeys() const { return leftRewardedKeys_; }
    [[nodiscard]] uint32_t round() const { return round_; }
    [[nodiscard]] ChestItem* chest(int index) const { return chestItems[index].get(); }

private:
    [[nodiscard]] static bool Shown(const Component* part) { return part && part->object().activeSelf(); }

    Part<ChestItem> chestItems[kChestCount]{
        {*this, "Grid/Chest1"}, {*this, "Grid/Chest2"}, {*this, "Grid/Chest3"},
        {*this, "Grid/Chest4"}, {*this, "Grid/Chest5"}, {*this, "Grid/Chest6"},
        {*this, "Grid/Chest7"}, {*this, "Grid/Chest8"}, {*this, "Grid/Chest9"}};
    Part<Button> continueImageButton{*this, "ContinueImageButton"};
    Part<Button> continueButton{*this, "ContinueButton"};
    Part<Button> rewardButton{*this, "RewardButton"};
    Part<Image> bestRewardImage{*this, "BestReward/Wheel"};
    Part<Image> keyImages[kKeyImageCount]{
        {*this, "Keys/Slot1/Key"}, {*this, "Keys/Slot2/Key"}, {*this, "Keys/Slot3/Key"}};

    int leftRewardedKeys_ = 0;
    uint32_t round_ = 0;
};

}  // namespace rollover

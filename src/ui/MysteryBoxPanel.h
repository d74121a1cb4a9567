#pragma once
// The mystery box: a scene of its own that replaces the game's view while it shows. A camera films
// a 3D gift box on a layer of its own, and a canvas of its own carries the caption, the tap-to-open
// button, the coin gift and the epic-wheel offer that may follow. The component sits on the root of
// that scene (the "MysteryBox" object of the game scene), which stays active; showing the box shows
// its canvas and camera.
//
// Opening replays the box's opening clip, puts the revealed gift (a gift-box template) on the box's
// layer where its template stands, spins it and takes it away after three seconds; then the panel
// asks its `onWaited` whether an offer follows. The panel writes nothing to the economy: the menu
// manager pays the coin gift and unlocks wheels.

#include <functional>
#include <memory>
#include <optional>
#include <set>
#include <string>

#include "economy/Item.h"
#include "economy/Wheel.h"
#include "platform/anim/Animator.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/content/Template.h"
#include "platform/loop/Sequence.h"
#include "platform/render/Camera.h"
#include "platform/ui/Canvas.h"
#include "ui/MenuPanel.h"

namespace rollover {

class MenuManager;

class MysteryBoxPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "MysteryBoxPanel";
    // Seconds the opened box shows its gift before the offer (or the end).
    static constexpr double kRevealSeconds = 3.0;
    // One turn of the gift takes this long; it is gone long before the first ends.
    static constexpr double kSpinSeconds = 20.0;
    static constexpr float kReducedSpinShare = 1.0f / 3.0f;
    // The animator parameter that switches the box from its idle wobble to its opening clip.
    static constexpr const char* kOpenParameter = "Open";

    // The manager the box's buttons forward to; the menu manager sets itself here when it wakes.
    Ref<MenuManager> menuManager;
    void TapToOpenButtonTapped();
    void PopupRewardButtonTapped();
    void PopupLoseButtonTapped();
    static void RegisterOperations(TypeBuilder<MysteryBoxPanel>& type);

    // Gets the box ready for `item`: closed, captioned with the item's name and picture (or the coin
    // gift), the offer hidden; then shows the box's canvas and camera. `gift` is the template the
    // opening reveals (none: nothing appears, the rest runs the same).
    void Open(Item item, std::shared_ptr<const Template> gift);
    // Hides the canvas and camera and forgets the gift; a reveal still running ends here. The box
    // and the offer keep their visibility.
    void Close();
    [[nodiscard]] bool IsOpen() const;

    // Opens the box (once per Open; false when it is not showing or already opened): the caption
    // goes, the opening clip restarts with its sound and the gift appears and spins. `onWaited` runs
    // after kRevealSeconds unless the panel closed or opened again meanwhile.
    bool Reveal(std::function<void()> onWaited);
    // Shows the coin gift's amount.
    void ShowCoinGift(int coins);
    // Shows the offer of `wheel` for a video and hides the box.
    void ShowOffer(Wheel wheel);
    [[nodiscard]] bool OfferShown() const;
    // The wheel of the last offer.
    [[nodiscard]] std::optional<Wheel> mysteryBoxPopupWheelToUnlock() const { return offeredWheel_; }

    // The item being revealed (Coin for the coin gift) and the template it comes from, while open.
    [[nodiscard]] std::optional<Item> unlockedItem() const { return unlockedItem_; }
    [[nodiscard]] const std::shared_ptr<const Template>& unlockedItemPrefab() const {
        return unlockedItemPrefab_;
    }
    // The revealed gift while it spins.
    [[nodiscard]] Object* gift() const { return gift_.get(); }
    // Counts every Open, so an answer that arrives later can tell whether the box it was for still
    // shows.
    [[nodiscard]] unsigned showing() const { return showing_; }
    // Logs a warning about the box the first time it is given.
    void WarnOnce(const std::string& what);

private:
    Sequence WaitBoxAnimation(std::function<void()> onWaited);
    // Puts the sprite into `image`, or hides the image with one warning per missing sprite.
    void ShowSprite(Image* image, const std::string& sprite);

    Part<AudioSource> openAnimationSound{*this, ""};
    Part<Camera> mysteryBoxCamera{*this, "MysteryBoxCamera"};
    Part<Object> mysteryBox{*this, "Box"};
    Part<Animator> boxAnimator{*this, "Box"};
    Part<Canvas> mysteryBoxCanvas{*this, "MysteryBoxCanvas"};
    Part<Text> mysteryBoxGiftText{*this, "MysteryBoxCanvas/MysteryBoxPanel/GiftText"};
    Part<Image> mysteryBoxGiftImage{*this, "MysteryBoxCanvas/MysteryBoxPanel/GiftImage"};
    Part<Object> tapToOpenButton{*this, "MysteryBoxCanvas/MysteryBoxPanel/TapToOpenButton"};
    Part<Object> mysteryBoxCoinPanel{*this, "MysteryBoxCanvas/MysteryBoxPanel/CoinPanel"};
    Part<Text> mysteryBoxCoinText{*this, "MysteryBoxCanvas/MysteryBoxPanel/CoinPanel/Count"};
    Part<Object> mysteryBoxPopupPanel{*this, "MysteryBoxCanvas/MysteryBoxPanel/PopupPanel"};
    Part<Image> mysteryBoxPopupWheelImage{*this, "MysteryBoxCanvas/MysteryBoxPanel/PopupPanel/WheelImage"};

    std::optional<Item> unlockedItem_;
    std::shared_ptr<const Template> unlockedItemPrefab_;
    // The field of view for a wide window, as a share of the content's portrait one.
    static constexpr float kLandscapeZoom = 0.7f;

    std::optional<Wheel> offeredWheel_;
    std::optional<float> portraitFieldOfView_;
    Ref<Object> gift_;
    bool revealed_ = false;
    unsigned showing_ = 0;
    std::set<std::string, std::less<>> warned_;
};

}  // namespace rollover

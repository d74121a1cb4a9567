/*
 * Runs the mystery box from closed box to revealed gift, coin amount or wheel offer. Open resets
 * everything and shows the scene, Reveal plays the opening once and starts a timed wait, and the
 * caller's callback then decides what follows, through ShowCoinGift or ShowOffer. Open and Close
 * both raise a shared counter, which lets a wait notice that its showing has ended. Button taps
 * are passed to the menu manager, which calls back into this panel.
 */
#include "ui/MysteryBoxPanel.h"

#include <numbers>
#include <string>
#include <utility>

#include "platform/content/Instantiate.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/scene/Transform.h"
#include "platform/services/ReducedMotion.h"
#include "platform/tween/TweenService.h"
#include "ui/MenuManager.h"
#include "ui/UiSprites.h"

namespace rollover {
namespace {

// Walks the whole tree, because a gift's meshes may sit on child objects that need the layer as
// well.
void SetLayerBelow(Object& root, int layer) {
    root.SetLayer(layer);
    for (Transform* child : root.transform().children()) SetLayerBelow(child->object(), layer);
}

}  // namespace

// Like the other two button handlers, this does nothing while no manager is set.
void MysteryBoxPanel::TapToOpenButtonTapped() {
    if (MenuManager* menu = menuManager.get()) menu->MysteryBoxTapToOpenButtonTapped();
}
void MysteryBoxPanel::PopupRewardButtonTapped() {
    if (MenuManager* menu = menuManager.get()) menu->MysteryBoxPopupRewardButtonTapped();
}
void MysteryBoxPanel::PopupLoseButtonTapped() {
    if (MenuManager* menu = menuManager.get()) menu->MysteryBoxPopupLoseButtonTapped();
}

void MysteryBoxPanel::RegisterOperations(TypeBuilder<MysteryBoxPanel>& type) {
    type.Operation("TapToOpenButtonTapped", &MysteryBoxPanel::TapToOpenButtonTapped)
        .Operation("PopupRewardButtonTapped", &MysteryBoxPanel::PopupRewardButtonTapped)
        .Operation("PopupLoseButtonTapped", &MysteryBoxPanel::PopupLoseButtonTapped);
}

// Can be called before the panel has woken, hence the Bind. A wait and a gift left from an earlier
// showing are ended first, so they cannot reach into this one. The wheel of the last offer is
// kept.
void MysteryBoxPanel::Open(Item item, std::shared_ptr<const Template> gift) {
    Bind();
    ++showing_;
    StopAllSequences();
    if (Object* left = gift_.get()) Object::Destroy(left);
    gift_ = nullptr;
    revealed_ = false;
    unlockedItem_ = item;
    unlockedItemPrefab_ = std::move(gift);

    Show(mysteryBoxPopupPanel.get(), false);
    Show(tapToOpenButton.get(), true);
    Show(mysteryBoxGiftImage.get(), true);
    Show(mysteryBoxGiftText.get(), true);
    Show(mysteryBoxCoinPanel.get(), false);
    // A value that names no object has no name to show.
    std::string caption = LocalizedText(item == Item::Coin ? "ID_COIN_GIFT" : "ID_NEW_ITEM");
    // With the English texts, Item::Apple gives "New item: Apple" and the sprite "ItemApple";
    // Item::Coin gives "A coin gift!" and the sprite "Coin".
    if (item != Item::Coin && !ItemName(item).empty()) caption += " " + LocalizedText(ItemNameKey(item));
    SetText(mysteryBoxGiftText.get(), std::move(caption));
    ShowSprite(mysteryBoxGiftImage.get(), item == Item::Coin ? "Coin" : "Item" + std::string(ItemName(item)));
    // The box waits closed, wobbling, also when the last offer hid it.
    if (Animator* animator = boxAnimator.get()) animator->SetBool(kOpenParameter, false);
    Show(mysteryBox.get(), true);

    Show(mysteryBoxCanvas.get(), true);
    if (Camera* camera = mysteryBoxCamera.get()) {
        // The content frames the box for a portrait phone; a wide window comes closer, so the box
        // keeps about the same share of the screen's height.
        if (!portraitFieldOfView_) portraitFieldOfView_ = camera->fieldOfView;
        camera->fieldOfView = *portraitFieldOfView_ * (camera->aspect() > 1 ? kLandscapeZoom : 1.0f);
        Show(camera, true);
    }
}

// Raises the counter too, so a number taken from showing() before closing no longer matches. The
// revealed flag stays, but Reveal refuses anyway until Open shows the canvas again.
void MysteryBoxPanel::Close() {
    ++showing_;
    StopAllSequences();
    unlockedItem_.reset();
    unlockedItemPrefab_.reset();
    if (Object* left = gift_.get()) Object::Destroy(left);
    gift_ = nullptr;
    Show(mysteryBoxCanvas.get(), false);
    Show(mysteryBoxCamera.get(), false);
}

bool MysteryBoxPanel::IsOpen() const {
    const Canvas* canvas = mysteryBoxCanvas.get();
    return canvas && canvas->object().activeInHierarchy();
}

// On a false return the callback is dropped and never runs, so a second tap cannot start a second
// wait.
bool MysteryBoxPanel::Reveal(std::function<void()> onWaited) {
    if (revealed_ || !IsOpen()) return false;
    revealed_ = true;
    Show(tapToOpenButton.get(), false);
    Show(mysteryBoxGiftImage.get(), false);
    Show(mysteryBoxGiftText.get(), false);

    // Reactivating the box restarts its clip, now the opening one.
    Object* box = mysteryBox.get();
    // Set before the box is switched off and on, so the restart picks the opening clip. The sound
    // sits on the panel's root object, so hiding the box does not cut it off.
    if (Animator* animator = boxAnimator.get()) animator->SetBool(kOpenParameter, true);
    Show(box, false);
    if (AudioSource* sound = openAnimationSound.get()) sound->Play();
    Show(box, true);

    if (const Template* prefab = unlockedItemPrefab_.get()) {
        if (Object* shown = Instantiate(*prefab)) {
            // Only the box's camera films that layer.
            if (box) SetLayerBelow(*shown, box->layer());
            // The gift's lifetime equals the wait in WaitBoxAnimation, so it leaves as the
            // callback becomes due.
            Object::Destroy(shown, kRevealSeconds);
            gift_ = shown;
            constexpr float kTurns = -2 * std::numbers::pi_v<float>;
            // With reduced motion the gift turns at a third of the speed.
            const float share = ReducedMotion::On() ? kReducedSpinShare : 1.0f;
            // The full amount is about -2262 degrees in 20 seconds, or 113 a second, so the gift
            // turns about 339 degrees in its 3 seconds. Linear easing keeps that pace even.
            object()
                .engine()
                .tweens()
                .RotateAround(*shown, {0, 1, 0}, kTurns * 360.0f * share, kSpinSeconds)
                .SetEase(Ease::Linear)
                .SetLoop();
        }
    }
    StartSequence(WaitBoxAnimation(std::move(onWaited)));
    return true;
}

// The callback is taken by value because it must live in the coroutine across the wait. The
// counter is copied before waiting and compared after; a difference means the panel was closed or
// reopened.
Sequence MysteryBoxPanel::WaitBoxAnimation(std::function<void()> onWaited) {
    const unsigned showing = showing_;
    co_await Wait(kRevealSeconds);
    if (showing == showing_ && onWaited) onWaited();
}

void MysteryBoxPanel::ShowCoinGift(int coins) {
    Show(mysteryBoxCoinPanel.get(), true);
    SetText(mysteryBoxCoinText.get(), std::to_string(coins));
}

// The popup appears even when the wheel has no sprite; only its picture is then hidden.
void MysteryBoxPanel::ShowOffer(Wheel wheel) {
    offeredWheel_ = wheel;
    ShowSprite(mysteryBoxPopupWheelImage.get(), WheelSprite(wheel));
    Show(mysteryBoxPopupPanel.get(), true);
    Show(mysteryBox.get(), false);
}

bool MysteryBoxPanel::OfferShown() const {
    const Object* popup = mysteryBoxPopupPanel.get();
    return IsOpen() && popup && popup->activeInHierarchy();
}

// Without an image there is no lookup and so no warning. A missing sprite also clears the old
// name, so no earlier picture can reappear.
void MysteryBoxPanel::ShowSprite(Image* image, const std::string& sprite) {
    if (!image) return;
    const bool found = HasSpriteOrWarnOnce(
        object().engine(), sprite, "MysteryBoxPanel: no sprite '" + sprite + "'; its picture stays hidden");
    image->sprite = found ? sprite : "";
    Show(image, found);
}

// The full text is the key, kept per panel: the same message logs once, a different one logs
// again.
void MysteryBoxPanel::WarnOnce(const std::string& what) {
    if (warned_.insert(what).second) Log::Warning("MysteryBoxPanel: " + what);
}

}  // namespace rollover

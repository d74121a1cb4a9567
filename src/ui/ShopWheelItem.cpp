/*
 * Draws one wheel's cell from its state. UpdateState does the work: it loads the picture on first
 * use, then sets the button, its background, the picture and the question mark together. Start
 * runs it again with the stored state, so a state set before Start is kept. Taps go the other way,
 * from the button to itemDelegate.
 */
#include "ui/ShopWheelItem.h"

#include "platform/loop/Engine.h"
#include "ui/UiSprites.h"

namespace rollover {

void ShopWheelItem::LoadPicture() {
    if (pictureLoaded_) return;
    // Set before the lookup, so a missing sprite is not looked up again. The wheel must therefore
    // be set before the first call; changing it later does not change the picture.
    pictureLoaded_ = true;
    const std::string sprite = WheelSprite(wheel);
    pictureMissing_ = !HasSpriteOrWarnOnce(object().engine(), sprite,
                                           "Shop: no sprite " + sprite + " for the wheel's picture");
    if (Image* picture = wheelImage.get(); picture && !pictureMissing_) picture->sprite = sprite;
}

void ShopWheelItem::OnButtonTapped() {
    if (IShopWheelItem* d = itemDelegate.get()) d->ShopWheelItemDidTap(*this, wheel);
}

void ShopWheelItem::UpdateState(State newState) {
    // Must come first, since the picture's visibility below depends on pictureMissing_.
    LoadPicture();
    state_ = newState;
    const bool locked = state_ == State::locked;
    const bool selected = state_ == State::selected;
    if (Button* b = button.get()) {
        b->interactable = !locked;
        if (Image* background = b->GetComponent<Image>()) {
            background->sprite = selected ? selectedSprite : deselectedSprite;
            background->color = selected ? selectedColor : deselectedColor;
        }
    }
    // An unlocked wheel without a sprite shows neither picture nor question mark.
    if (Image* picture = wheelImage.get()) picture->object().SetActive(!locked && !pictureMissing_);
    if (Image* mark = questionMarkImage.get()) mark->object().SetActive(locked);
}

void RegisterShopWheelItem(ComponentRegistry& registry) {
    registry.Add<ShopWheelItem>("ShopWheelItem")
        .Field("wheel", &ShopWheelItem::wheel)
        .Field("deselectedSprite", &ShopWheelItem::deselectedSprite)
        .Field("selectedSprite", &ShopWheelItem::selectedSprite)
        .Field("deselectedColor", &ShopWheelItem::deselectedColor)
        .Field("selectedColor", &ShopWheelItem::selectedColor)
        .Field("button", &ShopWheelItem::button)
        .Field("wheelImage", &ShopWheelItem::wheelImage)
        .Field("questionMarkImage", &ShopWheelItem::questionMarkImage)
        .Operation("OnButtonTapped", &ShopWheelItem::OnButtonTapped);
}

}  // namespace rollover

#include "ui/ShopWheelItem.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Sprites.h"

namespace rollover {

void ShopWheelItem::LoadPicture() {
    if (pictureLoaded_) return;
    pictureLoaded_ = true;
    const std::string sprite = "Wheel" + std::string(WheelName(wheel));
    pictureMissing_ = SpriteAtlas::Of(object().engine()).Find(sprite) == nullptr;
    if (pictureMissing_) {
        Log::Warning("Shop: no sprite " + sprite + " for the wheel's picture");
    } else if (Image* picture = wheelImage.get()) {
        picture->sprite = sprite;
    }
}

void ShopWheelItem::OnButtonTapped() {
    if (IShopWheelItem* d = itemDelegate.get()) d->ShopWheelItemDidTap(*this, wheel);
}

void ShopWheelItem::UpdateState(State newState) {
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

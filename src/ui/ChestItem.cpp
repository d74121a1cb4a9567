/*
 * Draws a chest from three stored values: its state, its item and its wheel. Each setter stores
 * one value and redraws the whole chest, so the setters may be called in any order. Redraw binds
 * the child pictures first, which lets a setter run before Awake. A tap changes nothing here: it
 * hands the item to the delegate, and the chest looks open only once UpdateState is called.
 */
#include "ui/ChestItem.h"

#include <functional>
#include <string_view>
#include <type_traits>
#include <utility>

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/scene/Transform.h"
#include "ui/IChestItem.h"
#include "ui/UiSprites.h"

namespace rollover {

namespace {

template <class T>
Ref<T> FindBelow(Transform& root, std::string_view path) {
    Transform* at = root.Find(path);
    if (!at) {
        Log::Error("ChestItem on '" + root.object().name() + "' has no part at '" + std::string(path) + "'");
        return nullptr;
    }
    // An Object owns the transform and is not a component on it, so it is returned directly; the
    // compile-time branch keeps GetComponent from being instantiated for it.
    if constexpr (std::is_same_v<T, Object>) {
        return &at->object();
    } else {
        return at->object().GetComponent<T>();
    }
}

void Show(const Ref<Image>& image, bool shown) {
    if (Image* i = image.get()) i->object().SetActive(shown);
}

}  // namespace

void ChestItem::Awake() {
    Bind();
}

void ChestItem::Bind() {
    if (bound_) return;
    // Set before the lookups, so a missing part is logged once per chest and not again on every
    // redraw.
    bound_ = true;
    button_ = GetComponent<Button>();
    backgroundImage_ = GetComponent<Image>();
    chestImage_ = FindBelow<Image>(transform(), "Chest");
    wheelImage_ = FindBelow<Image>(transform(), "Wheel");
    diamondPanel_ = FindBelow<Object>(transform(), "Amount");
    diamondText_ = FindBelow<Text>(transform(), "Amount/Count");
}

void ChestItem::UpdateState(State state) {
    state_ = state;
    Redraw();
}

void ChestItem::UpdateItem(Item item) {
    item_ = item;
    Redraw();
}

void ChestItem::UpdateWheel(Wheel wheel) {
    wheel_ = wheel;
    Redraw();
}

ChestItem::Item ChestItem::GetRandomItem() {
    // The upper bound is exclusive: the range from 0 to 3 yields 0, 1 or 2. Best must therefore
    // stay last and the coin items consecutive, or the draw would change.
    return static_cast<Item>(Random::Range(static_cast<int>(Item::Coins50), static_cast<int>(Item::Best)));
}

int ChestItem::Coins(Item item) {
    switch (item) {
        case Item::Coins50:
            return 50;
        case Item::Coins75:
            return 75;
        case Item::Coins100:
            return 100;
        case Item::Best:
            break;
    }
    return 0;
}

void ChestItem::OnButtonTapped() {
    if (IChestItem* d = chestDelegate.get()) d->ChestItemDidTap(*this, item_);
}

void ChestItem::Redraw() {
    Bind();
    const bool opened = state_ == State::Opened;
    if (Button* b = button_.get()) b->interactable = !opened;
    if (Image* background = backgroundImage_.get()) background->sprite = opened ? openedSprite : closedSprite;
    Show(chestImage_, !opened);
    const bool best = item_ == Item::Best;
    // The sprite is looked up only when the wheel is about to show, so a closed chest or a coin
    // chest gives no warning about a missing wheel sprite. It is set before the image appears.
    if (opened && best) ShowWheelSprite(wheelImage_.get(), wheel_);
    Show(wheelImage_, opened && best);
    if (Object* amount = diamondPanel_.get()) amount->SetActive(opened && !best);
    if (Text* label = diamondText_.get(); label && opened && !best) {
        label->text = "+" + std::to_string(2 * Coins(item_));
    }
}

void ChestItem::ShowWheelSprite(Image* image, Wheel wheel) {
    if (!image) return;
    std::string name = WheelSprite(wheel);
    const bool found =
        HasSpriteOrWarnOnce(image->object().engine(), name, "No sprite '" + name + "' for the wheel picture");
    image->sprite = found ? std::move(name) : std::string(kWheelStandInSprite);
}

// The state, content and wheel are set by the panel at run time; only the sprites are content.
void RegisterChestItem(ComponentRegistry& registry) {
    registry.Add<ChestItem>("ChestItem")
        .Field("openedSprite", &ChestItem::openedSprite)
        .Field("closedSprite", &ChestItem::closedSprite)
        .Operation("OnButtonTapped", &ChestItem::OnButtonTapped);
}

}  // namespace rollover

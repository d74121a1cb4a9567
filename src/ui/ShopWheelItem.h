#pragma once
// One wheel's cell of the shop: its button, whose image is the cell's background, the wheel's
// picture (the sprite "Wheel<Name>") and a question mark that stands in for it while the wheel is
// locked. A locked cell's button does not react; a tap on the others goes to itemDelegate.

#include <cstdint>
#include <string>

#include "economy/Wheel.h"
#include "platform/content/Registry.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "ui/IShopWheelItem.h"

namespace rollover {

class ShopWheelItem final : public Component {
public:
    enum class State : int32_t { locked = 0, unlocked = 1, selected = 2 };

    Wheel wheel = Wheel::RareA;
    std::string deselectedSprite = "RoundedRect";
    std::string selectedSprite = "RoundedRect";
    // Multiply the background sprites (content may tint one sprite instead of drawing two).
    Color deselectedColor = Color::white;
    Color selectedColor = Color::white;
    Ref<Button> button;
    Ref<Image> wheelImage;
    Ref<Image> questionMarkImage;
    Ref<IShopWheelItem> itemDelegate;

    [[nodiscard]] State state() const { return state_; }

    void Start() override { UpdateState(state_); }
    // Puts the wheel's sprite on the picture. A sprite the atlas lacks leaves the picture hidden,
    // with one warning.
    void LoadPicture();
    // Bound to the cell's button.
    void OnButtonTapped();
    void UpdateState(State newState);

private:
    State state_ = State::locked;
    bool pictureLoaded_ = false;
    bool pictureMissing_ = false;
};

void RegisterShopWheelItem(ComponentRegistry& registry);

}  // namespace rollover

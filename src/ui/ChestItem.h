#pragma once
// One chest of the chest panel's grid: closed, or opened to show the coins it paid or the legend
// wheel it gave. A tap on a closed chest goes to its delegate (the menu manager), which decides
// whether an opening is left and pays; the chest only shows what it is told.
//
// Its pictures are children of the chest's object: "Chest" (the closed chest), "Wheel" (the wheel of
// an opened Best chest) and "Amount" with "Amount/Count" (the coins of an opened coin chest). The
// object itself carries the background image and the button.

#include <cstdint>
#include <string>

#include "economy/Wheel.h"
#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Button.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"

namespace rollover {

class IChestItem;

class ChestItem final : public Component {
public:
    enum class State : int32_t { Closed = 0, Opened = 1 };
    enum class Item : int32_t { Coins50 = 0, Coins75 = 1, Coins100 = 2, Best = 3 };

    // Background sprites of the two states (content).
    std::string openedSprite;
    std::string closedSprite;
    // Receives the taps; the menu manager sets itself here when it wakes.
    Ref<IChestItem> chestDelegate;

    void Awake() override;

    // Each sets its value and redraws the chest.
    void UpdateState(State state);
    void UpdateItem(Item item);
    void UpdateWheel(Wheel wheel);
    [[nodiscard]] State GetState() const { return state_; }
    [[nodiscard]] Item GetItem() const { return item_; }
    [[nodiscard]] Wheel GetWheel() const { return wheel_; }

    // Coins50, Coins75 or Coins100 with equal chance; never Best.
    [[nodiscard]] static Item GetRandomItem();
    // Coins a coin chest pays (0 for Best). Its label shows twice as many.
    [[nodiscard]] static int Coins(Item item);

    // The chest's button: tells the delegate, when there is one.
    void OnButtonTapped();

    // Drawn for a wheel whose sprite the atlas lacks.
    static constexpr const char* kWheelStandInSprite = "Star";
    // Puts the sprite of `wheel` ("Wheel" + its name) into `image`. When the atlas lacks it the image
    // shows the stand-in, with one warning per missing name.
    static void ShowWheelSprite(Image* image, Wheel wheel);

private:
    // Finds the pictures below the chest; later calls do nothing.
    void Bind();
    void Redraw();

    State state_ = State::Closed;
    Item item_ = Item::Coins50;
    Wheel wheel_ = Wheel::LegendA;
    bool bound_ = false;
    Ref<Button> button_;
    Ref<Image> backgroundImage_;
    Ref<Image> chestImage_;
    Ref<Image> wheelImage_;
    Ref<Object> diamondPanel_;
    Ref<Text> diamondText_;
};

void RegisterChestItem(ComponentRegistry& registry);

}  // namespace rollover

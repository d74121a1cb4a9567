#pragma once
// The mystery box: the gift it held, with a continue button; a plain card for now.

#include "economy/Item.h"
#include "ui/MenuPanel.h"

namespace rollover {

class MysteryBoxPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "MysteryBoxPanel";

    // Writes what the box held: coins, or a new item by name.
    void ShowGift(Item item);

private:
    Part<Text> giftText{*this, "Caption"};
};

}  // namespace rollover

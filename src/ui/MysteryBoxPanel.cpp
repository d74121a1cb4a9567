#include "ui/MysteryBoxPanel.h"

#include <string>

namespace rollover {

void MysteryBoxPanel::ShowGift(Item item) {
    SetText(giftText.get(),
            item == Item::Coin ? std::string("A coin gift!") : "New item: " + std::string(ItemName(item)));
}

}  // namespace rollover

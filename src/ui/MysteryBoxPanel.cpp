#include "ui/MysteryBoxPanel.h"

#include <string>

namespace rollover {

void MysteryBoxPanel::ShowGift(Item item) {
    SetText(giftText.get(), item == Item::Coin
                                ? LocalizedText("ID_COIN_GIFT")
                                : LocalizedText("ID_NEW_ITEM") + " " + std::string(ItemName(item)));
}

}  // namespace rollover

/*
 * Writes the next level and the coin balance; an absent balance leaves the earlier count and badge
 * as they were.
 */
#include "ui/MapPanel.h"

#include <string>

#include "economy/Const.h"

namespace rollover {

void MapPanel::ShowNext(int levelIndex, std::optional<int> coins) {
    SetLevelLabel(levelText.get(), levelIndex);
    if (coins) ShowCoins(*coins);
}

void MapPanel::ShowCoins(int coins) {
    SetText(coinText.get(), std::to_string(coins));
    Show(storeBadgeContainer.get(), coins >= Const::WheelPrice);
}

}  // namespace rollover

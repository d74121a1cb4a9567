#pragma once
// The map between levels: the level to play next, the coin balance and the shop's badge.

#include <optional>

#include "ui/MenuPanel.h"

namespace rollover {

class MapPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "MapPanel";

    // Writes the next level's label and, when the balance is known, the balance and the badge
    // (shown once a wheel is affordable).
    void ShowNext(int levelIndex, std::optional<int> coins);
    // Writes the balance and shows the badge once a wheel is affordable.
    void ShowCoins(int coins);

private:
    Part<Text> levelText{*this, "Title"};
    Part<Text> coinText{*this, "Coins/Count"};
    Part<Object> storeBadgeContainer{*this, "ShopButton/Badge"};
};

}  // namespace rollover

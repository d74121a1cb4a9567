#pragma once
// The level map between levels: the map's pages of level dots with the next level marked, the
// next level's label, the coin balance and the shop button with its badge.

#include <optional>

#include "ui/Map.h"
#include "ui/MenuPanel.h"

namespace rollover {

class MapPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "MapPanel";

    // Lays the map out for the level of index levelIndex (the next one to play): the dots before it
    // played, its page shown and its dot marked, its label; then the balance and the badge.
    void ShowLevel(int levelIndex, std::optional<int> coins);
    // Writes the balance; left as it is when unknown.
    void UpdateCoins(std::optional<int> coins);
    // Shows the badge exactly when a wheel is affordable; left as it is when the balance is unknown.
    void UpdateStoreBadge(std::optional<int> coins);

private:
    Part<Map> map{*this, ""};
    Part<Text> levelText{*this, "Title"};
    Part<Text> coinText{*this, "Coins/Count"};
    Part<Object> storeBadgeContainer{*this, "ShopButton/Badge"};
};

}  // namespace rollover

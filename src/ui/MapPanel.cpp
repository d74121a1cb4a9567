#include "ui/MapPanel.h"

#include <string>
#include <vector>

#include "economy/Const.h"
#include "platform/scene/Transform.h"
#include "ui/MapLevelItem.h"

namespace rollover {

namespace {

// The pin over the dot of the level to play next: each dot carries one, shown only on that dot.
constexpr const char* kCurrentMark = "Current";

}  // namespace

void MapPanel::ShowLevel(int levelIndex, std::optional<int> coins) {
    if (Map* m = map.get()) {
        m->DisplayLevel(levelIndex);
        const std::vector<MapLevelItem*> items = m->GetComponentsInChildren<MapLevelItem>(true);
        for (size_t i = 0; i < items.size(); ++i) {
            if (Transform* mark = items[i]->object().transform().Find(kCurrentMark))
                mark->object().SetActive(static_cast<long long>(i) == levelIndex);
        }
    }
    SetLevelLabel(levelText.get(), levelIndex);
    UpdateCoins(coins);
    UpdateStoreBadge(coins);
}

void MapPanel::UpdateCoins(std::optional<int> coins) {
    if (coins) SetText(coinText.get(), std::to_string(*coins));
}

void MapPanel::UpdateStoreBadge(std::optional<int> coins) {
    if (coins) Show(storeBadgeContainer.get(), *coins >= Const::WheelPrice);
}

}  // namespace rollover

/*
 * Turns a level index into the look of the map: dots before it become played, and the page holding
 * it is the one left active.
 */
#include "ui/Map.h"

#include <algorithm>
#include <cstddef>

#include "ui/MapLevelItem.h"

namespace rollover {

int Map::PageOf(int levelIdx) {
    // Level 24 gives page 0 and level 25 page 1; level 80 would give 3 and is clamped to 1.
    return std::clamp(levelIdx / kLevelsPerPage, 0, 1);
}

void Map::DisplayLevel(int levelIdx) {
    const std::vector<MapLevelItem*> items = GetComponentsInChildren<MapLevelItem>(true);
    for (size_t i = 0; i < items.size(); ++i) {
        // Both sides are widened to a signed type, so a negative index marks no dot as played
        // instead of wrapping to a huge unsigned value.
        const bool played = static_cast<long long>(i) < static_cast<long long>(levelIdx);
        items[i]->UpdateState(played ? MapLevelItem::State::Played : MapLevelItem::State::NotPlayed);
    }
    const int page = PageOf(levelIdx);
    for (size_t i = 0; i < pages.size(); ++i) {
        if (Object* p = pages[i].get()) p->SetActive(static_cast<int>(i) == page);
    }
}

void RegisterMap(ComponentRegistry& registry) {
    registry.Add<Map>(Map::kTypeName).Field("pages", &Map::pages);
    RegisterMapLevelItem(registry);
}

}  // namespace rollover

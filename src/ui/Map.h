#pragma once
// The level map: pages of level dots (MapLevelItem below it, page by page), one page shown at a time.

#include <vector>

#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Map final : public Component {
public:
    static constexpr const char* kTypeName = "Map";
    static constexpr int kLevelsPerPage = 25;

    std::vector<Ref<Object>> pages;  // pages 0 and 1 are used

    // Marks every dot before levelIdx played and the rest not played, in hierarchy order, inactive
    // ones included, and shows only the page that holds levelIdx (the last one from level 25 on).
    void DisplayLevel(int levelIdx);

    // levelIdx / 25, clamped to 0..1.
    [[nodiscard]] static int PageOf(int levelIdx);
};

void RegisterMap(ComponentRegistry& registry);

}  // namespace rollover

#include "core/GameTypes.h"

#include "economy/EconomyTypes.h"
#include "player/PanGestureRecognizer.h"

namespace rollover {

void RegisterGameTypes(ComponentRegistry& registry) {
    RegisterEconomyTypes(registry);
    RegisterPanGestureRecognizer(registry);
}

}  // namespace rollover

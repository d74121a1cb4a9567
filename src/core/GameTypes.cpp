#include "core/GameTypes.h"

#include "player/PanGestureRecognizer.h"

namespace rollover {

void RegisterGameTypes(ComponentRegistry& registry) { RegisterPanGestureRecognizer(registry); }

}  // namespace rollover

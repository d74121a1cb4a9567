#pragma once
#include "platform/content/Registry.h"

namespace rollover {

// Registers the wheel, its decorations and the camera components. The pan gesture recognizer is
// registered on its own.
void RegisterPlayerTypes(ComponentRegistry& registry);

}  // namespace rollover

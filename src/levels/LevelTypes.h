#pragma once
#include "platform/content/Registry.h"

namespace rollover {

// Registers the level core, its targets, obstacles and finish trigger, and the environment enum.
void RegisterLevelTypes(ComponentRegistry& registry);

}  // namespace rollover

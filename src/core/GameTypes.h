#pragma once
// Registers the game's component types and enums with the content registry.
#include "platform/content/Registry.h"

namespace rollover {

void RegisterGameTypes(ComponentRegistry& registry);

}  // namespace rollover

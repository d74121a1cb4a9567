#pragma once
#include "platform/content/Registry.h"

namespace rollover {

// Registers the smashable component types.
void RegisterSmashableTypes(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// Registers the economy's component types and enums with the content registry.
#include "platform/content/Registry.h"

namespace rollover {

void RegisterEconomyTypes(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// The physics components in the content registry.
#include "platform/content/Registry.h"

namespace rollover {

void RegisterPhysicsTypes(ComponentRegistry& registry);

}  // namespace rollover

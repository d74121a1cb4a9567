#pragma once
// The service components in the content registry (the camera shaker).
#include "platform/content/Registry.h"

namespace rollover {

void RegisterServiceTypes(ComponentRegistry& registry);

}  // namespace rollover

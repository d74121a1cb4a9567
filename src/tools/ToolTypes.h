#pragma once
// The showcase tools' component types.

#include "platform/content/Registry.h"

namespace rollover {

void RegisterToolTypes(ComponentRegistry& registry);

}  // namespace rollover

// The engine's own component types and enums, registered once per process.
#include "platform/content/Registry.h"

namespace rollover {

void RegisterEngineTypes(ComponentRegistry& /*registry*/) {}

}  // namespace rollover

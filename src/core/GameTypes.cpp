#include "core/GameTypes.h"

namespace rollover {

void RegisterGameTypes(ComponentRegistry& /*registry*/) {}

}  // namespace rollover

#pragma once
// The current engine's preference store. The program opens one on the data directory at start-up;
// where none was set (a test, a tool) an in-memory store is installed on first use.
#include "platform/store/PreferenceStore.h"

namespace rollover {

[[nodiscard]] PreferenceStore& Prefs();

}  // namespace rollover

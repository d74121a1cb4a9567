#pragma once
// Direction of travel along the track: right is towards smaller z, left towards larger z.

#include <cstdint>

namespace rollover {

enum class Direction : int32_t { left = -1, still = 0, right = 1 };

}  // namespace rollover

#pragma once
// Direction of travel along the track: right is towards smaller z, left towards larger z.

#include <cstdint>
#include <string_view>

namespace rollover {

enum class Direction : int32_t { left = -1, still = 0, right = 1 };

[[nodiscard]] constexpr std::string_view DirectionName(Direction d) {
    switch (d) {
        case Direction::left:
            return "left";
        case Direction::still:
            return "still";
        case Direction::right:
            return "right";
    }
    return "still";
}

}  // namespace rollover

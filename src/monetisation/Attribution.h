#pragma once
// The one way the game sends an attribution event: by the name of its token in the deployment
// settings ("second_chance", "mystery_box_reward", ...). A name without a token is a warning and
// sends nothing.

#include <string_view>

namespace rollover {

void SendAttribution(std::string_view eventName);

}  // namespace rollover

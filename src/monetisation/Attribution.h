#pragma once
// The game's attribution events by name ("second_chance", "shop_coin_reward", ...): each name maps
// to its token in the deployment settings, and a name without one is a warning, never a crash.

#include <string_view>

namespace rollover {

void SendAttribution(std::string_view eventName);

}  // namespace rollover

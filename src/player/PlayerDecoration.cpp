/*
 * Ties the playback rate of the decoration's animation to the wheel's speed: the rate is zero from
 * Start on and is then overwritten by each UpdateSpeed call.
 */
#include "player/PlayerDecoration.h"

namespace rollover {

void PlayerDecoration::Start() {
    // Stands still until the wheel first moves.
    if (animator) animator->speed = 0;
}

void PlayerDecoration::UpdateSpeed(float speed) {
    // The sign is kept: with a coefficent of 0.5, a wheel speed of -4 sets the rate to -2, and
    // speed 0 freezes the pose.
    if (animator) animator->speed = coefficent * speed;
}

void RegisterPlayerDecoration(ComponentRegistry& registry) {
    registry.Enum<PlayerDecoration::Type>("PlayerDecoration.Type",
                                          {{"None", PlayerDecoration::Type::None},
                                           {"Stickman", PlayerDecoration::Type::Stickman},
                                           {"Hamster", PlayerDecoration::Type::Hamster},
                                           {"Truck", PlayerDecoration::Type::Truck},
                                           {"Jeep", PlayerDecoration::Type::Jeep},
                                           {"Roller", PlayerDecoration::Type::Roller}});
    registry.Add<PlayerDecoration>("PlayerDecoration")
        .Field("coefficent", &PlayerDecoration::coefficent)
        .Field("animator", &PlayerDecoration::animator);
}

}  // namespace rollover

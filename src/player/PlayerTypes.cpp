/*
 * Enters the Direction names in the registry, then passes that same registry to the register
 * function of each wheel, decoration, camera and click component, so one call makes them all
 * available.
 */
#include "player/PlayerTypes.h"

#include "player/CameraFollow.h"
#include "player/CameraTrigger.h"
#include "player/ClickListener.h"
#include "player/ClickMarker.h"
#include "player/Player.h"
#include "player/PlayerDecoration.h"

namespace rollover {

void RegisterPlayerTypes(ComponentRegistry& registry) {
    registry.Enum<Direction>(
        "Direction", {{"left", Direction::left}, {"still", Direction::still}, {"right", Direction::right}});
    RegisterPlayerDecoration(registry);
    RegisterPlayer(registry);
    RegisterCameraFollow(registry);
    RegisterCameraTrigger(registry);
    RegisterClickListener(registry);
    RegisterClickMarker(registry);
}

}  // namespace rollover

/*
 * Gathers the registration of the level components and the environment enum behind one call, so
 * its caller needs none of the level headers.
 */
#include "levels/LevelTypes.h"

#include "levels/ArenaLevel.h"
#include "levels/ChillLevel.h"
#include "levels/Environment.h"
#include "levels/FinishTrigger.h"
#include "levels/Level.h"
#include "levels/MusicPlayer.h"
#include "levels/Obstacle.h"
#include "levels/RaceLevel.h"
#include "levels/ScaleLevel.h"
#include "levels/Target.h"

namespace rollover {

void RegisterLevelTypes(ComponentRegistry& registry) {
    RegisterEnvironment(registry);
    RegisterLevel(registry);
    // RaceLevel and ScaleLevel register with Level as their base, which is already registered at
    // this point.
    RegisterRaceLevel(registry);
    RegisterArenaLevel(registry);
    RegisterScaleLevel(registry);
    RegisterChillLevel(registry);
    RegisterTarget(registry);
    RegisterObstacle(registry);
    RegisterFinishTrigger(registry);
    RegisterMusicPlayer(registry);
}

}  // namespace rollover

#include "smashables/SmashableTypes.h"

#include "smashables/Smashable.h"
#include "smashables/SoundManager.h"

namespace rollover {

void RegisterSmashableTypes(ComponentRegistry& registry) {
    RegisterSmashable(registry);
    RegisterSoundManager(registry);
}

}  // namespace rollover

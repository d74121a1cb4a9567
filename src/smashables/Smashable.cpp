#include "smashables/Smashable.h"

namespace rollover {

void RegisterSmashable(ComponentRegistry& registry) {
    registry.Add<Smashable>("Smashable")
        .Field("playerType", &Smashable::playerType)
        .Field("hp", &Smashable::hp);
}

}  // namespace rollover

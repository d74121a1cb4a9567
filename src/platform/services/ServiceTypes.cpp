/*
 * Ties the content name "CameraShaker" to its type and exposes rotationInfluence as a named field.
 */
#include "platform/services/ServiceTypes.h"

#include "platform/services/CameraShake.h"

namespace rollover {

void RegisterServiceTypes(ComponentRegistry& registry) {
    registry.Add<CameraShaker>("CameraShaker").Field("rotationInfluence", &CameraShaker::rotationInfluence);
}

}  // namespace rollover

// The engine's own component types and enums, registered once per process.
#include "platform/anim/AnimTypes.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/Preloader.h"
#include "platform/content/Registry.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/ServiceTypes.h"
#include "platform/ui/UiTypes.h"

namespace rollover {

void RegisterEngineTypes(ComponentRegistry& registry) {
    RegisterAudioTypes(registry);
    RegisterAnimTypes(registry);
    RegisterUiTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterServiceTypes(registry);
    RegisterPreloader(registry);
}

}  // namespace rollover

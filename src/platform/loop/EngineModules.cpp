// The engine's module list: what it builds at construction, in EngineModule order, and the
// registration of the engine's own component types and enums, once per process, before the first
// engine builds anything.

#include <mutex>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/audio/AudioSystem.h"
#include "platform/audio/AudioTypes.h"
#include "platform/content/Preloader.h"
#include "platform/content/Registry.h"
#include "platform/loop/Engine.h"
#include "platform/paint/PaintChannelCounter.h"
#include "platform/physics/PhysicsTypes.h"
#include "platform/render/PoseHistory.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/ServiceTypes.h"
#include "platform/store/Prefs.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/UiTypes.h"

namespace rollover {

namespace {
void RegisterEngineTypes(ComponentRegistry& registry) {
    RegisterAudioTypes(registry);
    RegisterAnimTypes(registry);
    RegisterUiTypes(registry);
    RegisterPhysicsTypes(registry);
    RegisterRenderTypes(registry);
    RegisterPaintTypes(registry);
    RegisterServiceTypes(registry);
    RegisterPreloader(registry);
}
}  // namespace

void Engine::BuildModules() {
    static std::once_flag registered;
    std::call_once(registered, [] { RegisterEngineTypes(Registry()); });
    // Physics and UI are built on first use (see EngineModule); their slots keep their place in
    // the teardown order and their hooks their place in the frame.
    (void)Module<StoreModule>();
    tweens_ = &Module<TweenService>();
    (void)Module<AnimatorSystem>();
    (void)Module<AudioSystem>();
    (void)Module<PoseHistory>();
}

}  // namespace rollover

#include "app/demo/DemoComponents.h"

#include "platform/store/Prefs.h"
#include "platform/tween/TweenService.h"

namespace rollover::demo {

void DemoSpinner::Start() {
    // One turn per loop; the tween's duration sets the speed.
    if (degreesPerSecond == 0) return;
    const double seconds = 360.0 / std::abs(degreesPerSecond);
    Engine::Current()
        .tweens()
        .RotateAround(object(), axis, degreesPerSecond > 0 ? 360.0f : -360.0f, seconds)
        .SetLoop();
}

void DemoBlinker::Start() { StartSequence(Blink()); }

Sequence DemoBlinker::Blink() {
    while (true) {
        co_await Wait(interval);
        if (Object* o = target.get()) {
            o->SetActive(!o->activeSelf());
            ++blinks;
        }
    }
}

void DemoRunCounter::Awake() {
    PreferenceStore& store = Prefs();
    runs = store.GetInt(key) + 1;
    store.SetInt(key, runs);
    if (!store.Save()) Log::Warning("The demo's run counter could not be saved");
    Log::Info("Engine demo run " + std::to_string(runs));
}

void RegisterDemoTypes(ComponentRegistry& registry) {
    registry.Add<DemoSpinner>("DemoSpinner").Field("axis", &DemoSpinner::axis).Field("degreesPerSecond", &DemoSpinner::degreesPerSecond);
    registry.Add<DemoBlinker>("DemoBlinker").Field("target", &DemoBlinker::target).Field("interval", &DemoBlinker::interval);
    registry.Add<DemoRunCounter>("DemoRunCounter").Field("key", &DemoRunCounter::key);
}

}  // namespace rollover::demo

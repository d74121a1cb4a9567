#include "platform/store/Prefs.h"

#include "platform/loop/Engine.h"

namespace rollover {

PreferenceStore& Prefs() {
    Engine& engine = Engine::Current();
    if (auto* store = engine.Service<PreferenceStore>()) return *store;
    engine.SetService<PreferenceStore>(std::make_shared<PreferenceStore>(engine.log()));
    return *engine.Service<PreferenceStore>();
}

}  // namespace rollover

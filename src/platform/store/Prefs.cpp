/*
 * Finds or creates the current engine's store and hooks its autosave to the end of the frame.
 */
#include "platform/store/Prefs.h"

#include "platform/loop/Engine.h"

namespace rollover {

PreferenceStore& Prefs() {
    Engine& engine = Engine::Current();
    if (auto* store = engine.Service<PreferenceStore>()) return *store;
    engine.SetService<PreferenceStore>(std::make_shared<PreferenceStore>(engine.log()));
    return *engine.Service<PreferenceStore>();
}

StoreModule::StoreModule(Engine& engine) : engine_(engine) {
    engine_.SetService<PreferenceStore>(std::make_shared<PreferenceStore>(engine_.log()));
    hookId_ = engine_.AddPhaseHook(FramePhase::EndOfFrame, HookOrder::StoreSave, [this] {
        // Looked up on each run because the service may have been replaced since the hook was
        // added.
        PreferenceStore* store = engine_.Service<PreferenceStore>();
        if (store && !store->isInMemory()) store->EndOfFrame(engine_.frameTime());
    });
}

StoreModule::~StoreModule() {
    // The hook captures this, so it must not outlive the module.
    engine_.RemovePhaseHook(hookId_);
}

}  // namespace rollover

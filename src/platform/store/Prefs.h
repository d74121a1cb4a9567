#pragma once
// The current engine's preference store. The program opens one on the data directory at start-up;
// until then (and in tests and tools) it is the in-memory store the engine starts with.
#include "platform/loop/EngineModule.h"
#include "platform/store/PreferenceStore.h"

namespace rollover {

class Engine;

[[nodiscard]] PreferenceStore& Prefs();

// The engine's store module: installs an in-memory PreferenceStore service when the engine starts,
// and at the end of every frame lets the store set then (the program's, once it has replaced the
// first one) save if it changed and is kept on disk.
class StoreModule {
public:
    static constexpr auto kModule = EngineModule::Store;

    explicit StoreModule(Engine& engine);
    ~StoreModule();
    StoreModule(const StoreModule&) = delete;
    StoreModule& operator=(const StoreModule&) = delete;

private:
    Engine& engine_;
    int hookId_ = 0;
};

}  // namespace rollover

#pragma once
// Singleton<T>: the one shared instance of a component type that any object can reach without a
// reference set in content. The instance is the first active T in the loaded scenes (else the first
// placed one still inactive, as on a scene root not yet activated), or one created
// on first use on its own object "<Type> (Singleton)" that survives scene loads. Once the
// application quits or the instance is destroyed, Instance() answers nullptr (with a warning) for
// the rest of the process.
//
//   class AdManager : public Singleton<AdManager> { ... };
//   if (AdManager* ads = AdManager::Instance()) ads->InitializeAds();

#include <mutex>
#include <string>

#include "platform/loop/Engine.h"

namespace rollover {

template <class T>
class Singleton : public Component {
public:
    // The shared T, or nullptr while shutting down. Creating it runs T's Awake only after the lock
    // has been released.
    [[nodiscard]] static T* Instance() {
        Engine& engine = Engine::Current();
        State& state = engine.State<State>();
        if (state.shuttingDown) {
            Log::Warning("[Singleton] Instance '" + TypeNameOf() + "' already destroyed. Returning null.");
            return nullptr;
        }
        Object* created = nullptr;
        {
            std::lock_guard<std::mutex> lock(state.lock);
            if (!state.instance) state.instance = engine.FindObjectOfType<T>();
            // A placed instance on a root not yet activated (a scene's roots wake one by one, so an
            // earlier root's Awake may ask first) is the instance too, not a reason to make another.
            if (!state.instance) state.instance = engine.FindObjectOfType<T>(/*includeInactive=*/true);
            if (!state.instance) {
                // Built inactive so that T's Awake runs after the lock is released.
                created = engine.CreateObject("", nullptr, false);
                T* component = created->AddComponent<T>();
                state.instance = component;
                created->SetName(TypeNameOf() + " (Singleton)");
                engine.DontDestroyOnLoad(created);
            }
        }
        if (created) created->SetActive(true);
        return state.instance.get();
    }

    void OnApplicationQuit() final {
        Engine::Current().template State<State>().shuttingDown = true;
        OnSingletonQuit();
    }
    void OnDestroy() final {
        Engine::Current().template State<State>().shuttingDown = true;
        OnSingletonDestroy();
    }

protected:
    // What a T does on quit and on destroy (the holder's own bookkeeping runs first).
    virtual void OnSingletonQuit() {}
    virtual void OnSingletonDestroy() {}

private:
    // Held by the engine, one per T, for the lifetime of the process.
    struct State {
        bool shuttingDown = false;
        std::mutex lock;
        Ref<T> instance;
    };

    static std::string TypeNameOf() { return UnqualifiedTypeName(typeid(T)); }
};

}  // namespace rollover

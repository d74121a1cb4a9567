#pragma once
// The engine instance: scenes, time, input, the generator, services, its modules, the trace and
// the process-lifetime state. It is the thread's current engine from construction to destruction
// (the previous one becomes current again after), and the static-style calls (Object::Create,
// Random::Range, Time::time, Log::Info, Singleton<T>::Instance) resolve through it. The first engine
// of the process registers the engine's own component types; the game registers its own after.
//
// Modules, built at construction in this order and torn down in the reverse one, after every
// scene has been destroyed and before the services and process-lifetime state: the store, physics
// (built on first use), tweens, animators, UI (built on first use), audio, the render pose history.
//
// One call of Tick runs one frame in this order: input and the UI hit test; UI events; collider
// pointer callbacks; service callbacks; Start; fixed steps (FixedUpdate, then the physics step and
// its contacts, then the pose history's record); Update; sequences; tweens, then animators;
// LateUpdate; pending destroys, scene changes and the end-of-frame hooks (audio positions, the
// preference store's autosave, the service files); render. Within a phase, hooks run in HookOrder
// (EngineModule.h), never in the order they were added.

#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <vector>

#include "platform/input/Input.h"
#include "platform/log/Log.h"
#include "platform/log/Trace.h"
#include "platform/loop/EngineModule.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/loop/Sequence.h"
#include "platform/loop/Time.h"
#include "platform/math/Random.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"

namespace rollover {

class TweenService;

struct EngineOptions {
    uint64_t seed = 0x5eed;
    // Longest frame delta accepted by Tick, so a stall never triggers a spiral of catch-up steps.
    double maxDeltaTime = 0.1;
    // A developer's run (--editor): the game offers its developer tools, such as the editor build
    // panel.
    bool developerTools = false;
};

class Engine {
public:
    explicit Engine(EngineOptions options = {});
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // The thread's current engine; aborts with a message when there is none.
    [[nodiscard]] static Engine& Current();
    [[nodiscard]] static Engine* CurrentOrNull();

    // Runs one frame. The first frame has time 0; each later one adds the (clamped) delta.
    void Tick(double deltaSeconds);
    // Calls OnApplicationQuit on every component, then destroys everything. Ticks do nothing after.
    void Quit();
    [[nodiscard]] bool hasQuit() const { return quit_; }

    // --- time ---
    [[nodiscard]] double time() const { return inFixedStep_ ? fixedTime_ : time_; }
    [[nodiscard]] double frameTime() const { return time_; }
    [[nodiscard]] float deltaTime() const {
        return inFixedStep_ ? static_cast<float>(kFixedDeltaTime) : static_cast<float>(deltaTime_);
    }
    [[nodiscard]] double fixedTime() const { return fixedTime_; }
    [[nodiscard]] bool inFixedStep() const { return inFixedStep_; }
    // Index of the frame running now (or of the next one between ticks).
    [[nodiscard]] int frameCount() const { return frame_; }
    // The frame running now, or between ticks the one that last ran (-1 before the first).
    [[nodiscard]] int currentFrame() const { return inFrame_ ? frame_ : frame_ - 1; }
    [[nodiscard]] double realtimeSinceStartup() const;
    int targetFrameRate = -1;

    // --- parts ---
    [[nodiscard]] Input& input() { return input_; }
    [[nodiscard]] SceneManager& scenes() { return *scenes_; }
    [[nodiscard]] const EngineOptions& options() const { return options_; }
    [[nodiscard]] Logger& log() { return log_; }
    [[nodiscard]] RandomGenerator& random() { return random_; }
    [[nodiscard]] Trace& trace() { return trace_; }
    [[nodiscard]] TweenService& tweens() { return *tweens_; }
    // The engine's module of type T, built now if it is one built on first use (see EngineModule).
    template <class T>
    [[nodiscard]] T& Module() {
        auto& slot = modules_[static_cast<size_t>(T::kModule)];
        if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>(*this));
        return *static_cast<T*>(slot.get());
    }
    [[nodiscard]] SlotTable& slots() { return slots_; }
    // Writes a trace line stamped with this frame and time.
    void TraceEvent(std::string_view event, nlohmann::json fields = nlohmann::json::object());
    [[nodiscard]] bool tracing() const;

    // State kept for the lifetime of the process (one per engine): default-constructed on first use.
    template <class T>
    [[nodiscard]] T& State() {
        const size_t index = StateIndex<T>();
        if (index >= state_.size()) state_.resize(index + 1);
        auto& slot = state_[index];
        if (!slot) slot = std::shared_ptr<void>(std::make_shared<T>());
        return *static_cast<T*>(slot.get());
    }

    // Services by interface type; nullptr when none is set.
    template <class T>
    void SetService(std::shared_ptr<T> service) {
        services_[std::type_index(typeid(T))] = std::move(service);
    }
    template <class T>
    [[nodiscard]] T* Service() const {
        auto it = services_.find(std::type_index(typeid(T)));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
    }

    // Queues a callback for the service-callback phase of the next frame (or of this one, if that
    // phase has not run yet).
    void Post(std::function<void()> callback);
    // Adds work at a point in the frame, run at its place in HookOrder; returns an id for
    // RemovePhaseHook.
    int AddPhaseHook(FramePhase phase, HookOrder order, std::function<void()> hook);
    void RemovePhaseHook(int id);
    // Told of every object just before it is freed (after its OnDestroy), e.g. to stop its tweens.
    int AddDestroyListener(std::function<void(Object&)> listener);
    void RemoveDestroyListener(int id);

    // --- objects ---
    // A new root object in `scene` (default: the scene being built, else the active scene).
    Object* CreateObject(std::string name, Scene* scene = nullptr, bool active = true);
    void Destroy(Object* object, double delay = 0);
    void Destroy(Component* component, double delay = 0);
    void DontDestroyOnLoad(Object* object);
    [[nodiscard]] Scene* creationScene() const;

    // Visits every object in scene order (each scene's roots in order, pre-order below), including
    // inactive ones. The visitor returns false to stop.
    template <class F>
    void ForEachObject(F&& visit) const;
    template <class T>
    [[nodiscard]] T* FindObjectOfType(bool includeInactive = false) const;
    template <class T>
    [[nodiscard]] std::vector<T*> FindObjectsOfType(bool includeInactive = false) const;
    [[nodiscard]] Object* FindWithTag(std::string_view tag) const;
    [[nodiscard]] std::vector<Object*> FindObjectsWithTag(std::string_view tag) const;
    [[nodiscard]] size_t liveObjectCount() const { return liveObjects_; }

    // --- internal contracts used by Object, Component, Transform, SceneManager, sequences ---
    void OnComponentAttached(Component& c);
    void OnHierarchyChanged() { MarkStructureChanged(); }
    // Counts changes of which objects and components exist, are active or enabled, and of their
    // order: the result of a search over the scenes holds while the count stays the same.
    [[nodiscard]] uint64_t structureVersion() const { return structureVersion_; }
    // Re-evaluates Awake/OnEnable/OnDisable for the subtree after an activation change.
    void RefreshActivation(Object& root);
    void RefreshComponent(Component& c);
    // Suspends a started sequence until a frame after this one where `predicate` holds, or with no
    // predicate, whose time is at least `resumeTime` (-infinity: the next frame).
    void AwaitResume(Sequence::Handle h, double resumeTime, std::function<bool()> predicate = {});
    void StartSequence(Component& owner, Sequence sequence);
    void EndSequences(Component& owner);
    // Destroys every object of a scene at once (used by unloads).
    void DestroySceneObjects(Scene& scene);
    void SetBuildingScene(Scene* scene) { buildingScene_ = scene; }

private:
    struct Waiter {
        Sequence::Handle handle;
        Component* owner;
        double resumeTime = 0;
        int frame = 0;  // the frame it was registered in, which never resumes it
        std::function<bool()> predicate;
        bool dead = false;
    };
    struct PendingDestroy {
        SlotId id;
        bool isObject;
        EngineObject* target;
        double dueTime;
    };
    struct Hook {
        int id;
        HookOrder order;
        // Shared so a running hook can be held without copying what it captured.
        std::shared_ptr<const std::function<void()>> fn;
    };

    const std::vector<Component*>& CallList();
    void RebuildCallList();
    void RunStartPhase();
    // Calls `call` on every started, enabled, active component whose type does work in the
    // callback `idleBit` names (see Component::idleCallbacks_).
    template <class F>
    void ForEachCallable(uint8_t idleBit, F&& call);
    void RunSequences();
    void ResumeWaiter(size_t index);
    void ProcessDestroys(bool force);
    void DestroyNow(Object& object);
    void DestroyNow(Component& component);
    void FreeObject(Object& object);
    void RunHooks(FramePhase phase);
    void DestroyEverything();
    void ResumeSequence(SequenceFrame& frame, Sequence::Handle h);
    void ReapSequences(Component& owner);
    // Registers the engine's types (once per process) and builds the modules not built on first use.
    void BuildModules();

    Engine* previous_;
    EngineOptions options_;
    SlotTable slots_;
    std::vector<std::unique_ptr<Object>> objects_;  // by slot index
    size_t liveObjects_ = 0;
    Logger log_;
    Trace trace_;
    RandomGenerator random_;
    Input input_;
    std::unique_ptr<SceneManager> scenes_;
    std::shared_ptr<void> modules_[static_cast<size_t>(EngineModule::Count)];
    TweenService* tweens_ = nullptr;  // the Tweens module, advanced every frame
    // Engine states by a number given to each type on its first use (looked up many times a frame).
    static size_t NextStateIndex();
    template <class T>
    static size_t StateIndex() {
        static const size_t index = NextStateIndex();
        return index;
    }
    std::vector<std::shared_ptr<void>> state_;
    std::unordered_map<std::type_index, std::shared_ptr<void>> services_;

    double time_ = 0;
    double deltaTime_ = 0;
    double fixedTime_ = 0;
    long long nextFixedStep_ = 0;
    bool inFixedStep_ = false;
    int frame_ = 0;
    bool inFrame_ = false;
    bool quit_ = false;
    bool tornDown_ = false;
    double startRealtime_ = 0;

    std::vector<Component*> callList_;
    // callList_ without the components whose FixedUpdate, Update or LateUpdate is the default.
    std::vector<Component*> fixedUpdateList_, updateList_, lateUpdateList_;
    bool callListDirty_ = true;
    uint64_t structureVersion_ = 0;
    uint64_t startCheckedVersion_ = ~uint64_t{0};  // structure version of the last start pass
    std::vector<Component*> startSnapshot_;        // storage kept between frames
    std::vector<Component*> callSnapshots_[3];     // likewise, for the three update phases
    void MarkStructureChanged() {
        callListDirty_ = true;
        ++structureVersion_;
    }
    std::vector<std::function<void()>> posted_;
    std::vector<Hook> hooks_[static_cast<size_t>(FramePhase::Count)];
    std::vector<int> runningHookIds_[static_cast<size_t>(FramePhase::Count)];  // storage kept between frames
    std::vector<std::pair<int, std::function<void(Object&)>>> destroyListeners_;
    int nextHookId_ = 1;
    std::vector<Waiter> waiters_;
    std::vector<PendingDestroy> pendingDestroys_;
    Scene* buildingScene_ = nullptr;
};

template <class F>
void Engine::ForEachObject(F&& visit) const {
    struct Walker {
        F& fn;
        bool Walk(Object* o) {
            if (o->freed_) return true;
            if (!fn(o)) return false;
            for (Transform* c : o->transform().children()) {
                if (!Walk(&c->object())) return false;
            }
            return true;
        }
    };
    Walker w{visit};
    for (Scene* s : scenes_->AllScenes()) {
        for (Object* root : s->rootObjects()) {
            if (!w.Walk(root)) return;
        }
    }
}

template <class T>
T* Engine::FindObjectOfType(bool includeInactive) const {
    T* found = nullptr;
    ForEachObject([&](Object* o) {
        if (!includeInactive && !o->activeInHierarchy()) return true;
        for (const auto& c : o->components()) {
            if (auto* t = scene_detail::CastComponent<T>(c.get())) {
                if (!includeInactive && !c->enabled()) continue;
                found = t;
                return false;
            }
        }
        return true;
    });
    return found;
}

template <class T>
std::vector<T*> Engine::FindObjectsOfType(bool includeInactive) const {
    std::vector<T*> out;
    ForEachObject([&](Object* o) {
        if (!includeInactive && !o->activeInHierarchy()) return true;
        for (const auto& c : o->components()) {
            if (auto* t = scene_detail::CastComponent<T>(c.get())) {
                if (!includeInactive && !c->enabled()) continue;
                out.push_back(t);
            }
        }
        return true;
    });
    return out;
}

template <class T>
T* Object::FindObjectOfType(bool includeInactive) {
    return Engine::Current().FindObjectOfType<T>(includeInactive);
}
template <class T>
std::vector<T*> Object::FindObjectsOfType(bool includeInactive) {
    return Engine::Current().FindObjectsOfType<T>(includeInactive);
}

}  // namespace rollover

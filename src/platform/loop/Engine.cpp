#include "platform/loop/Engine.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>

#include "platform/tween/TweenService.h"

namespace rollover {

namespace {
thread_local Engine* gCurrent = nullptr;

// Makes `engine` the thread's current one; handles check their targets against its slots.
void MakeCurrent(Engine* engine) {
    gCurrent = engine;
    ref_detail::currentSlots = engine ? &engine->slots() : nullptr;
}

double NowSeconds() {
    using namespace std::chrono;
    return duration<double>(steady_clock::now().time_since_epoch()).count();
}
}  // namespace

Engine::Engine(EngineOptions options)
    : previous_(gCurrent),
      options_(options),
      random_(options.seed),
      scenes_(std::make_unique<SceneManager>(*this)) {
    MakeCurrent(this);
    BuildModules();
    startRealtime_ = NowSeconds();
    log_.AddSink([this](LogLevel level, std::string_view text) {
        if (level != LogLevel::Info && trace_.enabled()) {
            TraceEvent("log", {{"level", std::string(ToString(level))}, {"text", std::string(text)}});
        }
    });
}

Engine::~Engine() {
    Engine* const outer = gCurrent;
    MakeCurrent(this);
    if (!tornDown_) DestroyEverything();
    for (size_t i = static_cast<size_t>(EngineModule::Count); i-- > 0;) modules_[i].reset();
    tweens_ = nullptr;
    services_.clear();
    // In the reverse of the order their types were first used; a state that looks another up while
    // it goes gets a fresh one.
    std::vector<std::shared_ptr<void>> states = std::move(state_);
    while (!states.empty()) states.pop_back();
    MakeCurrent(outer == this ? previous_ : outer);
}

size_t Engine::NextStateIndex() {
    static std::atomic<size_t> next{0};
    return next++;
}

Engine& Engine::Current() {
    if (!gCurrent) {
        std::fputs("rollover: no engine is running on this thread\n", stderr);
        std::abort();
    }
    return *gCurrent;
}

Engine* Engine::CurrentOrNull() {
    return gCurrent;
}

double Engine::realtimeSinceStartup() const {
    return NowSeconds() - startRealtime_;
}

bool Engine::tracing() const {
    return trace_.enabled();
}

void Engine::TraceEvent(std::string_view event, nlohmann::json fields) {
    if (trace_.enabled()) trace_.Emit(frame_, time_, event, std::move(fields));
}

// ---------------------------------------------------------------------------------------------
// The frame

void Engine::Tick(double deltaSeconds) {
    if (quit_ || inFrame_) return;
    Engine* const outer = gCurrent;
    MakeCurrent(this);
    inFrame_ = true;

    const double dt = std::clamp(deltaSeconds, 0.0, options_.maxDeltaTime);
    if (frame_ > 0) time_ += dt;
    deltaTime_ = dt;

    // 1. Input, and the one UI hit test of the frame.
    input_.BeginFrame();
    // 2. UI events, collider pointer callbacks, service callbacks.
    RunHooks(FramePhase::UiEvents);
    RunHooks(FramePhase::PointerEvents);
    {
        auto posted = std::move(posted_);
        posted_.clear();
        for (auto& fn : posted) fn();
    }
    // 3. Start.
    RunStartPhase();
    // 4. Fixed steps due by this frame's time.
    while (static_cast<double>(nextFixedStep_) * kFixedDeltaTime <= time_ + kTimeEpsilon) {
        fixedTime_ = static_cast<double>(nextFixedStep_) * kFixedDeltaTime;
        inFixedStep_ = true;
        ForEachCallable(Component::kIdleFixedUpdate, [](Component* c) { c->FixedUpdate(); });
        RunHooks(FramePhase::PhysicsStep);
        inFixedStep_ = false;
        ++nextFixedStep_;
    }
    // 5. Update.
    ForEachCallable(Component::kIdleUpdate, [](Component* c) { c->Update(); });
    // 6. Sequences.
    RunSequences();
    // 7. Tweens, then animators.
    tweens_->Advance();
    RunHooks(FramePhase::Animators);
    // 8. LateUpdate.
    ForEachCallable(Component::kIdleLateUpdate, [](Component* c) { c->LateUpdate(); });
    // 9. Destroys, scene changes, end-of-frame work.
    ProcessDestroys(false);
    scenes_->ProcessPending();
    RunHooks(FramePhase::EndOfFrame);
    // 10. Render.
    RunHooks(FramePhase::Render);

    ++frame_;
    inFrame_ = false;
    MakeCurrent(outer ? outer : this);
}

void Engine::Quit() {
    if (quit_) return;
    Engine* const outer = gCurrent;
    MakeCurrent(this);
    std::vector<Component*> all;
    ForEachObject([&](Object* o) {
        for (const auto& c : o->components()) all.push_back(c.get());
        return true;
    });
    for (Component* c : all) {
        if (!c->destroyed_) c->OnApplicationQuit();
    }
    quit_ = true;
    DestroyEverything();
    MakeCurrent(outer ? outer : this);
}

void Engine::DestroyEverything() {
    tornDown_ = true;
    for (auto& w : waiters_) w.dead = true;
    pendingDestroys_.clear();
    scenes_->UnloadEverything();
    waiters_.clear();
}

void Engine::Post(std::function<void()> callback) {
    posted_.push_back(std::move(callback));
}

int Engine::AddPhaseHook(FramePhase phase, HookOrder order, std::function<void()> hook) {
    const int id = nextHookId_++;
    auto& list = hooks_[static_cast<size_t>(phase)];
    // After every hook of the same or an earlier kind.
    const auto at =
        std::find_if(list.begin(), list.end(), [order](const Hook& h) { return h.order > order; });
    list.insert(at, {id, order, std::make_shared<const std::function<void()>>(std::move(hook))});
    return id;
}

void Engine::RemovePhaseHook(int id) {
    for (auto& list : hooks_) std::erase_if(list, [id](const Hook& h) { return h.id == id; });
}

int Engine::AddDestroyListener(std::function<void(Object&)> listener) {
    const int id = nextHookId_++;
    destroyListeners_.emplace_back(id, std::move(listener));
    return id;
}

void Engine::RemoveDestroyListener(int id) {
    std::erase_if(destroyListeners_, [id](const auto& l) { return l.first == id; });
}

void Engine::RunHooks(FramePhase phase) {
    auto& list = hooks_[static_cast<size_t>(phase)];
    if (list.empty()) return;
    // Hooks may add or remove hooks: those added run from the next frame, those removed not at all.
    std::vector<int>& ids = runningHookIds_[static_cast<size_t>(phase)];
    ids.clear();
    for (const Hook& h : list) ids.push_back(h.id);
    for (int id : ids) {
        auto it = std::find_if(list.begin(), list.end(), [id](const Hook& h) { return h.id == id; });
        if (it == list.end()) continue;
        const auto fn = it->fn;  // the hook may remove itself while it runs
        (*fn)();
    }
}

// The components in call order: scenes in order, each scene's roots in order, objects in
// pre-order, components in order; only objects active in the hierarchy. Rebuilt lazily after any
// structural change; a phase walks the list as it was when the phase began.
const std::vector<Component*>& Engine::CallList() {
    if (callListDirty_) RebuildCallList();
    return callList_;
}

void Engine::RebuildCallList() {
    callList_.clear();
    callList_.reserve(liveObjects_);
    struct Walker {
        std::vector<Component*>& out;
        void Walk(Object* o) {
            if (!o->activeInHierarchy()) return;
            for (const auto& c : o->components()) out.push_back(c.get());
            for (Transform* t : o->transform().children()) Walk(&t->object());
        }
    };
    Walker w{callList_};
    for (Scene* s : scenes_->AllScenes()) {
        for (Object* root : s->rootObjects()) w.Walk(root);
    }
    for (auto [list, bit] : {std::pair{&fixedUpdateList_, Component::kIdleFixedUpdate},
                             std::pair{&updateList_, Component::kIdleUpdate},
                             std::pair{&lateUpdateList_, Component::kIdleLateUpdate}}) {
        list->clear();
        for (Component* c : callList_) {
            if (!(c->idleCallbacks_ & bit)) list->push_back(c);
        }
    }
    callListDirty_ = false;
}

template <class F>
void Engine::ForEachCallable(uint8_t idleBit, F&& call) {
    if (callListDirty_) RebuildCallList();
    const size_t phase = idleBit == Component::kIdleFixedUpdate ? 0
                         : idleBit == Component::kIdleUpdate    ? 1
                                                                : 2;
    const std::vector<Component*>* lists[] = {&fixedUpdateList_, &updateList_, &lateUpdateList_};
    // Components are never freed mid-frame, so the pointers of the snapshot stay valid; each one is
    // checked again just before its call.
    std::vector<Component*>& snapshot = callSnapshots_[phase];
    snapshot.assign(lists[phase]->begin(), lists[phase]->end());
    bool foundIdle = false;
    for (Component* c : snapshot) {
        if (!(c->started_ && c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy_)) continue;
        call(c);
        // A default callback leaves the list when it is next rebuilt.
        foundIdle = foundIdle || (c->idleCallbacks_ & idleBit) != 0;
    }
    if (foundIdle) callListDirty_ = true;  // the scene itself is unchanged
}

void Engine::RunStartPhase() {
    // A component can only become ready to start through a change that moves the structure version
    // (attached, awoken, enabled, activated), so an unchanged version since the last pass means there
    // is nothing to start. A Start that changes the structure makes the next frame look again.
    if (structureVersion_ == startCheckedVersion_) return;
    startCheckedVersion_ = structureVersion_;
    startSnapshot_ = CallList();
    for (Component* c : startSnapshot_) {
        if (!c->started_ && c->awoken_ && c->enabled_ && !c->destroyed_ && c->object_->activeInHierarchy_) {
            c->started_ = true;
            c->Start();
        }
    }
}

}  // namespace rollover

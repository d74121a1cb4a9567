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

// ---------------------------------------------------------------------------------------------
// Objects, components, activation

Scene* Engine::creationScene() const {
    if (buildingScene_) return buildingScene_;
    Scene* active = scenes_->GetActiveScene();
    if (active && !active->unloading_) return active;
    for (Scene* s : scenes_->AllScenes()) {
        if (!s->unloading_) return s;
    }
    return nullptr;
}

Object* Engine::CreateObject(std::string name, Scene* scene, bool active) {
    if (!scene) scene = creationScene();
    if (!scene) scene = scenes_->persistentScene();
    auto owned = std::make_unique<Object>(*this, std::move(name));
    Object* o = owned.get();
    o->slot_ = slots_.Acquire();
    if (objects_.size() <= o->slot_.index) objects_.resize(o->slot_.index + 1);
    objects_[o->slot_.index] = std::move(owned);
    ++liveObjects_;
    o->activeSelf_ = active;
    o->activeInHierarchy_ = active;
    o->scene_ = scene;
    scene->roots_.push_back(o);
    MarkStructureChanged();
    return o;
}

void Engine::OnComponentAttached(Component& c) {
    c.slot_ = slots_.Acquire();
    MarkStructureChanged();
    RefreshComponent(c);
}

void Engine::RefreshComponent(Component& c) {
    if (c.destroyed_ || c.object_->freed_) return;
    ++structureVersion_;  // enabled or not
    Object& o = *c.object_;
    if (o.activeInHierarchy_ && !c.awoken_ && !o.destroyPending_) {
        c.awoken_ = true;
        c.Awake();
    }
    const bool on = o.activeInHierarchy_ && c.enabled_ && !c.destroyed_ && !o.freed_;
    if (on && !c.onEnableDelivered_ && c.awoken_) {
        c.onEnableDelivered_ = true;
        c.OnEnable();
    } else if (!on && c.onEnableDelivered_) {
        c.onEnableDelivered_ = false;
        c.OnDisable();
    }
}

void Engine::RefreshActivation(Object& root) {
    // Recompute the hierarchy flags first, then deliver callbacks in pre-order.
    std::vector<std::pair<Object*, bool>> changed;
    struct Walker {
        std::vector<std::pair<Object*, bool>>& changed;
        void Walk(Object* o, bool parentActive) {
            const bool now = parentActive && o->activeSelf_;
            if (now != o->activeInHierarchy_) {
                o->activeInHierarchy_ = now;
                changed.emplace_back(o, now);
            }
            for (Transform* t : o->transform().children()) Walk(&t->object(), now);
        }
    };
    const Transform* parent = root.transform().parent();
    Walker w{changed};
    w.Walk(&root, parent ? parent->object().activeInHierarchy_ : true);
    if (changed.empty()) return;
    MarkStructureChanged();

    std::vector<Component*> components;
    for (auto& [o, nowActive] : changed) {
        for (const auto& c : o->components_) {
            // Deactivation ends sequences; disabling a component alone does not.
            if (!nowActive) EndSequences(*c);
            components.push_back(c.get());
        }
    }
    for (Component* c : components) RefreshComponent(*c);
}

void Engine::Destroy(Object* object, double delay) {
    if (!object || object->freed_) return;
    if (delay <= 0) {
        struct Marker {
            void Mark(Object* o) {
                o->destroyPending_ = true;
                for (Transform* t : o->transform().children()) Mark(&t->object());
            }
        } marker;
        marker.Mark(object);
    }
    pendingDestroys_.push_back({object->slot_, true, object, (delay > 0 ? time_ + delay : time_)});
}

void Engine::Destroy(Component* component, double delay) {
    if (!component || component->destroyed_) return;
    pendingDestroys_.push_back({component->slot_, false, component, (delay > 0 ? time_ + delay : time_)});
}

void Engine::DontDestroyOnLoad(Object* object) {
    if (!object || object->freed_) return;
    Object& root = object->transform().root().object();
    Scene* from = root.scene_;
    Scene* to = scenes_->persistentScene();
    if (from == to) return;
    if (from) std::erase(from->roots_, &root);
    root.scene_ = to;
    to->roots_.push_back(&root);
    MarkStructureChanged();
}

void Engine::ProcessDestroys(bool force) {
    // Destroy callbacks may destroy more; those due now are handled in further rounds.
    for (int round = 0; round < 64 && !pendingDestroys_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroys_) {
            (force || p.dueTime <= time_ + kTimeEpsilon ? due : later).push_back(p);
        }
        if (due.empty()) break;
        pendingDestroys_ = std::move(later);
        for (auto& p : due) {
            if (!slots_.Alive(p.id)) continue;
            if (p.isObject) {
                DestroyNow(*static_cast<Object*>(p.target));
            } else {
                DestroyNow(*static_cast<Component*>(p.target));
            }
        }
    }
}

void Engine::DestroyNow(Component& c) {
    if (c.destroyed_) return;
    if (c.onEnableDelivered_) {
        c.onEnableDelivered_ = false;
        c.OnDisable();
    }
    if (c.awoken_) c.OnDestroy();
    EndSequences(c);
    c.destroyed_ = true;
    Object& o = *c.object_;
    slots_.Release(c.slot_);
    MarkStructureChanged();
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    if (it != o.components_.end()) o.components_.erase(it);
}

void Engine::DestroyNow(Object& root) {
    if (root.freed_) return;
    // Callbacks run on the whole subtree as it stands; children added meanwhile are caught in a
    // further pass so nothing is left pointing at freed memory.
    std::vector<Object*> processed;
    auto collect = [](Object* o, std::vector<Object*>& out) {
        struct Walker {
            std::vector<Object*>& out;
            void Walk(Object* x) {
                out.push_back(x);
                for (Transform* t : x->transform().children()) Walk(&t->object());
            }
        } w{out};
        w.Walk(o);
    };
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Object*> subtree;
        collect(&root, subtree);
        std::vector<Object*> fresh;
        for (Object* o : subtree) {
            if (std::find(processed.begin(), processed.end(), o) == processed.end()) fresh.push_back(o);
        }
        if (fresh.empty()) break;
        std::vector<Component*> components;
        for (Object* o : fresh) {
            o->destroyPending_ = true;
            for (const auto& c : o->components_) components.push_back(c.get());
        }
        for (Component* c : components) {
            if (c->onEnableDelivered_) {
                c->onEnableDelivered_ = false;
                c->OnDisable();
            }
        }
        for (Component* c : components) {
            if (c->awoken_ && !c->destroyed_) c->OnDestroy();
        }
        for (Component* c : components) {
            EndSequences(*c);
            c->destroyed_ = true;
        }
        for (Object* o : fresh) {
            for (const auto& [id, listener] : destroyListeners_) listener(*o);
        }
        processed.insert(processed.end(), fresh.begin(), fresh.end());
    }

    // Detach the root, then free the subtree.
    if (Transform* parent = root.transform_.parent_) {
        std::erase(parent->children_, &root.transform_);
        root.transform_.parent_ = nullptr;
        root.transform_.Changed();
        ++root.transform_.scaleChanges_;
    } else if (root.scene_) {
        std::erase(root.scene_->roots_, &root);
    }
    std::vector<Object*> subtree;
    collect(&root, subtree);
    for (Object* o : subtree) FreeObject(*o);
    MarkStructureChanged();
}

void Engine::FreeObject(Object& o) {
    o.freed_ = true;
    for (const auto& c : o.components_) {
        EndSequences(*c);
        c->destroyed_ = true;
        slots_.Release(c->slot_);
    }
    const uint32_t index = o.slot_.index;
    slots_.Release(o.slot_);
    --liveObjects_;
    objects_[index].reset();
}

void Engine::DestroySceneObjects(Scene& scene) {
    for (int round = 0; round < 8 && !scene.roots_.empty(); ++round) {
        const std::vector<Object*> roots = scene.roots_;
        for (Object* o : roots) DestroyNow(*o);
    }
}

Object* Engine::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    ForEachObject([&](Object* o) {
        if (o->activeInHierarchy() && o->CompareTag(tag)) {
            found = o;
            return false;
        }
        return true;
    });
    return found;
}

std::vector<Object*> Engine::FindObjectsWithTag(std::string_view tag) const {
    std::vector<Object*> out;
    ForEachObject([&](Object* o) {
        if (o->activeInHierarchy() && o->CompareTag(tag)) out.push_back(o);
        return true;
    });
    return out;
}

// ---------------------------------------------------------------------------------------------
// Sequences

void Engine::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return;
    if (owner.destroyed_ || !owner.object_->activeInHierarchy_) {
        Log::Warning("Sequence couldn't be started because the object '" + owner.name() + "' is inactive");
        return;  // the Sequence's destructor frees the unstarted body
    }
    auto frame = std::make_unique<SequenceFrame>();
    frame->root = sequence.Release();
    frame->root.promise().owner = &owner;
    frame->root.promise().frame = frame.get();
    SequenceFrame& ref = *frame;
    owner.sequences_.push_back(std::move(frame));
    ResumeSequence(ref, ref.root);
}

void Engine::ResumeSequence(SequenceFrame& frame, Sequence::Handle h) {
    Component& owner = *frame.root.promise().owner;
    frame.running = true;
    h.resume();
    frame.running = false;
    if (frame.cancelRequested || frame.root.done()) {
        for (auto& w : waiters_) {
            if (!w.dead && w.handle.promise().frame == &frame) w.dead = true;
        }
        frame.root.destroy();
        frame.root = {};
        ReapSequences(owner);
    }
}

void Engine::ReapSequences(Component& owner) {
    std::erase_if(owner.sequences_, [](const auto& f) { return !f->root; });
}

void Engine::EndSequences(Component& owner) {
    if (owner.sequences_.empty()) return;
    for (auto& w : waiters_) {
        if (!w.dead && w.owner == &owner) w.dead = true;
    }
    for (auto& f : owner.sequences_) {
        if (f->running) {
            f->cancelRequested = true;  // destroyed as soon as its body suspends
        } else if (f->root) {
            f->root.destroy();
            f->root = {};
        }
    }
    ReapSequences(owner);
}

void Engine::RegisterWait(Sequence::Handle h, double resumeTime) {
    Component* owner = h.promise().owner;
    if (!owner || !h.promise().frame) {
        Log::Error("A sequence waited without being started on a component");
        return;
    }
    waiters_.push_back({h, owner, Waiter::Time, resumeTime, currentFrame(), {}, false});
}

void Engine::RegisterNextFrame(Sequence::Handle h) {
    Component* owner = h.promise().owner;
    if (!owner || !h.promise().frame) {
        Log::Error("A sequence waited without being started on a component");
        return;
    }
    waiters_.push_back({h, owner, Waiter::Frame, 0, currentFrame(), {}, false});
}

void Engine::RegisterUntil(Sequence::Handle h, std::function<bool()> predicate) {
    Component* owner = h.promise().owner;
    if (!owner || !h.promise().frame) {
        Log::Error("A sequence waited without being started on a component");
        return;
    }
    waiters_.push_back({h, owner, Waiter::Predicate, 0, currentFrame(), std::move(predicate), false});
}

void Engine::RunSequences() {
    // Only waits registered before this phase are considered; a sequence that waits again while
    // resuming here is looked at from the next frame on.
    const size_t count = waiters_.size();
    for (size_t i = 0; i < count; ++i) {
        if (waiters_[i].dead || waiters_[i].frame >= frame_) continue;
        bool due = false;
        switch (waiters_[i].kind) {
            case Waiter::Time:
                due = time_ + kTimeEpsilon >= waiters_[i].resumeTime;
                break;
            case Waiter::Frame:
                due = true;
                break;
            case Waiter::Predicate:
                due = !waiters_[i].predicate || waiters_[i].predicate();
                break;
        }
        if (!due || waiters_[i].dead) continue;
        waiters_[i].dead = true;
        const Sequence::Handle h = waiters_[i].handle;
        ResumeSequence(*h.promise().frame, h);
    }
    std::erase_if(waiters_, [](const Waiter& w) { return w.dead; });
}

}  // namespace rollover

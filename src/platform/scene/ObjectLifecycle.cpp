// The object lifecycle of the engine: creation, activation (Awake, OnEnable, OnDisable),
// deferred destruction at the end of the frame, and lookups by tag. Objects are owned by the engine
// by slot; a destroyed object is freed only once every callback of its subtree has run.

#include <algorithm>
#include <unordered_set>

#include "platform/loop/Engine.h"

namespace rollover {

// A scene under construction wins, then the active scene, then the first one not unloading. Null
// makes CreateObject fall back to the persistent scene.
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
    // The slot index is also the position in objects_. With five entries, index 7 grows the list
    // to eight; a reused lower index needs no growth. Growing moves only the owning pointers, so
    // Object addresses stay the same.
    if (objects_.size() <= o->slot_.index) objects_.resize(o->slot_.index + 1);
    objects_[o->slot_.index] = std::move(owned);
    ++liveObjects_;
    o->activeSelf_ = active;
    // A new object is a root, with no parent to hold it inactive, so both flags start equal.
    o->activeInHierarchy_ = active;
    o->scene_ = scene;
    scene->roots_.push_back(o);
    MarkStructureChanged();
    return o;
}

void Engine::OnComponentAttached(Component& c) {
    // The slot comes first because Awake may already ask for this component's destruction, and
    // that request records the slot.
    c.slot_ = slots_.Acquire();
    MarkStructureChanged();
    RefreshComponent(c);
}

// Brings the callbacks into line with the current flags, so repeated calls do no harm. Awake runs
// once, when the object is first active, even if the component is disabled. OnEnable and OnDisable
// alternate because onEnableDelivered_ remembers which came last.
void Engine::RefreshComponent(Component& c) {
    if (c.destroyed_ || c.object_->freed_) return;
    ++structureVersion_;  // enabled or not
    Object& o = *c.object_;
    if (o.activeInHierarchy_ && !c.awoken_ && !o.destroyPending_) {
        // Set before the call, so a SetEnabled inside Awake that leads back here does not run
        // Awake again.
        c.awoken_ = true;
        c.Awake();
    }
    // Worked out after Awake, which may itself have disabled the component or deactivated the
    // object.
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
            // An object with its own flag off stays inactive whatever its parent does, so neither
            // it nor its descendants are recorded as changed.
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
    // Happens, for example, when SetActive(true) is called below an inactive parent: the object's
    // own flag changed, but nothing became active.
    if (changed.empty()) return;
    MarkStructureChanged();

    // Gathered before any callback runs, since Awake or OnEnable may add components and so change
    // the lists being walked. Added ones get their own refresh through OnComponentAttached.
    std::vector<Component*> components;
    for (auto& [o, nowActive] : changed) {
        for (const auto& c : o->components_) {
            // Deactivation ends sequences; disabling a component alone does not.
            if (!nowActive) EndSequences(*c);
            components.push_back(c.get());
        }
    }
    // Each refresh reads the flags as they are now, so if an earlier callback reverses the
    // activation, the remaining components follow the newer state.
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
        // Only an immediate destroy marks the subtree as pending. A delayed one leaves it unmarked
        // until DestroyNow runs.
        marker.Mark(object);
    }
    // At time 10 a delay of 2 is due at 12, and a zero or negative delay at 10. The slot is kept
    // beside the pointer so ProcessDestroys can tell whether the target still exists.
    pendingDestroys_.push_back({object->slot_, true, object, (delay > 0 ? time_ + delay : time_)});
}

void Engine::Destroy(Component* component, double delay) {
    if (!component || component->destroyed_) return;
    pendingDestroys_.push_back({component->slot_, false, component, (delay > 0 ? time_ + delay : time_)});
}

void Engine::DontDestroyOnLoad(Object* object) {
    if (!object || object->freed_) return;
    // The whole tree moves, since only roots are listed in a scene. The root leaves its old list
    // before it joins the new one, so it is never in both.
    Object& root = object->transform().root().object();
    Scene* from = root.scene_;
    Scene* to = scenes_->persistentScene();
    if (from == to) return;
    if (from) std::erase(from->roots_, &root);
    root.scene_ = to;
    to->roots_.push_back(&root);
    MarkStructureChanged();
}

// With force, requests that are not yet due are carried out too. After 64 rounds, anything still
// pending stays queued for the next call.
void Engine::ProcessDestroys(bool force) {
    // Destroy callbacks may destroy more; those due now are handled in further rounds.
    for (int round = 0; round < 64 && !pendingDestroys_.empty(); ++round) {
        std::vector<PendingDestroy> due;
        std::vector<PendingDestroy> later;
        for (auto& p : pendingDestroys_) {
            (force || p.dueTime <= time_ + kTimeEpsilon ? due : later).push_back(p);
        }
        if (due.empty()) break;
        // Replaced before any callback runs, so requests made by callbacks join this list and are
        // looked at in the next round.
        pendingDestroys_ = std::move(later);
        for (auto& p : due) {
            // A target may be queued twice or already be gone with its parent. Its slot is then
            // released, and the entry is dropped without touching the stale pointer.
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
    // Comes after OnDestroy, so a sequence started in that callback is ended as well.
    EndSequences(c);
    c.destroyed_ = true;
    Object& o = *c.object_;
    slots_.Release(c.slot_);
    MarkStructureChanged();
    auto it = std::find_if(o.components_.begin(), o.components_.end(),
                           [&](const auto& p) { return p.get() == &c; });
    // Frees the component, so c must not be used after this.
    if (it != o.components_.end()) o.components_.erase(it);
}

void Engine::DestroyNow(Object& root) {
    if (root.freed_) return;
    // Callbacks run on the whole subtree as it stands; children added meanwhile are caught in a
    // further pass so nothing is left pointing at freed memory.
    std::unordered_set<const Object*> processed;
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
    // Each pass handles only objects not processed before, and the loop ends once a pass finds
    // none, or after eight passes.
    for (int pass = 0; pass < 8; ++pass) {
        std::vector<Object*> subtree;
        collect(&root, subtree);
        std::vector<Object*> fresh;
        for (Object* o : subtree) {
            if (!processed.contains(o)) fresh.push_back(o);
        }
        if (fresh.empty()) break;
        std::vector<Component*> components;
        for (Object* o : fresh) {
            o->destroyPending_ = true;
            for (const auto& c : o->components_) components.push_back(c.get());
        }
        // OnDisable reaches the whole batch before the first OnDestroy, so no OnDestroy runs while
        // another component of the batch still waits for its OnDisable.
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
        // Listeners run after the component callbacks but before anything is freed, so they
        // receive an intact object.
        for (Object* o : fresh) {
            for (const auto& [id, listener] : destroyListeners_) listener(*o);
        }
        processed.insert(fresh.begin(), fresh.end());
    }

    // Detach the root, then free the subtree.
    if (Transform* parent = root.transform_.parent_) {
        // Only the root's link to the outside needs cutting; the links inside the subtree go with
        // it.
        std::erase(parent->children_, &root.transform_);
        root.transform_.parent_ = nullptr;
        root.transform_.Changed();
        ++root.transform_.scaleChanges_;
    } else if (root.scene_) {
        std::erase(root.scene_->roots_, &root);
    }
    // Collected again because callbacks may have changed the tree. The flat list matters: parents
    // are freed before their children, and a parent's child list cannot be read once it is gone.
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
    // Copied because the reset below frees o along with its slot_ and its components.
    const uint32_t index = o.slot_.index;
    slots_.Release(o.slot_);
    --liveObjects_;
    objects_[index].reset();
}

void Engine::DestroySceneObjects(Scene& scene) {
    for (int round = 0; round < 8 && !scene.roots_.empty(); ++round) {
        // A copy, because DestroyNow removes each root from scene.roots_. Roots created by
        // callbacks are taken in the next round, up to eight rounds.
        const std::vector<Object*> roots = scene.roots_;
        for (Object* o : roots) DestroyNow(*o);
    }
}

Object* Engine::FindWithTag(std::string_view tag) const {
    Object* found = nullptr;
    ForEachObject([&](Object* o) {
        if (o->activeInHierarchy() && o->CompareTag(tag)) {
            found = o;
            // Returning false ends the walk at the first match.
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

}  // namespace rollover

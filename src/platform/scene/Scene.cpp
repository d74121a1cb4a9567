/*
 * Keeps the builders that scenes can be loaded from, the scenes now loaded and a queue of loads
 * and unloads. Asking for a load or unload only appends to the queue; ProcessPending works through
 * it in order, builds scenes with Activate, destroys them with Unload and reports the result
 * through Finish. Loaded scenes are owned by scenes_ in load order, while active_ is a bare
 * pointer to one of them and must be moved before its scene is freed. The persistent scene is
 * owned apart from that list, so loads and unloads pass it by.
 */
#include "platform/scene/Scene.h"

#include <algorithm>

#include "platform/loop/Engine.h"

namespace rollover {

SceneManager::SceneManager(Engine& engine) : engine_(engine) {
    // The engine always has a scene to put new objects in.
    auto untitled = std::make_unique<Scene>("Untitled", -1);
    untitled->loaded_ = true;
    // Taken before the move below empties the pointer. The scene itself stays at the same heap
    // address when scenes_ grows, so active_ remains valid.
    active_ = untitled.get();
    scenes_.push_back(std::move(untitled));
}

SceneManager::~SceneManager() = default;

// Names are the key: registering one again replaces its index and builder in place. Loads already
// queued keep the builder they copied.
void SceneManager::Register(std::string name, int buildIndex, SceneBuilder builder) {
    for (Entry& e : registry_) {
        if (e.name == name) {
            e.buildIndex = buildIndex;
            e.builder = std::move(builder);
            return;
        }
    }
    registry_.push_back({std::move(name), buildIndex, std::move(builder)});
}

bool SceneManager::IsRegistered(std::string_view name) const {
    return std::any_of(registry_.begin(), registry_.end(), [&](const Entry& e) { return e.name == name; });
}

int SceneManager::BuildIndexOf(std::string_view name) const {
    for (const Entry& e : registry_) {
        if (e.name == name) return e.buildIndex;
    }
    return -1;
}

std::string SceneManager::NameOfBuildIndex(int buildIndex) const {
    for (const Entry& e : registry_) {
        // Scenes outside the build list share the index -1, so a negative index must not match any
        // of them.
        if (buildIndex >= 0 && e.buildIndex == buildIndex) return e.name;
    }
    return {};
}

// A non-empty name decides alone, and the index counts only when the name is empty. An empty name
// with index -1 therefore matches nothing and takes the build index error.
bool SceneManager::Resolve(std::string_view name, int buildIndex, Entry& out) const {
    for (const Entry& e : registry_) {
        if ((!name.empty() && e.name == name) ||
            (name.empty() && buildIndex >= 0 && e.buildIndex == buildIndex)) {
            out = e;
            return true;
        }
    }
    if (!name.empty()) {
        Log::Error("Scene '" + std::string(name) +
                   "' couldn't be loaded because it has not been added to the build list");
    } else {
        Log::Error("Scene with build index " + std::to_string(buildIndex) +
                   " couldn't be loaded because it is not in the build list");
    }
    return false;
}

std::shared_ptr<AsyncOperation> SceneManager::Enqueue(const Entry& entry, LoadSceneMode mode, bool async) {
    Pending p;
    p.kind = Pending::Load;
    p.name = entry.name;
    p.buildIndex = entry.buildIndex;
    p.builder = entry.builder;
    p.mode = mode;
    p.async = async;
    p.op = std::make_shared<AsyncOperation>();
    // Copied before p is moved into the queue, so the caller and the queue share one operation.
    auto op = p.op;
    pending_.push_back(std::move(p));
    return op;
}

// True means the load was queued, not that the scene exists yet; the operation is dropped here but
// still finished with the queue.
bool SceneManager::LoadScene(std::string_view name, LoadSceneMode mode) {
    Entry e;
    if (!Resolve(name, -1, e)) return false;
    Enqueue(e, mode, false);
    return true;
}

bool SceneManager::LoadScene(int buildIndex, LoadSceneMode mode) {
    Entry e;
    if (!Resolve({}, buildIndex, e)) return false;
    Enqueue(e, mode, false);
    return true;
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(std::string_view name, LoadSceneMode mode) {
    Entry e;
    if (!Resolve(name, -1, e)) return nullptr;
    return Enqueue(e, mode, true);
}

std::shared_ptr<AsyncOperation> SceneManager::LoadSceneAsync(int buildIndex, LoadSceneMode mode) {
    Entry e;
    if (!Resolve({}, buildIndex, e)) return nullptr;
    return Enqueue(e, mode, true);
}

// Picks the earliest loaded scene of that name when several share it; a name with no match passes
// nullptr on, which is refused below.
std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(std::string_view name) {
    return UnloadSceneAsync(GetSceneByName(name));
}

std::shared_ptr<AsyncOperation> SceneManager::UnloadSceneAsync(Scene* scene) {
    if (!scene || !scene->loaded_ || scene == persistent_.get()) return nullptr;
    if (scenes_.size() <= 1) {
        Log::Error("Unloading the last loaded scene '" + scene->name() + "' is not supported");
        return nullptr;
    }
    Pending p;
    p.kind = Pending::Unload;
    p.name = scene->name();
    // Only the address is held while the request waits. ProcessPending checks that it is still in
    // scenes_ before using it.
    p.target = scene;
    p.async = true;
    p.op = std::make_shared<AsyncOperation>();
    auto op = p.op;
    pending_.push_back(std::move(p));
    return op;
}

bool SceneManager::SetActiveScene(Scene* scene) {
    if (!scene || !scene->loaded_ || scene->unloading_ || scene == persistent_.get()) return false;
    active_ = scene;
    return true;
}

Scene* SceneManager::GetSceneAt(int index) const {
    if (index < 0 || index >= sceneCount()) return nullptr;
    return scenes_[static_cast<size_t>(index)].get();
}

Scene* SceneManager::GetSceneByName(std::string_view name) const {
    for (const auto& s : scenes_) {
        if (s->name() == name) return s.get();
    }
    return nullptr;
}

// Kept out of scenes_, so it does not count towards sceneCount and a Single load leaves it alone.
Scene* SceneManager::persistentScene() {
    if (!persistent_) {
        persistent_ = std::make_unique<Scene>("DontDestroyOnLoad", -1);
        persistent_->loaded_ = true;
    }
    return persistent_.get();
}

std::vector<Scene*> SceneManager::AllScenes() const {
    std::vector<Scene*> out;
    out.reserve(scenes_.size() + 1);
    for (const auto& s : scenes_) out.push_back(s.get());
    if (persistent_) out.push_back(persistent_.get());
    return out;
}

void SceneManager::Unload(Scene* scene) {
    auto it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it == scenes_.end()) return;
    // Marked before a new active scene is chosen, so neither this scene nor another one in the
    // middle of unloading is picked. The first remaining scene in load order takes over, or none.
    scene->unloading_ = true;
    if (active_ == scene) {
        active_ = nullptr;
        for (const auto& s : scenes_) {
            if (!s->unloading_) {
                active_ = s.get();
                break;
            }
        }
    }
    engine_.DestroySceneObjects(*scene);
    // Copied because erasing the scene frees its name, which the trace event still needs.
    const std::string name = scene->name();
    // Destruction callbacks may have loaded or unloaded scenes; find it again.
    it = std::find_if(scenes_.begin(), scenes_.end(), [&](const auto& s) { return s.get() == scene; });
    if (it != scenes_.end()) scenes_.erase(it);
    engine_.TraceEvent("scene_unloaded", {{"scene", name}});
}

void SceneManager::Activate(Pending& p) {
    auto owned = std::make_unique<Scene>(p.name, p.buildIndex);
    Scene* scene = owned.get();
    scene->loaded_ = true;
    scenes_.push_back(std::move(owned));
    if (p.mode == LoadSceneMode::Single) {
        // The new scene is listed and active before the old ones go, so unloading them never
        // leaves the manager without a scene.
        active_ = scene;
        // Unload erases from scenes_, so the scenes to remove are gathered first instead of being
        // unloaded while iterating over that list.
        std::vector<Scene*> old;
        for (const auto& s : scenes_) {
            if (s.get() != scene) old.push_back(s.get());
        }
        for (Scene* s : old) Unload(s);
    }
    // Set only around the builder, so that objects it creates land in this scene; cleared
    // afterwards so later ones do not.
    engine_.SetBuildingScene(scene);
    if (p.builder) p.builder(*scene);
    engine_.SetBuildingScene(nullptr);
    engine_.TraceEvent("scene_loaded", {{"scene", scene->name()}});
}

// For a queue of async load A and then plain load B, the first call marks A ready and stops, so B
// waits too. The next call activates A, if allowed, and then B.
void SceneManager::ProcessPending() {
    // Operations run in the order they were asked for; a held-back load holds back those after it.
    // Operations queued while this runs (by a scene's builder, say) wait for the next frame.
    const size_t count = pending_.size();
    size_t done = 0;
    for (; done < count; ++done) {
        if (pending_[done].kind == Pending::Load) {
            if (pending_[done].async && !pending_[done].ready) {
                // The load itself: ready now, activated at the end of a later frame.
                pending_[done].ready = true;
                pending_[done].op->progress_ = 0.9f;
                break;
            }
            if (pending_[done].async && !pending_[done].op->allowSceneActivation) break;
            // Worked on as a copy, because a builder or callback may queue more operations and the
            // growing vector would move its elements.
            Pending current = pending_[done];
            Activate(current);
            Finish(*current.op);
        } else {
            Pending current = pending_[done];
            // An earlier operation may already have destroyed the target, so addresses are
            // compared without touching it. The operation is finished either way.
            const bool stillLoaded = std::any_of(scenes_.begin(), scenes_.end(),
                                                 [&](const auto& s) { return s.get() == current.target; });
            if (stillLoaded) Unload(current.target);
            Finish(*current.op);
        }
    }
    // Removes just the operations that ran. A held-back load and everything queued behind it stay,
    // in order.
    pending_.erase(pending_.begin(), pending_.begin() + static_cast<std::ptrdiff_t>(done));
}

void SceneManager::Finish(AsyncOperation& op) {
    // Both values are set before the callback runs, so it sees a finished operation. The callback
    // is moved out first, which leaves the operation free to be given another one while it runs.
    op.progress_ = 1.0f;
    op.done_ = true;
    if (op.completed_) {
        auto callback = std::move(op.completed_);
        callback();
    }
}

void SceneManager::UnloadEverything() {
    pending_.clear();
    active_ = nullptr;
    // Destroying objects can run callbacks that create new ones, so the scenes are swept again
    // until a round finds no root objects. The limit of 8 keeps objects that recreate each other
    // from looping forever.
    for (int round = 0; round < 8; ++round) {
        bool any = false;
        for (Scene* s : AllScenes()) {
            if (!s->roots_.empty()) {
                any = true;
                s->unloading_ = true;
                engine_.DestroySceneObjects(*s);
            }
        }
        if (!any) break;
    }
    scenes_.clear();
    persistent_.reset();
}

}  // namespace rollover

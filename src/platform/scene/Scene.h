#pragma once
// Scenes and the scene manager. A scene is a named list of root objects; scenes are built by a
// registered builder (code, or a scene file through the content loader). Loads and unloads take
// effect at the end of the frame in which they were asked for.

#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace rollover {

class Engine;
class Object;

class Scene {
public:
    Scene(std::string name, int buildIndex) : name_(std::move(name)), buildIndex_(buildIndex) {}
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    [[nodiscard]] const std::string& name() const { return name_; }
    // Index in the build list, or -1 for a scene that is not in it.
    [[nodiscard]] int buildIndex() const { return buildIndex_; }
    [[nodiscard]] bool isLoaded() const { return loaded_; }
    [[nodiscard]] const std::vector<Object*>& rootObjects() const { return roots_; }

private:
    friend class Engine;
    friend class SceneManager;
    friend class Transform;

    std::string name_;
    int buildIndex_;
    bool loaded_ = false;
    bool unloading_ = false;
    std::vector<Object*> roots_;
};

enum class LoadSceneMode : uint8_t { Single, Additive };

// Progress of an asynchronous load or unload. A load is ready (progress 0.9) at the end of the frame
// it was asked in; it activates at the end of a later frame once allowSceneActivation is true, and
// is then done (progress 1).
class AsyncOperation {
public:
    bool allowSceneActivation = true;

    [[nodiscard]] float progress() const { return progress_; }
    [[nodiscard]] bool isDone() const { return done_; }
    // Called once when the operation is done.
    void OnCompleted(std::function<void()> callback) { completed_ = std::move(callback); }

private:
    friend class SceneManager;
    float progress_ = 0;
    bool done_ = false;
    std::function<void()> completed_;
};

using SceneBuilder = std::function<void(Scene&)>;

class SceneManager {
public:
    explicit SceneManager(Engine& engine);
    ~SceneManager();

    // Declares a scene that can be loaded by name or build index. The builder creates its root objects
    // (Object::Create inside it adds to the scene being built). A build index of -1 keeps the scene out
    // of the build list.
    void Register(std::string name, int buildIndex, SceneBuilder builder);
    [[nodiscard]] bool IsRegistered(std::string_view name) const;
    [[nodiscard]] int BuildIndexOf(std::string_view name) const;
    [[nodiscard]] std::string NameOfBuildIndex(int buildIndex) const;

    // Loads at the end of this frame. Single mode unloads every other loaded scene first and makes the
    // new one active. Unknown names are an error in the log and nothing happens (returns false).
    bool LoadScene(std::string_view name, LoadSceneMode mode = LoadSceneMode::Single);
    bool LoadScene(int buildIndex, LoadSceneMode mode = LoadSceneMode::Single);
    // nullptr when the scene is unknown.
    std::shared_ptr<AsyncOperation> LoadSceneAsync(std::string_view name,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Single);
    // Unloads at the end of this frame; nullptr when the scene is not loaded or is the last one.
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(std::string_view name);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(Scene* scene);

    [[nodiscard]] Scene* GetActiveScene() const { return active_; }
    bool SetActiveScene(Scene* scene);
    // Loaded scenes, in load order (the scene that survives loads is not counted).
    [[nodiscard]] int sceneCount() const { return static_cast<int>(scenes_.size()); }
    [[nodiscard]] Scene* GetSceneAt(int index) const;
    [[nodiscard]] Scene* GetSceneByName(std::string_view name) const;
    // The scene of objects that survive loads (created on first use).
    [[nodiscard]] Scene* persistentScene();
    // Every loaded scene in order, then the persistent scene if it exists.
    [[nodiscard]] std::vector<Scene*> AllScenes() const;

    // The engine calls this at the end of each frame.
    void ProcessPending();
    // Destroys every scene (engine teardown).
    void UnloadEverything();

private:
    struct Entry {
        std::string name;
        int buildIndex;
        SceneBuilder builder;
    };
    struct Pending {
        enum Kind { Load, Unload } kind;
        std::string name;
        int buildIndex = -1;
        SceneBuilder builder;
        LoadSceneMode mode = LoadSceneMode::Single;
        std::shared_ptr<AsyncOperation> op;
        bool async = false;
        Scene* target = nullptr;  // for unloads
        bool ready = false;       // async loads: ready since an earlier frame
    };

    bool Resolve(std::string_view name, int buildIndex, Entry& out) const;
    std::shared_ptr<AsyncOperation> Enqueue(const Entry& entry, LoadSceneMode mode, bool async);
    void Activate(Pending& p);
    void Unload(Scene* scene);
    static void Finish(AsyncOperation& op);

    Engine& engine_;
    std::vector<Entry> registry_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    std::unique_ptr<Scene> persistent_;
    Scene* active_ = nullptr;
    std::vector<Pending> pending_;
};

}  // namespace rollover

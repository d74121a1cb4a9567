/*
 * Reads the build list and scene files, and registers with the scene manager a callback that fills
 * each listed scene. LoadBuildList makes one SceneFile per entry and shares it between the build
 * list, the engine's ListedScenes state and the callback, so whichever of them parses it first
 * spares the others the work. Parsing checks everything, references included, before a scene is
 * built. Setting handlers live in a process-wide map and must be registered before a scene that
 * uses their keys is parsed, since an unknown key is an error.
 */
#include "platform/content/SceneFiles.h"

#include <map>

#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"

namespace rollover {

namespace {
// The scene files of the engine's build list, for reading them ahead.
struct ListedScenes {
    std::vector<std::shared_ptr<SceneFile>> files;
};

// The map is created on the first call, so handlers can be registered at any point of start-up,
// whatever the order of static initialisation.
std::map<std::string, SceneSettingHandler>& SettingHandlers() {
    static std::map<std::string, SceneSettingHandler> handlers;
    return handlers;
}
}  // namespace

void RegisterSceneSetting(std::string key, SceneSettingHandler handler) {
    SettingHandlers()[std::move(key)] = std::move(handler);
}

// On failure `out` may be partly filled, for example with the roots before the bad one, so callers
// should parse into a scratch object.
bool ParseSceneFile(const json& j, const std::string& file, TemplateLibrary& library, SceneFile& out,
                    ContentError& error) {
    if (!j.is_object()) {
        error = {file, "", "expected a scene object"};
        return false;
    }
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "name" && it.key() != "roots" && it.key() != "settings") {
            error = {file, JoinPath("", it.key()), "unknown key '" + it.key() + "'"};
            return false;
        }
    }
    if (auto n = j.find("name"); n != j.end()) {
        if (!n->is_string()) {
            error = {file, "/name", "expected a string"};
            return false;
        }
        out.name = n->get<std::string>();
    }
    if (auto s = j.find("settings"); s != j.end()) {
        if (!s->is_object()) {
            error = {file, "/settings", "expected an object"};
            return false;
        }
        for (auto it = s->begin(); it != s->end(); ++it) {
            auto h = SettingHandlers().find(it.key());
            if (h == SettingHandlers().end()) {
                error = {file, JoinPath("/settings", it.key()), "unknown scene setting '" + it.key() + "'"};
                return false;
            }
            if (!h->second(it.value(), nullptr, error)) {
                error.file = file;
                // A handler may leave the path empty or give one relative to its setting, which is
                // then put behind the setting's own path. A path that starts with '/' is taken as
                // complete and kept.
                if (error.jsonPath.empty() || error.jsonPath[0] != '/') {
                    error.jsonPath = JoinPath("/settings", it.key()) + error.jsonPath;
                }
                return false;
            }
        }
        out.settings = *s;
    }
    auto roots = j.find("roots");
    if (roots == j.end() || !roots->is_array()) {
        error = {file, "/roots", "a scene needs an array of root objects"};
        return false;
    }
    for (size_t i = 0; i < roots->size(); ++i) {
        TemplateNode node;
        if (!ParseNode((*roots)[i], file, JoinPath("/roots", i), library, node, error)) return false;
        out.roots.push_back(std::move(node));
    }
    // The forest points into out.roots, so it is built only after the last push_back; a growing
    // vector would move the nodes.
    std::vector<const TemplateNode*> forest;
    for (const TemplateNode& n : out.roots) forest.push_back(&n);
    // With a forest given, only the forest is walked and the first argument just fills the
    // parameter. A scene with an empty roots array therefore passes.
    return ValidateReferences(out.roots.empty() ? TemplateNode{} : out.roots.front(), file, error, &forest);
}

bool ParseListedScene(TemplateLibrary& library, SceneFile& scene, ContentError& error) {
    if (scene.parsed) return true;
    json j;
    if (!library.ReadJson(scene.path, j, error)) return false;
    // Parsing into a local leaves `scene` untouched on failure: parsed stays false, and the next
    // load tries again and reports the error anew.
    SceneFile parsed;
    if (!ParseSceneFile(j, library.FileOf(scene.path), library, parsed, error)) return false;
    // The name inside the scene file is not taken over; the scene keeps the name given by the
    // build list, under which it is registered.
    scene.settings = std::move(parsed.settings);
    scene.roots = std::move(parsed.roots);
    scene.parsed = true;
    return true;
}

bool ReadListedSceneAhead(std::string_view path) {
    for (const auto& scene : Engine::Current().State<ListedScenes>().files) {
        if (scene->path != path) continue;
        ContentError ignored;  // a bad file gives its error when its scene loads
        (void)ParseListedScene(TemplateLibrary::Current(), *scene, ignored);
        // True means that the path is listed, not that the file parsed well.
        return true;
    }
    return false;
}

// Entries are registered as they are read, so a fault in the third entry returns with the first
// two already registered and in `out`.
bool LoadBuildList(TemplateLibrary& library, SceneManager& scenes, BuildList& out, ContentError& error,
                   const std::string& firstScene) {
    json j;
    if (!library.ReadJson("scenes/build", j, error)) return false;
    const std::string file = library.FileOf("scenes/build");
    if (!j.is_object() || !j.contains("scenes") || !j["scenes"].is_array()) {
        error = {file, "/scenes", "expected an array of scenes"};
        return false;
    }
    if (auto s = j.find("start"); s != j.end()) {
        if (!s->is_string()) {
            error = {file, "/start", "expected a scene name"};
            return false;
        }
        out.start = s->get<std::string>();
    }
    const json& list = j["scenes"];
    for (size_t i = 0; i < list.size(); ++i) {
        const std::string path = JoinPath("/scenes", i);
        const json& e = list[i];
        if (!e.is_object() || !e.contains("name") || !e["name"].is_string() || !e.contains("index") ||
            !e["index"].is_number_integer() || !e.contains("file") || !e["file"].is_string()) {
            error = {file, path, "each scene needs \"index\" (integer), \"name\" and \"file\" (strings)"};
            return false;
        }
        auto scene = std::make_shared<SceneFile>();
        scene->buildIndex = e["index"].get<int>();
        scene->path = e["file"].get<std::string>();
        scene->name = e["name"].get<std::string>();
        // Exists decides whether the entry is refused; IsSafePath only picks the message, telling
        // a file that is not there from a path that is not allowed.
        if (!library.Exists(scene->path)) {
            error = {file, JoinPath(path, "file"),
                     TemplateLibrary::IsSafePath(scene->path)
                         ? "missing content file for '" + scene->path + "'"
                         : "bad resource path (must be relative and stay inside the content)"};
            return false;
        }
        out.scenes.push_back(scene);
        Engine::Current().State<ListedScenes>().files.push_back(scene);
        // The callback holds its own reference to the SceneFile, so it outlives `out`. It asks for
        // the current library when it runs and does not capture the reference passed in here.
        scenes.Register(scene->name, scene->buildIndex, [scene](Scene& target) {
            ContentError fault;
            if (!ParseListedScene(TemplateLibrary::Current(), *scene, fault)) {
                Log::Error(fault.ToString());
                Engine::Current().State<SceneContentFault>().reason = fault.ToString();
                return;
            }
            for (auto it = scene->settings.begin(); it != scene->settings.end(); ++it) {
                ContentError ignored;
                // Parsing has already found a handler for each key and had it accept the value, so
                // operator[] adds no empty entry here and the error is dropped. Settings are
                // applied before the roots are built.
                SettingHandlers()[it.key()](it.value(), &target, ignored);
            }
            std::vector<const TemplateNode*> roots;
            // The nodes are passed as const pointers and stay in the SceneFile, so loading the
            // scene again builds from the same parsed tree.
            for (const TemplateNode& n : scene->roots) roots.push_back(&n);
            BuildRoots(roots, &target, TemplateLibrary::Current().FileOf(scene->path));
        });
    }
    if (out.start.empty() && !out.scenes.empty()) out.start = out.scenes.front()->name;
    // The scene shown first is read now, so that its faults end the start at once.
    const std::string& first = firstScene.empty() ? out.start : firstScene;
    for (const auto& scene : out.scenes) {
        // The first entry with the name decides the result. A name that is not in the list parses
        // nothing, and the function answers true.
        if (scene->name == first) return ParseListedScene(library, *scene, error);
    }
    return true;
}

}  // namespace rollover

#pragma once
// Scenes as content: content/scenes/build.json lists the scenes by build index,
//   {"start": "Game", "scenes": [{"index": 1, "name": "Loading", "file": "scenes/Loading"}, ...]}
// and each scene file lists its root objects in the template format,
//   {"name": "Game", "settings": {...}, "roots": [{...}, {"prefab": "Prefabs/Player"}]}
// where a reference is a path from a root object's name ("Main Camera/Rig").

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/content/Template.h"

namespace rollover {

class SceneManager;
class TemplateLibrary;
class Scene;

struct SceneFile {
    std::string name;
    int buildIndex = -1;
    std::string path;  // resource path of the scene file
    // Read from the file the first time the scene is loaded (ParseListedScene).
    json settings = json::object();
    std::vector<TemplateNode> roots;
    bool parsed = false;
};

struct BuildList {
    std::string start;  // the scene the game starts with
    std::vector<std::shared_ptr<SceneFile>> scenes;
};

// The fault of the last listed scene that could not be loaded because its file (or a template it
// names) is bad; empty while every load went well. Whoever runs the engine ends the run with it.
struct SceneContentFault {
    std::string reason;
};

// Scene-wide settings ("settings" of a scene file) are read by the module that owns each key (the
// renderer reads "ambient" and "sky", say). A handler validates when scene is null and applies when
// it is not.
using SceneSettingHandler = std::function<bool(const json& value, Scene* scene, ContentError& error)>;
void RegisterSceneSetting(std::string key, SceneSettingHandler handler);

bool ParseSceneFile(const json& j, const std::string& file, TemplateLibrary& library, SceneFile& out,
                    ContentError& error);
// Reads build.json, checks that every scene file it lists is there and registers each scene with
// the scene manager. Only `firstScene` (the build list's start scene when empty) is parsed now, so
// its faults fail here; every other scene file is parsed when the scene is first loaded, and a bad
// one is then logged as an error, loads as an empty scene and is kept in SceneContentFault.
bool LoadBuildList(TemplateLibrary& library, SceneManager& scenes, BuildList& out, ContentError& error,
                   const std::string& firstScene = {});
// Parses a listed scene's file into `scene`, once (later calls answer true at once).
bool ParseListedScene(TemplateLibrary& library, SceneFile& scene, ContentError& error);
// Reads the scene file at resource path `path` ("scenes/Game") now, if the current engine's build
// list holds it, so that its scene loads without reading it; false when it holds no such file. A
// bad file is passed over here and gives its error when its scene loads.
bool ReadListedSceneAhead(std::string_view path);

}  // namespace rollover

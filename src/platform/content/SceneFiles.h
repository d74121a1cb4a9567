#pragma once
// Scenes as content: content/scenes/build.json lists the scenes by build index,
//   {"start": "Game", "scenes": [{"index": 1, "name": "Loading", "file": "scenes/Loading"}, ...]}
// and each scene file lists its root objects in the template format,
//   {"name": "Game", "settings": {...}, "roots": [{...}, {"prefab": "Prefabs/Player"}]}
// where a reference is a path from a root object's name ("Main Camera/Rig").

#include <functional>
#include <memory>
#include <string>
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
    json settings = json::object();
    std::vector<TemplateNode> roots;
};

struct BuildList {
    std::string start;  // the scene the game starts with
    std::vector<std::shared_ptr<const SceneFile>> scenes;
};

// Scene-wide settings ("settings" of a scene file) are read by the module that owns each key (the
// renderer reads "ambient" and "sky", say). A handler validates when scene is null and applies when
// it is not.
using SceneSettingHandler = std::function<bool(const json& value, Scene* scene, ContentError& error)>;
void RegisterSceneSetting(std::string key, SceneSettingHandler handler);

bool ParseSceneFile(const json& j, const std::string& file, TemplateLibrary& library, SceneFile& out,
                    ContentError& error);
// Reads build.json and every scene file it lists (so bad content fails at start-up), and registers
// each scene with the scene manager.
bool LoadBuildList(TemplateLibrary& library, SceneManager& scenes, BuildList& out, ContentError& error);

}  // namespace rollover

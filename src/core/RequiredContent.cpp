/*
 * Works out which resource paths must exist for a given number of normal levels and which of them
 * a template library lacks. A caller can read the count from a scene with LevelCountOfScene, bound
 * it, and pass it to MissingResources, which rebuilds the full list and keeps its order.
 */
#include "core/RequiredContent.h"

#include <algorithm>
#include <climits>
#include <cstdint>

#include "levels/Environment.h"

namespace rollover {

std::vector<std::string> RequiredResourcePaths(int levelCount) {
    std::vector<std::string> paths;
    // Level names count from zero: a levelCount of 3 asks for Level0, Level1 and Level2, and zero
    // or less asks for none.
    for (int i = 0; i < levelCount; ++i) paths.push_back("Prefabs/ShortLevels/Level" + std::to_string(i));
    paths.emplace_back("Prefabs/Roads/finishPref2");
    paths.emplace_back("Prefabs/EmojiParticles/EmojiParticle0");
    paths.emplace_back("Environments/RoadUp");
    paths.emplace_back("Environments/RoadDown");
    for (Environment e : kLevelEnvironments) {
        const std::string name(EnvironmentName(e));
        paths.push_back("Environments/" + name + "Environment");
        paths.push_back("Environments/" + name + "Up");
        paths.push_back("Environments/" + name + "Down");
    }
    return paths;
}

int LevelCountOfScene(const TemplateLibrary& library, const std::string& sceneFile) {
    json scene;
    ContentError error;
    // An unreadable scene gives the same -1 as one without a manager.
    if (!library.ReadJson(sceneFile, scene, error)) return -1;
    const json roots = scene.value("roots", json::array());
    for (const json& root : roots) {
        if (!root.is_object()) continue;
        for (const json& c : root.value("components", json::array())) {
            if (c.is_object() && c.value("type", "") == "GameManager") {
                const json count = c.value("levelCount", json(0));
                if (!count.is_number_integer()) return 0;
                // Unsigned values are capped apart because one above the int64_t maximum would
                // turn negative in the signed branch and end as 0. So 3000000000 gives INT_MAX,
                // and -5 gives 0 below.
                if (count.is_number_unsigned())
                    return static_cast<int>(std::min<uint64_t>(count.get<uint64_t>(), INT_MAX));
                return static_cast<int>(std::clamp<int64_t>(count.get<int64_t>(), 0, INT_MAX));
            }
        }
    }
    return -1;
}

std::vector<std::string> MissingResources(const TemplateLibrary& library, int levelCount) {
    std::vector<std::string> missing;
    for (const std::string& path : RequiredResourcePaths(levelCount)) {
        if (!library.Exists(path)) missing.push_back(path);
    }
    return missing;
}

}  // namespace rollover

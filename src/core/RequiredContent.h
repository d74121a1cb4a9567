#pragma once
// The resource paths the game loads by name while it runs. The program checks them at start-up
// (and a test checks the shipped content), so missing content is a clear message at launch
// instead of a surprise in the middle of a level.

#include <string>
#include <vector>

#include "platform/content/TemplateLibrary.h"

namespace rollover {

// Most level templates of one mode a game scene may count (content asking for more is an error).
inline constexpr int kMaxLevelTemplates = 10000;

// Every path the game asks for, given the number of normal level templates.
[[nodiscard]] std::vector<std::string> RequiredResourcePaths(int levelCount);

// The game scene's number of normal level templates (its game manager's levelCount, as written:
// the caller bounds it), or -1 when the scene has no game manager.
[[nodiscard]] int LevelCountOfScene(const TemplateLibrary& library, const std::string& sceneFile);

// The required paths that the library does not have.
[[nodiscard]] std::vector<std::string> MissingResources(const TemplateLibrary& library, int levelCount);

}  // namespace rollover

/*
 * Chooses a random environment for a level, turns environments into names, and repaints the shared
 * road materials to match one. The name table ties these together: its strings form the material
 * paths and are also registered as the names of the enum's values.
 */
#include "levels/Environment.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/render/RenderTypes.h"
#include "platform/render/ResourceLibrary.h"

namespace rollover {

namespace {
// Indexed by the enum's integer value, so the order has to match the enum: 4 gives "Snow".
constexpr std::array<std::string_view, 12> kNames = {"None",     "City",    "Jungle", "Western",
                                                     "Snow",     "Desert",  "Japan",  "Farm",
                                                     "Badlands", "Village", "Temple", "Chill"};
}  // namespace

Environment PickEnvironmentOtherThan(std::optional<Environment>& last) {
    std::vector<Environment> choices;
    for (Environment e : kLevelEnvironments) {
        // An empty `last` equals no environment, so a first draw has all ten choices; a `last`
        // from the list leaves nine.
        if (e != last) choices.push_back(e);
    }
    const Environment picked =
        choices[static_cast<size_t>(Random::Range(0, static_cast<int>(choices.size())))];
    last = picked;
    return picked;
}

std::string_view EnvironmentName(Environment environment) {
    const auto i = static_cast<int32_t>(environment);
    return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)]
                                                             : std::string_view{};
}

void ApplyRoadMaterials(Environment environment) {
    const std::string name(EnvironmentName(environment));
    if (name.empty()) return;
    // Loaded from content on first use: nothing else refers to the per-environment materials.
    for (const char* side : {"Up", "Down"}) {
        ContentError error;
        auto road = LoadMaterial(std::string("Environments/Road") + side, error);
        auto source = LoadMaterial("Environments/" + name + side, error);
        // Up and Down are copied separately, so a missing material on one side does not hold back
        // the other.
        if (road && source) road->CopyFrom(*source);
    }
}

void RegisterEnvironment(ComponentRegistry& registry) {
    std::vector<std::pair<std::string, Environment>> values;
    for (size_t i = 0; i < kNames.size(); ++i) values.emplace_back(kNames[i], static_cast<Environment>(i));
    registry.Enum<Environment>("Environment", std::move(values));
}

}  // namespace rollover

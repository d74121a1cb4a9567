#pragma once
// The visual environments of a level. The names are also parts of the environment resource paths
// ("Environments/" + name + "Environment"), so they never change.

#include <cstdint>
#include <string_view>

#include "platform/content/Registry.h"

namespace rollover {

enum class Environment : int32_t {
    None = 0,
    City = 1,
    Jungle = 2,
    Western = 3,
    Snow = 4,
    Desert = 5,
    Japan = 6,
    Farm = 7,
    Badlands = 8,
    Village = 9,
    Temple = 10,
    Chill = 11,
};

// "City" for City; empty for a value that names no environment.
[[nodiscard]] std::string_view EnvironmentName(Environment environment);

// Gives the shared road materials ("Environments/RoadUp", "Environments/RoadDown") the shader and
// properties of the environment's own ("Environments/" + name + "Up" / "Down"), in place. A missing
// material leaves its road as it was.
void ApplyRoadMaterials(Environment environment);

// Registers the enum under the name "Environment".
void RegisterEnvironment(ComponentRegistry& registry);

}  // namespace rollover

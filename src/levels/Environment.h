#pragma once
// The visual environments of a level. The names are also parts of the environment resource paths
// ("Environments/" + name + "Environment"), so they never change.

#include <array>
#include <cstdint>
#include <optional>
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

// The environments a normal, race or arena level may be given: every one but the chill run's.
inline constexpr std::array<Environment, 10> kLevelEnvironments{
    Environment::City,    Environment::Jungle, Environment::Western, Environment::Snow,
    Environment::Desert,  Environment::Japan,  Environment::Farm,    Environment::Badlands,
    Environment::Village, Environment::Temple};

// One of kLevelEnvironments drawn at random, never `last`; `last` becomes the one drawn.
[[nodiscard]] Environment PickEnvironmentOtherThan(std::optional<Environment>& last);

// "City" for City; empty for a value that names no environment.
[[nodiscard]] std::string_view EnvironmentName(Environment environment);

// Gives the shared road materials ("Environments/RoadUp", "Environments/RoadDown") the shader and
// properties of the environment's own ("Environments/" + name + "Up" / "Down"), in place. A missing
// material leaves its road as it was.
void ApplyRoadMaterials(Environment environment);

// Registers the enum under the name "Environment".
void RegisterEnvironment(ComponentRegistry& registry);

}  // namespace rollover

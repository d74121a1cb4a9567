#include "levels/Environment.h"

#include <array>
#include <string>
#include <utility>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/render/ResourceLibrary.h"

namespace rollover {

namespace {
constexpr std::array<std::string_view, 12> kNames = {"None",     "City",    "Jungle", "Western",
                                                     "Snow",     "Desert",  "Japan",  "Farm",
                                                     "Badlands", "Village", "Temple", "Chill"};
}  // namespace

std::string_view EnvironmentName(Environment environment) {
    const auto i = static_cast<int32_t>(environment);
    return i >= 0 && i < static_cast<int32_t>(kNames.size()) ? kNames[static_cast<size_t>(i)]
                                                             : std::string_view{};
}

void ApplyRoadMaterials(Environment environment) {
    const std::string name(EnvironmentName(environment));
    if (name.empty()) return;
    auto& materials = Engine::Current().State<MaterialLibrary>();
    for (const char* side : {"Up", "Down"}) {
        auto road = materials.Get(std::string("Environments/Road") + side);
        auto source = materials.Get("Environments/" + name + side);
        if (road && source) road->CopyFrom(*source);
    }
}

void RegisterEnvironment(ComponentRegistry& registry) {
    std::vector<std::pair<std::string, Environment>> values;
    for (size_t i = 0; i < kNames.size(); ++i) values.emplace_back(kNames[i], static_cast<Environment>(i));
    registry.Enum<Environment>("Environment", std::move(values));
}

}  // namespace rollover

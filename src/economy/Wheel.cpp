/*
 * Turns wheel values into names and publishes the same names to the component registry. Both paths
 * read one table, so its order has to follow the enumerators in the header.
 */
#include "economy/Wheel.h"

#include <array>
#include <utility>

namespace rollover {

namespace {
// Indexed by the wheel's value.
constexpr std::array<std::string_view, kWheelCount> kWheelNames{
    "RareA",   "RareB",   "RareC",   "RareD",   "RareE",   "RareF",   "RareG",   "RareH",
    "RareI",   "EpicA",   "EpicB",   "EpicC",   "EpicD",   "EpicE",   "EpicF",   "LegendA",
    "LegendB", "LegendC", "LegendD", "LegendE", "LegendF", "LegendG", "LegendH", "LegendI",
};
}  // namespace

std::string_view WheelName(Wheel wheel) {
    const auto value = static_cast<int32_t>(wheel);
    // IsWheel keeps a cast number such as 24 or -1 from indexing outside the table; value 9 gives
    // "EpicA".
    return IsWheel(value) ? kWheelNames[static_cast<size_t>(value)] : std::string_view{};
}

void RegisterWheel(ComponentRegistry& registry) {
    std::vector<std::pair<std::string, Wheel>> values;
    values.reserve(kWheelNames.size());
    for (int i = 0; i < kWheelCount; ++i) {
        values.emplace_back(std::string(kWheelNames[static_cast<size_t>(i)]), static_cast<Wheel>(i));
    }
    registry.Enum<Wheel>("Wheel", std::move(values));
}

}  // namespace rollover

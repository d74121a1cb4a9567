#pragma once
// The player's wheels in three tiers: rare (bought with coins), epic (given for an advertisement)
// and legend (found in chests). Values are stored in the unlocked-wheels list and index the wheel
// models, so they never change.

#include <cstdint>
#include <string_view>

#include "platform/content/Registry.h"

namespace rollover {

enum class Wheel : int32_t {
    RareA = 0,
    RareB = 1,
    RareC = 2,
    RareD = 3,
    RareE = 4,
    RareF = 5,
    RareG = 6,
    RareH = 7,
    RareI = 8,
    EpicA = 9,
    EpicB = 10,
    EpicC = 11,
    EpicD = 12,
    EpicE = 13,
    EpicF = 14,
    LegendA = 15,
    LegendB = 16,
    LegendC = 17,
    LegendD = 18,
    LegendE = 19,
    LegendF = 20,
    LegendG = 21,
    LegendH = 22,
    LegendI = 23,
};

// Number of wheels; every value from 0 to kWheelCount - 1 is a wheel.
inline constexpr int kWheelCount = 24;

[[nodiscard]] constexpr bool IsWheel(int32_t value) {
    return value >= 0 && value < kWheelCount;
}

// The enumerator's name ("RareA"), which is also the suffix of the wheel's texture paths. Empty for
// a value that names no wheel.
[[nodiscard]] std::string_view WheelName(Wheel wheel);

// Registers the enum under the name "Wheel".
void RegisterWheel(ComponentRegistry& registry);

}  // namespace rollover

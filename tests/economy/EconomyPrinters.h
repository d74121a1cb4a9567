#pragma once
// Readable names of items and wheels in test failure messages.

#include <ostream>

#include "economy/Item.h"
#include "economy/Wheel.h"

namespace rollover {

inline void PrintTo(Item item, std::ostream* os) {
    const std::string_view name = ItemName(item);
    if (name.empty()) {
        *os << "Item(" << static_cast<int>(item) << ")";
    } else {
        *os << name;
    }
}

inline void PrintTo(Wheel wheel, std::ostream* os) {
    const std::string_view name = WheelName(wheel);
    if (name.empty()) {
        *os << "Wheel(" << static_cast<int>(wheel) << ")";
    } else {
        *os << name;
    }
}

}  // namespace rollover

#pragma once
// How scripted input (--input "tap" lines, the bot) finds UI elements. The UI canvas fills these in
// the engine's state; without a canvas they are empty and taps are an error.

#include <functional>
#include <string>
#include <string_view>

#include "platform/math/Math.h"

namespace rollover {

struct UiAutomation {
    // Centre in screen pixels of the active UI object at `path` (from the canvas root); false with the
    // reason when there is none.
    std::function<bool(std::string_view path, Vector2& centre, std::string& error)> locate;
    // Path of the UI element a press at `position` reaches ("" when none).
    std::function<std::string(Vector2 position)> hitPath;
};

}  // namespace rollover

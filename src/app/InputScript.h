#pragma once
// Scripted input for --input: JSON lines, each with the runner frame it happens on.
//   {"frame": 30, "pointer": "down", "x": 270, "y": 300}
//   {"frame": 31, "pointer": "move", "x": 300, "y": 300}
//   {"frame": 40, "pointer": "up"}
//   {"frame": 50, "touch": "began", "finger": 1, "x": 10, "y": 20}     (began, moved, ended)
//   {"frame": 60, "scroll": 1}                                         (vertical steps)
//   {"frame": 90, "tap": "MainMenuPanel/ShopButton"}   (press at its centre, release next frame)
//   {"frame": 120, "focus": false}

#include <string>
#include <vector>

#include "platform/input/Input.h"

namespace rollover::app {

struct ScriptedEvent {
    enum class Kind : uint8_t { PointerDown, PointerMove, PointerUp, Touch, Scroll, Tap, Focus } kind;
    long long frame = 0;
    int line = 0;
    Vector2 position{0, 0};
    bool hasPosition = false;
    int finger = 0;
    TouchPhase phase = TouchPhase::Began;
    float scroll = 0;
    std::string path;
    bool focus = true;
};

// Reads a script; false with "<file>:<line>: <reason>" on bad input.
bool LoadInputScript(const std::string& file, std::vector<ScriptedEvent>& out, std::string& error);
bool ParseInputScript(const std::string& text, const std::string& file, std::vector<ScriptedEvent>& out,
                      std::string& error);

}  // namespace rollover::app

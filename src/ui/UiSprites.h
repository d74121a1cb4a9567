#pragma once
// What the menus need of the sprite atlas: the sprite of a wheel's picture, and a lookup that
// reports a missing sprite once, so a screen shown again and again warns only the first time.

#include <string>

#include "economy/Wheel.h"

namespace rollover {

class Engine;

// "Wheel" + the wheel's name ("WheelEpicC"): the sprite of its picture.
[[nodiscard]] std::string WheelSprite(Wheel wheel);

// Whether the engine's atlas has `sprite`. When it has not, `warning` is logged, the first time
// that warning comes up on this engine only.
[[nodiscard]] bool HasSpriteOrWarnOnce(Engine& engine, const std::string& sprite, const std::string& warning);

}  // namespace rollover

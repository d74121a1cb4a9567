#pragma once
// The player's reduced-motion choice for the current engine. Effects read it to play gentler (fewer,
// slower and smaller movements, no flashes); camera shakes are stopped by the shake service, which
// SetReduced switches too. Gameplay never reads it, so a level plays the same either way.

namespace rollover {

class ReducedMotion {
public:
    [[nodiscard]] static bool On();
    static void Set(bool reduced);

private:
    bool reduced_ = false;
};

}  // namespace rollover

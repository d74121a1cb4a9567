#pragma once
// Game time of the current engine, in seconds (double precision). Frame n of a headless run has time
// n/60. Inside FixedUpdate, time() is the fixed step's time and deltaTime() the fixed step (0.02).

namespace rollover {

inline constexpr double kFixedDeltaTime = 0.02;
// Game-time comparisons allow this much slack so that 60 frames of 1/60 s make exactly one second.
inline constexpr double kTimeEpsilon = 1e-6;

struct Time {
    [[nodiscard]] static double time();
    [[nodiscard]] static float deltaTime();
    [[nodiscard]] static float fixedDeltaTime() { return static_cast<float>(kFixedDeltaTime); }
    [[nodiscard]] static double fixedTime();
    // Real seconds since the engine started, unaffected by pauses (the desktop's clock).
    [[nodiscard]] static double realtimeSinceStartup();
    [[nodiscard]] static int frameCount();
};

}  // namespace rollover

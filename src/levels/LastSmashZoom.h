#pragma once
// A short zoom on a level's last smash: the camera's field of view narrows quickly by a few percent,
// then eases back to exactly where it was, about half a second in all. Only the picture changes (no
// pose, no time scale), so the level plays the same; with reduced motion there is none.

#include "platform/render/Camera.h"

namespace rollover {

struct LastSmashZoom {
    static constexpr float kDepth = 0.08f;    // the share of the field of view taken at the deepest
    static constexpr double kSeconds = 0.55;  // the whole zoom, in and out
    static constexpr float kPeakAt = 0.25f;   // where in the zoom it is deepest (0 to 1)

    // The share of the field of view at fraction t (0 to 1) of the zoom: 1 at both ends.
    [[nodiscard]] static float ShareAt(float t);
    // Starts the zoom on `camera`; nothing when one is running on it already or with reduced motion.
    static void Play(Camera& camera);
};

}  // namespace rollover

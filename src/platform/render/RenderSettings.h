#pragma once
// Scene-wide render state kept in the engine: the ambient colour, the sky and the blob shadows.
// Game code reaches it through RenderSettings::Current(). The screen size is the engine's Screen
// (platform/ui/Screen.h), kept up to date by the window and the renderer.

#include <memory>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/ui/Screen.h"

namespace rollover {

struct RenderSettings {
    RenderSettings();

    // The ambient ("sky") colour added to every lit surface; surfaces facing down get a little less.
    Color ambientLight{0.52f, 0.56f, 0.64f, 1};
    // The sky drawn behind cameras that clear with the sky (a "Sky" material). Starts as a soft
    // blue gradient; nullptr makes those cameras clear with their background colour instead.
    std::shared_ptr<Material> skybox;

    // Soft round shadows under renderers that cast shadows, on the horizontal plane at
    // shadowPlaneHeight, shifted away from the light. Strength is the darkest alpha (0 to 1).
    bool shadows = true;
    float shadowPlaneHeight = 0.0f;
    float shadowStrength = 0.35f;
    // A shadow fades out as its object rises this far above the plane.
    float shadowFadeHeight = 3.0f;

    // The current engine's settings.
    [[nodiscard]] static RenderSettings& Current();
};

}  // namespace rollover

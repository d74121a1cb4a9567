/*
 * Combines the running sums of several Paintables into one share per channel, and registers the
 * paint components with their editable fields under text names.
 */
#include "platform/paint/PaintChannelCounter.h"

#include "platform/content/Registry.h"
#include "platform/paint/PaintBrush.h"
#include "platform/paint/Paintable.h"
#include "platform/render/ParticleSystem.h"
#include "platform/scene/Object.h"

namespace rollover {

Vector4 PaintChannelCounter::ratios() const {
    double sums[4] = {0, 0, 0, 0};
    double texels = 0;
    // Sums and texels are pooled before dividing, so larger coverage weighs more: 100 fully opaque
    // texels beside 300 transparent ones give an alpha share of 0.25.
    for (const Paintable* paintable : GetComponentsInChildren<Paintable>()) {
        if (!paintable->counted) continue;
        for (int c = 0; c < 4; ++c)
            sums[c] += static_cast<double>(paintable->channelSums()[static_cast<size_t>(c)]);
        texels += paintable->coveredTexels();
    }
    // Avoids dividing by zero when no Paintable is counted or none has mapped texels yet.
    if (texels <= 0) return {0, 0, 0, 0};
    const double full = texels * 255.0;
    return {static_cast<float>(sums[0] / full), static_cast<float>(sums[1] / full),
            static_cast<float>(sums[2] / full), static_cast<float>(sums[3] / full)};
}

// The strings are independent of the member pointers beside them, so renaming a C++ member does
// not change its registered name.
void RegisterPaintTypes(ComponentRegistry& registry) {
    registry.Enum<PaintBlendMode>("PaintBlendMode",
                                  {{"Paint", PaintBlendMode::Paint}, {"Erase", PaintBlendMode::Erase}});
    registry.Add<Paintable>("Paintable")
        .Field("textureSize", &Paintable::textureSize)
        .Field("clearColor", &Paintable::clearColor)
        .Field("counted", &Paintable::counted);
    registry.Add<PaintBrush>("PaintBrush")
        .Field("particles", &PaintBrush::particles)
        .Field("color", &PaintBrush::color)
        .Field("blendMode", &PaintBrush::blendMode)
        .Field("radius", &PaintBrush::radius)
        .Field("strength", &PaintBrush::strength)
        .Field("maxDistance", &PaintBrush::maxDistance);
    registry.Add<PaintChannelCounter>("PaintChannelCounter");
}

}  // namespace rollover

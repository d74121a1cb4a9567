#pragma once
// PaintChannelCounter: the painted share of each colour channel over the counted textures: every
// active, counted Paintable in its object's hierarchy (the object itself included). A share is the
// mean channel value over the covered texels, 0 to 1, weighted by each texture's covered texels;
// with a transparent starting picture the alpha share is how much of the surface is painted.
// Cheap to ask every frame: it adds up sums the Paintables keep.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rollover {

class PaintChannelCounter : public Component {
public:
    // (r, g, b, a) shares; all 0 when nothing is counted.
    [[nodiscard]] Vector4 ratios() const;
    [[nodiscard]] float alphaRatio() const { return ratios().w; }
};

void RegisterPaintTypes(class ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// Light: the scene's directional light, shining along its object's forward (+z). The first
// enabled light on an active object is used; without one, a soft default light from above.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rollover {

class Light : public Component {
public:
    Color color{1.0f, 0.96f, 0.9f, 1};
    float intensity = 1.0f;

    // The direction the light travels (its object's forward).
    [[nodiscard]] Vector3 direction() const;

    void OnEnable() override;
    void OnDisable() override;
};

}  // namespace rollover

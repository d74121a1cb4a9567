#pragma once
// A piece of a break-apart object that flies off when its object frees it. The launch is written
// on the piece's held (kinematic) rigid body, which keeps it until the simulation takes the body
// over, so the piece leaves with it on the step its object lets go, whichever kind frees it.

#include "platform/content/Codecs.h"
#include "platform/content/Registry.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rollover {

class BurstPiece : public Component {
public:
    // Units per second and degrees per second, in the axes of the piece's parent.
    Vector3 velocity{0, 0, 0};
    Vector3 spin{0, 0, 0};

    // A piece shown with its container (the burst of a container-swap object) arms itself here.
    void OnEnable() override;
    // Again once the object stands in its level, in case it was turned after it was built.
    void Start() override;

private:
    void Arm();
};

void RegisterBurstPiece(ComponentRegistry& registry);

}  // namespace rollover

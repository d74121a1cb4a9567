#pragma once
// A rider or vehicle shown on the wheel. Its animation runs at a speed proportional to the wheel's.

#include <cstdint>

#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class PlayerDecoration : public Component {
public:
    // Values index the children of the wheel's decoration container; None hides them all.
    enum class Type : int32_t { None = -1, Stickman = 0, Hamster = 1, Truck = 2, Jeep = 3, Roller = 4 };

    // Animation speed per unit of wheel speed (units/s).
    float coefficent = 1;
    // May be absent: the decoration then stands still.
    Ref<Animator> animator;

    // speed: the wheel's speed along the track, positive towards right.
    void UpdateSpeed(float speed);

    void Start() override;
};

void RegisterPlayerDecoration(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// A pit stop of the chill run: a small building over the road with a door that opens as the wheel
// rolls in. Its kind says what it offers: a wheel on a display stand (WheelStore), a choice of the
// objects of the next section (SmashStore) or a wheel wash (WheelWash). Its trigger volume, tagged
// "PitStopTarget", reports the wheel to the chill level.

#include <cstdint>
#include <optional>

#include "economy/Wheel.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Player;
class Target;

class PitStop final : public Component {
public:
    enum class Type : int32_t { WheelStore = 0, SmashStore = 1, WheelWash = 2 };

    Type type = Type::WheelStore;
    Ref<Target> target;
    // Both play their "Start" state when the wheel enters; either may be absent.
    Ref<Animator> doorAnimator;
    Ref<Animator> wheelAnimator;
    // The wheel on the display stand (wheel stores only).
    Ref<Player> player;

    // Shows `wheel` on the display stand and keeps it as the wheel on offer. Without a stand
    // nothing happens.
    void UpdateWheel(Wheel wheel);
    // Opens the door (and, in a wheel store, raises the display stand).
    void PlayAnimation();
    // The wheel on offer; empty until UpdateWheel stores one.
    [[nodiscard]] std::optional<Wheel> wheel() const { return wheel_; }

private:
    std::optional<Wheel> wheel_;
};

[[nodiscard]] const char* PitStopTypeName(PitStop::Type type);

void RegisterPitStop(ComponentRegistry& registry);

}  // namespace rollover

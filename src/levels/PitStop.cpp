/*
 * Puts a wheel on a pit stop's display stand, starts its animations and gives its types their
 * names. The stand and both animators are optional, and each is checked before use.
 */
#include "levels/PitStop.h"

#include "levels/Target.h"
#include "player/Player.h"

namespace rollover {

void PitStop::UpdateWheel(Wheel wheel) {
    Player* stand = player.get();
    if (!stand) return;
    stand->UpdateWheel(wheel);
    // Stored only after a stand took the wheel, so without one wheel() keeps its earlier value.
    wheel_ = wheel;
}

void PitStop::PlayAnimation() {
    if (type == Type::WheelWash) return;
    if (Animator* door = doorAnimator.get()) door->SetBool("Start", true);
    if (type != Type::WheelStore) return;
    if (Animator* stand = wheelAnimator.get()) stand->SetBool("Start", true);
}

const char* PitStopTypeName(PitStop::Type type) {
    switch (type) {
        case PitStop::Type::WheelStore:
            return "WheelStore";
        case PitStop::Type::SmashStore:
            return "SmashStore";
        case PitStop::Type::WheelWash:
            return "WheelWash";
    }
    // Reached only by a value outside the enum, such as one cast from an integer.
    return "";
}

void RegisterPitStop(ComponentRegistry& registry) {
    // These names repeat those in PitStopTypeName, so a new type needs an entry in both.
    registry.Enum<PitStop::Type>("PitStop.Type", {{"WheelStore", PitStop::Type::WheelStore},
                                                  {"SmashStore", PitStop::Type::SmashStore},
                                                  {"WheelWash", PitStop::Type::WheelWash}});
    registry.Add<PitStop>("PitStop")
        .Field("type", &PitStop::type)
        .Field("target", &PitStop::target)
        .Field("doorAnimator", &PitStop::doorAnimator)
        .Field("wheelAnimator", &PitStop::wheelAnimator)
        .Field("player", &PitStop::player);
}

}  // namespace rollover

#include "ui/SuccessConfetti.h"

#include "platform/render/ParticleSystem.h"

namespace rollover {

void SuccessConfetti::Hide() {
    Display(false);
    for (ParticleSystem* system : GetComponentsInChildren<ParticleSystem>()) system->SetTime(0);
}

}  // namespace rollover

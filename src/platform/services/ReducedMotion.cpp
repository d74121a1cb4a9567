/*
 * Keeps the flag in the engine's own state, and Set also passes it on to the shake service.
 */
#include "platform/services/ReducedMotion.h"

#include "platform/loop/Engine.h"
#include "platform/services/CameraShake.h"

namespace rollover {

bool ReducedMotion::On() {
    return Engine::Current().State<ReducedMotion>().reduced_;
}

void ReducedMotion::Set(bool reduced) {
    Engine::Current().State<ReducedMotion>().reduced_ = reduced;
    CameraShakeService::Current().SetSuppressed(reduced);
}

}  // namespace rollover

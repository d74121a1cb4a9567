#include "platform/services/Haptics.h"

#include <SDL.h>

#include "platform/loop/Engine.h"

namespace rollover {

struct LocalHapticService::Device {
    SDL_Haptic* haptic = nullptr;
    bool subsystem = false;
};

HapticService& HapticService::Current() {
    Engine& engine = Engine::Current();
    if (HapticService* s = engine.Service<HapticService>()) return *s;
    engine.SetService<HapticService>(std::make_shared<LocalHapticService>());
    return *engine.Service<HapticService>();
}

LocalHapticService::LocalHapticService() : device_(std::make_unique<Device>()) {
    // Only look for a device when one might exist; no device is the usual desktop case.
    if (SDL_InitSubSystem(SDL_INIT_HAPTIC) != 0) return;
    device_->subsystem = true;
    if (SDL_NumHaptics() > 0) {
        device_->haptic = SDL_HapticOpen(0);
        if (device_->haptic && SDL_HapticRumbleInit(device_->haptic) != 0) {
            SDL_HapticClose(device_->haptic);
            device_->haptic = nullptr;
        }
    }
}

LocalHapticService::~LocalHapticService() {
    if (device_->haptic) SDL_HapticClose(device_->haptic);
    if (device_->subsystem) SDL_QuitSubSystem(SDL_INIT_HAPTIC);
}

void LocalHapticService::Play(HapticPattern pattern) {
    if (!enabled) return;
    const bool success = pattern == HapticPattern::Success;
    // The trace shows each pattern played, so headless runs (no device) can be checked.
    Engine::Current().TraceEvent(
        "haptic", {{"pattern", success ? "success" : "failure"}, {"device", device_->haptic != nullptr}});
    // A short light tap for success, a longer strong buzz for failure.
    if (device_->haptic) SDL_HapticRumblePlay(device_->haptic, success ? 0.35f : 0.8f, success ? 40 : 250);
}

}  // namespace rollover

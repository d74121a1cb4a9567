#include "wash/WashSceneController.h"

#include <utility>

#include "platform/log/Log.h"

namespace rollover {

// Interim: until the wash bay exists the wash completes at once, so a chill run never stalls on it.
void WashSceneController::LoadWashScene(Player& /*player*/, std::function<void()> completion_) {
    Log::Warning("[WashSceneController] The wash bay is not available; skipping the wash.");
    completion = std::move(completion_);
    if (completion) {
        auto run = std::move(completion);
        completion = nullptr;
        run();
    }
}

}  // namespace rollover

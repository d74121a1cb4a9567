/*
 * Starts one wash on its own wheel through the scene controller and counts it when its completion
 * runs; an abandoned wash is not counted.
 */
#include "wash/WashPreview.h"

#include <string>

#include "platform/loop/EngineShortcuts.h"
#include "platform/render/Decal.h"
#include "player/Player.h"
#include "wash/WashSceneController.h"

namespace rollover {

void WashPreview::Start() {
    Player* wheelToWash = player.get();
    WashSceneController* controller = WashSceneController::Instance();
    if (!wheelToWash || !controller) {
        Log::Error("[WashPreview] No wheel to wash (player) in this scene.");
        return;
    }
    wheelToWash->UpdateWheel(wheel);
    // The completion may run after this object is destroyed, so it holds a Ref and checks it.
    const Ref<WashPreview> self(this);
    controller->LoadWashScene(*wheelToWash, [self] {
        if (WashPreview* preview = self.get()) {
            ++preview->washesDone;
            Log::Info("[WashPreview] Wash done.");
        }
    });
}

}  // namespace rollover

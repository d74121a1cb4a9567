#pragma once
// The loading scene's loader: shows the loading canvas, loads the game scene in the background
// with its activation held back, and lets it take over once the minimum display time has run out.

#include <memory>

#include "platform/content/Registry.h"
#include "platform/loop/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/scene/Scene.h"
#include "platform/ui/Image.h"

namespace rollover {

// Set by whoever runs the engine while the loading screen should stay up past its minimum time
// (the renderer still building its pipelines); the loader lets the game in once it is clear.
struct LoadingHold {
    bool held = false;
};

class LoadAsync : public Component {
public:
    // Remaining minimum display time, counting down while isTriggerManual is set.
    float targetTime = 0;
    int loadedSceneIndex = 2;
    Ref<Object> loadingCanvas;
    // The countdown and the switch run only while this is set.
    bool isTriggerManual = false;

    // The loader started most recently, or null.
    [[nodiscard]] static LoadAsync* GlobalAsync();

    // Starts the load and turns the countdown on (for a button or an animation event).
    void TriggerManually();

    void Start() override;
    void Update() override;

    // How far the loading screen is, from 0 to 1: the smaller of the load's progress (its scene
    // built and waiting counts as done) and the share of the minimum display time gone by.
    [[nodiscard]] float DisplayedProgress() const;

private:
    Sequence LoadScene();

    std::shared_ptr<AsyncOperation> async_;
    bool timerIsEnded_ = false;
    float initialTargetTime_ = 0;
};

// The loading screen's bar: fills `fill` with the most recent loader's DisplayedProgress.
class LoadingBar : public Component {
public:
    Ref<Image> fill;
    void Update() override;
};

void RegisterLoadAsync(ComponentRegistry& registry);

}  // namespace rollover

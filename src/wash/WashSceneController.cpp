/*
 * Runs one wash at a time in an additively loaded scene. LoadWashScene stores the player and
 * completion, turns the main camera's object off and requests the bay; StartWashing, called from
 * the bay, copies the wheel. CompleteWashing and Abandon both finish through EndWash, which
 * restores the camera and drops the references, but only CompleteWashing clears the game wheel's
 * decals and runs the completion.
 */
#include "wash/WashSceneController.h"

#include <utility>

#include "platform/loop/EngineShortcuts.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Scene.h"
#include "player/Player.h"
#include "wash/PaintablePlayer.h"
#include "wash/WashManager.h"

namespace rollover {

void WashSceneController::LoadWashScene(Player& player_, std::function<void()> completion_) {
    if (washing()) {
        Log::Warning("[WashSceneController] A wash is already under way; this one is ignored.");
        return;
    }
    completion = std::move(completion_);
    player = &player_;
    camera = Camera::Main();
    if (Camera* main = camera.get()) main->object().SetActive(false);

    SceneManager& scenes = object().engine().scenes();
    std::shared_ptr<AsyncOperation> load = scenes.LoadSceneAsync(kSceneName, LoadSceneMode::Additive);
    if (!load) {
        Log::Error(std::string("[WashSceneController] The wash scene '") + kSceneName +
                   "' is not in the build list; the wash ends at once.");
        CompleteWashing();
        return;
    }
    // Set only once a load exists, so a failed request leaves UnloadScene nothing to do.
    sceneRequested_ = true;
    // The load can outlast this object, so the callback checks a Ref.
    const Ref<WashSceneController> self(this);
    load->OnCompleted([self] {
        WashSceneController* controller = self.get();
        SceneManager& manager = Engine::Current().scenes();
        if (!controller || !controller->washing()) {
            // The wash was given up while the bay was still loading: it goes again at once.
            if (Scene* bay = manager.GetSceneByName(kSceneName)) manager.UnloadSceneAsync(bay);
            return;
        }
        if (!Engine::Current().FindObjectOfType<WashManager>()) {
            Log::Error(std::string("[WashSceneController] The wash scene '") + kSceneName +
                       "' has no WashManager; the wash ends at once.");
            controller->CompleteWashing();
        }
    });
}

void WashSceneController::StartWashing(PaintablePlayer& paintable) {
    paintablePlayer = &paintable;
    paintable.CloneFromPlayer(player.get());
}

void WashSceneController::CompleteWashing() {
    if (!washing()) return;
    if (Player* washed = player.get()) washed->ClearDecals();
    // The first call tears the wash down and returns the completion, the second runs it, so the
    // caller's code starts with the camera restored and the references cleared.
    EndWash()();
}

void WashSceneController::WashSceneGone() {
    // Cleared first so that EndWash does not ask to unload a scene that is already going.
    sceneRequested_ = false;
    if (washing() && !quitting_) Abandon("the wash scene was unloaded before the wash was done");
}

void WashSceneController::Update() {
    // The wheel can disappear while its wash runs; ending the wash here gives the main camera
    // back.
    if (washing() && !player) Abandon("the washed wheel is gone");
}

void WashSceneController::Abandon(const std::string& why) {
    Log::Warning("[WashSceneController] Wash abandoned: " + why + ".");
    EndWash();
}

std::function<void()> WashSceneController::EndWash() {
    auto run = std::exchange(completion, nullptr);
    UnloadScene();
    RestoreCamera();
    paintablePlayer.reset();
    player.reset();
    return run;
}

void WashSceneController::RestoreCamera() {
    if (Camera* main = camera.get()) main->object().SetActive(true);
    camera.reset();
}

void WashSceneController::UnloadScene() {
    if (!sceneRequested_) return;
    sceneRequested_ = false;
    SceneManager& scenes = object().engine().scenes();
    if (Scene* scene = scenes.GetSceneByName(kSceneName)) scenes.UnloadSceneAsync(scene);
}

}  // namespace rollover

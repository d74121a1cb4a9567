#pragma once
// WashSceneController: the process-wide holder that opens the wheel-wash bay on top of the game
// scene, hands it the wheel to wash and runs the caller's completion when the wash is over.
//
// One wash at a time: LoadWashScene switches the game's main camera off and loads "WashScene"
// additively; the bay's WashManager calls StartWashing on its first frame and CompleteWashing from
// its done button, which clears the game wheel's decals, unloads the bay, switches the camera back
// on and runs the completion once. A bay that cannot wash (no such scene, no WashManager in it,
// one missing its nozzle or wheel copy) is logged and completes at once. When the wash is cut
// short — the bay unloaded by someone else, or the washed wheel destroyed because the game left
// the mode — the camera comes back, the bay goes, and the completion is dropped without running.

#include <functional>
#include <string>

#include "core/Singleton.h"

namespace rollover {

class Camera;
class PaintablePlayer;
class Player;

class WashSceneController final : public Singleton<WashSceneController> {
public:
    static constexpr const char* kSceneName = "WashScene";

    // Opens the wash bay for player's wheel; completion runs once the person is done washing.
    // Ignored (with a warning) while a wash is under way.
    void LoadWashScene(Player& player, std::function<void()> completion);
    // The bay's first frame: keeps its wheel copy and dresses it as the game's wheel.
    void StartWashing(PaintablePlayer& paintable);
    // The done button: ends the wash and runs the completion (at most once per wash).
    void CompleteWashing();
    // The bay's manager is going away.
    void WashSceneGone();

    [[nodiscard]] bool washing() const { return static_cast<bool>(completion); }
    [[nodiscard]] Player* washedPlayer() const { return player.get(); }

    void Update() override;

protected:
    void OnSingletonQuit() override { quitting_ = true; }

private:
    void RestoreCamera();
    void UnloadScene();
    void Abandon(const std::string& why);
    // Ends the wash (the bay unloaded, the camera back) and hands over the completion to run, if any.
    std::function<void()> EndWash();

    std::function<void()> completion;
    Ref<PaintablePlayer> paintablePlayer;
    Ref<Player> player;
    bool sceneRequested_ = false;
    bool quitting_ = false;  // the process is ending: the bay goes with everything else
    Ref<Camera> camera;
};

}  // namespace rollover

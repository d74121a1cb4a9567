#pragma once
// WashSceneController: the process-wide holder that opens the wheel-wash bay on top of the game
// scene, hands it the wheel to wash and runs the caller's completion when the wash is over.

#include <functional>

#include "core/Singleton.h"

namespace rollover {

class Player;

class WashSceneController final : public Singleton<WashSceneController> {
public:
    // Opens the wash bay for player's wheel; completion runs once the person is done washing.
    void LoadWashScene(Player& player, std::function<void()> completion);

private:
    std::function<void()> completion;
};

}  // namespace rollover

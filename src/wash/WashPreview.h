#pragma once
// WashPreview: a developer scene's driver that opens the wash bay without a chill run. On its first
// frame it shows `wheel` on `player` and asks the wash holder to wash it; `washesDone` counts the
// completions (the bot and tests read it).

#include "economy/Wheel.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Player;

class WashPreview : public Component {
public:
    Ref<Player> player;
    Wheel wheel = Wheel::RareA;
    int washesDone = 0;

    void Start() override;
};

}  // namespace rollover

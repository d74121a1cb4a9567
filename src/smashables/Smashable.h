#pragma once
// Base of every object the wheel smashes.

#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "player/Player.h"
#include "smashables/ISmashable.h"

namespace rollover {

class Level;

class Smashable : public Component {
public:
    Ref<ISmashable> smashDelegate;
    // Set by the owning level before the object's first frame.
    Ref<Level> level;
    // Which wheel smashes this object.
    Player::Type playerType = Player::Type::Player;
    // How many smash reports the object is worth.
    int hp = 1;
};

void RegisterSmashable(ComponentRegistry& registry);

}  // namespace rollover

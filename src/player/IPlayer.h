#pragma once

namespace rollover {

class Player;

// Receiver of a wheel's events (its level), in slot order.
class IPlayer {
public:
    virtual ~IPlayer() = default;
    // Every value the horizontal recognizer delivers, before the wheel moves; not after a fail.
    virtual void PlayerDidMove(Player& player) = 0;
    // A touch has begun; the body's constraints are already switched to touch mode.
    virtual void PlayerDidStartTouching(Player& player) = 0;
    // The touch has ended; constraints are released and, in tap-and-hold mode, the fling cancelled.
    virtual void PlayerDidEndTouching(Player& player) = 0;
};

}  // namespace rollover

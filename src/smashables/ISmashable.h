#pragma once

namespace rollover {

class Smashable;

// Receiver of smash reports (the level).
class ISmashable {
public:
    virtual ~ISmashable() = default;
    // One report per hit; beforeHp and currentHp are the object's hit points around the hit.
    virtual void SmashableDidSmash(Smashable& smashable, int beforeHp, int currentHp) = 0;
};

}  // namespace rollover

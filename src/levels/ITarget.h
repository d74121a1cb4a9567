#pragma once

namespace rollover {

class Target;

// Receiver of a target's contacts (its level), in slot order.
class ITarget {
public:
    virtual ~ITarget() = default;
    virtual void TargetDidHitPlayer(Target& target) = 0;
    virtual void TargetDidHitAIPlayer(Target& target) = 0;
};

}  // namespace rollover

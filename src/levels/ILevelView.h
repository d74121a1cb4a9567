#pragma once
// What the objects inside a level read of it: its kind and state, the wheel's bounds, whether it
// shakes on smashes, and its root, below which its wheels and its level-long effects live. The
// level (Level) implements it; the wheel and the smashables hold it, so they depend on this
// header and not on the level itself.

#include <cstdint>

namespace rollover {

class Transform;

// The level modes.
enum class LevelKind : int32_t { Normal = 0, Race = 1, Arena = 2, Chill = 3, Scale = 4 };

// The states of the level state machine.
enum class LevelState : int32_t {
    Loaded = 0,
    CountDown = 1,
    Started = 2,
    FinishTutorial = 3,
    Finishing = 4,
    Succeed = 5,
    Failed = 6,
    PitStop = 7,
};

class ILevelView {
public:
    virtual ~ILevelView() = default;
    [[nodiscard]] virtual LevelKind type() const = 0;
    [[nodiscard]] virtual LevelState currentState() const = 0;
    // Limits of the wheel's travel: the left bound is the larger z, the right bound the smaller.
    [[nodiscard]] virtual float leftBound() const = 0;
    [[nodiscard]] virtual float rightBound() const = 0;
    [[nodiscard]] virtual bool shakeOnSmash() const = 0;
    // The transform of the level's root object.
    [[nodiscard]] virtual Transform& rootTransform() = 0;
};

}  // namespace rollover

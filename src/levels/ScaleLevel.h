#pragma once
// A level the wheel rolls through by itself once started: holding a finger down grows the wheel in
// height and depth so it flattens bigger objects, and lifting it shrinks the wheel back, to pass
// under low beams. Everything else works as in a normal level.

#include "levels/Level.h"
#include "platform/tween/TweenService.h"

namespace rollover {

class ScaleLevel : public Level {
public:
    // Pan value given to the wheel on every physics step while started.
    float speed = 10;
    // Growth factor while a finger is down, and the seconds growing or shrinking takes.
    float scale = 3;
    float scaleDuration = 0.3f;

    [[nodiscard]] Type type() const override { return Type::Scale; }
    void PlayerDidStartTouching(Player& player) override;
    void PlayerDidEndTouching(Player& player) override;

    void Start() override;
    void FixedUpdate() override;

private:
    void ScalePlayer(bool up);
    void OnScaleTween(const Vector3& value);

    Vector3 defaultPlayerScale_{1, 1, 1};
    Vector3 maxPlayerScale_{3, 3, 3};
    TweenHandle scaleTween_;
};

void RegisterScaleLevel(ComponentRegistry& registry);

}  // namespace rollover

#include "levels/ScaleLevel.h"

#include "platform/loop/Engine.h"

namespace rollover {

void ScaleLevel::Start() {
    Level::Start();
    if (const Player* wheel = player.get()) defaultPlayerScale_ = wheel->transform().localScale();
    maxPlayerScale_ = defaultPlayerScale_ * scale;
}

void ScaleLevel::FixedUpdate() {
    if (state != State::Started) return;
    if (Player* wheel = player.get()) wheel->MoveBy(speed);
}

void ScaleLevel::PlayerDidStartTouching(Player& p) {
    Level::PlayerDidStartTouching(p);
    ScalePlayer(true);
}

void ScaleLevel::PlayerDidEndTouching(Player& p) {
    Level::PlayerDidEndTouching(p);
    ScalePlayer(false);
}

void ScaleLevel::ScalePlayer(bool up) {
    const Player* wheel = player.get();
    if (!wheel) return;
    // The newest touch decides: a grow still running when the finger lifts would otherwise keep
    // pulling the wheel up against the shrink until it ended.
    scaleTween_.Cancel();
    scaleTween_ = object()
                      .engine()
                      .tweens()
                      .ValueVector(object(), wheel->transform().localScale(),
                                   up ? maxPlayerScale_ : defaultPlayerScale_, scaleDuration,
                                   [this](Vector3 v) { OnScaleTween(v); })
                      .SetEase(Ease::Linear);
}

void ScaleLevel::OnScaleTween(const Vector3& value) {
    // Height and depth only: the width along the axle stays.
    if (Player* wheel = player.get())
        wheel->transform().SetLocalScale({defaultPlayerScale_.x, value.y, value.z});
}

void RegisterScaleLevel(ComponentRegistry& registry) {
    registry.Add<ScaleLevel, Level>("ScaleLevel")
        .Field("speed", &ScaleLevel::speed)
        .Field("scale", &ScaleLevel::scale)
        .Field("scaleDuration", &ScaleLevel::scaleDuration);
}

}  // namespace rollover

/*
 * Starts two tweens, one for the angles and one for the offset, when the player's collider enters
 * while rolling in a new direction. The angle tween writes the main camera's transform; the offset
 * tween writes the offset of CameraFollow, which then eases the camera's position towards it.
 * Triggers share one start angle per engine, so a glide carries on from where the previous one
 * left the camera. The defaults are zero until UpdateDefaults is called.
 */
#include "player/CameraTrigger.h"

#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/services/CameraShake.h"
#include "platform/tween/TweenService.h"

namespace rollover {

Vector3& CameraTrigger::lastSetRotation() {
    return Engine::Current().State<CameraTriggerShared>().lastSetRotation;
}

void CameraTrigger::UpdateDefaults(const Vector3& offset, const Vector3& rotation) {
    defaultOffset_ = offset;
    defaultRotation_ = rotation;
    lastSetRotation() = rotation;
}

void CameraTrigger::Start() {
    camera_ = Camera::Main();
    if (Camera* cam = camera_.get()) cameraFollow_ = cam->GetComponent<CameraFollow>();
}

void CameraTrigger::OnTriggerEnter(Collider& other) {
    if (shouldIgnore || !other.object().CompareTag("Player")) return;
    Player* wheel = player.get();
    if (!wheel) return;

    Vector3 goalOffset;
    Vector3 goalRotation;
    // state_ holds the side last chosen, so entering twice while rolling right starts one glide;
    // an entry to the left in between arms the right again. A still wheel changes nothing.
    if (wheel->direction == Direction::right && state_ != State::Forward) {
        state_ = State::Forward;
        goalOffset = forwardOffset;
        goalRotation = forwardRotation;
    } else if (wheel->direction == Direction::left && state_ != State::Backward) {
        state_ = State::Backward;
        goalOffset = useDefaultForBackwards ? defaultOffset_ : backwardOffset;
        goalRotation = useDefaultForBackwards ? defaultRotation_ : backwardRotation;
    } else {
        return;
    }

    // Only this trigger's own glides are stopped; another trigger's keep running.
    TweenService& tweens = Engine::Current().tweens();
    // Without this, a quick reversal would leave the old glide and the new one writing the same
    // values in turn.
    tweens.Cancel(object());
    tweens
        .ValueVector(object(), lastSetRotation(), goalRotation, duration,
                     [this](Vector3 v) { tweenOnRotationCallback(v); })
        .SetEase(Ease::OutQuad)
        .OnComplete([this] { tweenOnRotationCompleteCallback(); });
    // Without a CameraFollow the glide has equal ends, and its callback finds nothing to write.
    const Vector3 fromOffset = cameraFollow_ ? cameraFollow_->offset : goalOffset;
    tweens
        .ValueVector(object(), fromOffset, goalOffset, duration,
                     [this](Vector3 v) { tweenOnOffsetCallback(v); })
        .SetEase(Ease::OutQuad);
    Log::Info("Rot & Offset " + math::ToString(goalRotation) + ", " + math::ToString(goalOffset));
}

void CameraTrigger::tweenOnRotationCallback(const Vector3& newValue) {
    Camera* cam = camera_.get();
    if (!cam) return;
    cam->transform().SetLocalEulerAngles(newValue);
    // Stored on every step, so a glide cut short still leaves its current angles as the next
    // start. They are read back from the transform, in the form it reports.
    lastSetRotation() = cam->transform().localEulerAngles();
}

void CameraTrigger::tweenOnRotationCompleteCallback() {
    // The shake service gets the world rotation, not the local angles tweened above, once the
    // glide has reached its goal.
    if (Camera* cam = camera_.get())
        CameraShakeService::Current().SetRestRotation(cam->transform().rotation());
}

void CameraTrigger::tweenOnOffsetCallback(const Vector3& newValue) {
    if (CameraFollow* follow = cameraFollow_.get()) follow->offset = newValue;
}

void RegisterCameraTrigger(ComponentRegistry& registry) {
    registry.Add<CameraTrigger>("CameraTrigger")
        .Field("forwardOffset", &CameraTrigger::forwardOffset)
        .Field("forwardRotation", &CameraTrigger::forwardRotation)
        .Field("backwardOffset", &CameraTrigger::backwardOffset)
        .Field("backwardRotation", &CameraTrigger::backwardRotation)
        .Field("useDefaultForBackwards", &CameraTrigger::useDefaultForBackwards)
        .Field("shouldIgnore", &CameraTrigger::shouldIgnore)
        .Field("duration", &CameraTrigger::duration)
        .Field("player", &CameraTrigger::player);
}

}  // namespace rollover

#pragma once
// A volume on the track that glides the camera's offset and angles when the wheel rolls into it:
// to the forward values when rolling right, to the backward values (or the level's defaults) when
// rolling left. Each glide of the angles starts from the angles the last glide (of any trigger)
// wrote, kept per engine.

#include <cstdint>

#include "platform/content/Registry.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "player/CameraFollow.h"
#include "player/Player.h"

namespace rollover {

// Shared by every camera trigger of one engine.
struct CameraTriggerShared {
    // The camera angles the last glide or UpdateDefaults wrote.
    Vector3 lastSetRotation{0, 0, 0};
};

class CameraTrigger : public Component {
public:
    enum class State : int32_t { Idle = 0, Forward = 1, Backward = 2 };

    Vector3 forwardOffset{0, 0, 0};
    // Camera local Euler angles in degrees.
    Vector3 forwardRotation{0, 0, 0};
    Vector3 backwardOffset{0, 0, 0};
    Vector3 backwardRotation{0, 0, 0};
    // Rolling left restores the level's defaults instead of the backward values.
    bool useDefaultForBackwards = true;
    // A trigger acts only where content has cleared this.
    bool shouldIgnore = true;
    // Seconds per glide.
    float duration = 0;
    // The level's wheel; its direction picks forward or backward.
    Ref<Player> player;

    // Stores the level's defaults and makes `rotation` the start of the next angle glide.
    void UpdateDefaults(const Vector3& offset, const Vector3& rotation);
    [[nodiscard]] State state() const { return state_; }

    static Vector3& lastSetRotation();

    void Start() override;
    void OnTriggerEnter(Collider& other) override;

private:
    void tweenOnRotationCallback(const Vector3& newValue);
    void tweenOnRotationCompleteCallback();
    void tweenOnOffsetCallback(const Vector3& newValue);

    State state_ = State::Idle;
    Ref<Camera> camera_;
    Ref<CameraFollow> cameraFollow_;
    Vector3 defaultOffset_{0, 0, 0};
    Vector3 defaultRotation_{0, 0, 0};
};

void RegisterCameraTrigger(ComponentRegistry& registry);

}  // namespace rollover

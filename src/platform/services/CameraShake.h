#pragma once
// One-shot camera shakes. A CameraShaker component on the camera object does the shaking: while any
// shake runs, it writes the camera's world rotation in LateUpdate as the rest rotation times a smooth
// noise rotation, and writes the rest rotation back exactly when the last shake ends. Disabling the
// component ends its shakes (the rest rotation is restored).

#include <vector>

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class CameraShaker;

class CameraShakeService {
public:
    // The service of the current engine.
    [[nodiscard]] static CameraShakeService& Current();

    // Starts a shake: `magnitude` in degrees at full strength, `roughness` in noise cycles per second,
    // ramping in over fadeIn seconds and out over fadeOut seconds. Ignored without an enabled shaker.
    void ShakeOnce(float magnitude, float roughness, float fadeIn, float fadeOut);
    // While suppressed (the player asked for reduced motion) no shake starts; those running end at
    // once, the camera back at its rest rotation on the shaker's next late update.
    void SetSuppressed(bool suppressed);
    [[nodiscard]] bool suppressed() const { return suppressed_; }
    // The world rotation shakes return to.
    void SetRestRotation(const Quaternion& worldRotation) { restRotation_ = worldRotation; }
    [[nodiscard]] const Quaternion& restRotation() const { return restRotation_; }
    [[nodiscard]] bool isShaking() const { return !shakes_.empty(); }
    [[nodiscard]] size_t activeShakes() const { return shakes_.size(); }
    // The full-strength magnitude of the strongest shake running (0 when none is).
    [[nodiscard]] float strongestMagnitude() const;

private:
    friend class CameraShaker;
    struct Shake {
        float magnitude, roughness, fadeIn, fadeOut;
        double start;
        float seed;
    };
    Quaternion restRotation_{1, 0, 0, 0};
    std::vector<Shake> shakes_;
    Ref<CameraShaker> shaker_;
    float nextSeed_ = 0;
    bool suppressed_ = false;
};

class CameraShaker : public Component {
public:
    // How strongly each axis of the noise turns the camera.
    Vector3 rotationInfluence{1, 1, 1};

    void OnEnable() override;
    void OnDisable() override;
    void LateUpdate() override;

private:
    bool wasShaking_ = false;
};

// Smooth noise in [-1, 1] (value noise with smoothstep), the same on every platform.
[[nodiscard]] float SmoothNoise(float x, float seed);

}  // namespace rollover

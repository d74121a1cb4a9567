#pragma once
// Turns a one-finger drag along one screen axis into a signed value on every fixed step, and after
// release keeps delivering a decaying fling value until the momentum has died away. Values are pixel
// distances times a gain; the receiver decides what they mean.

#include <array>

#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "player/IPanGestureRecognizer.h"

namespace rollover {

class PanGestureRecognizer : public Component {
public:
    enum class Direction : int { horizontal = 0, vertical = 1 };

    Direction direction = Direction::horizontal;
    // Gain of the fling: applied when the fling velocity is computed at release and again when each
    // fling value is delivered.
    float speed = 1;
    // Gain of the drag values delivered while the finger is down.
    float dragSpeed = 1;
    // Fling decay: after each fling value the velocity is multiplied by (10 - damping) * 0.1; 0 or
    // less switches fling delivery off.
    float damping = 1;
    // Upper bound on the magnitude of the fling velocity taken from one release.
    float velocityLimit = 0;
    Ref<IPanGestureRecognizer> panDelegate;

    // Sets the fling velocity to 0 and empties the history; does not end a touch, calls nobody.
    void ForceStop();
    [[nodiscard]] float GetVelocity() const { return velocity_; }
    [[nodiscard]] bool IsTouching() const { return isTouching_; }

    void Update() override;
    void FixedUpdate() override;

private:
    void AddPositionToHistory(float position);
    [[nodiscard]] float GetLastPosition() const { return historyCount_ == 0 ? 0.0f : history_[0]; }
    [[nodiscard]] static float UnitsWithSpeed(float unit, float s) { return unit * s * 0.1f; }
    void ValueChanged(float value);
    void EndTouch();

    bool isTouching_ = false;
    // Newest first, at most three entries: a fixed array, so no step allocates.
    std::array<float, 3> history_{};
    int historyCount_ = 0;
    float velocity_ = 0;
    float lastMousePos_ = 0;
};

void RegisterPanGestureRecognizer(ComponentRegistry& registry);

}  // namespace rollover

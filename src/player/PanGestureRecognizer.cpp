/*
 * Update samples the pointer and looks for press and release on each frame, while FixedUpdate
 * turns the samples into values at the physics rate; lastMousePos_ carries the position between
 * the two. During a touch, a step delivers the movement since the previous step and adds to the
 * history. The release turns that history into velocity_, which later steps deliver and shrink
 * until it is cut to 0.
 */
#include "player/PanGestureRecognizer.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"

namespace rollover {

namespace {
// -1 below 0, +1 otherwise (0 counts as positive).
float Sign(float v) {
    return v < 0 ? -1.0f : 1.0f;
}
}  // namespace

void PanGestureRecognizer::AddPositionToHistory(float position) {
    // Shifts from the back so that no entry is overwritten before it is copied: a, b, c with a new
    // d becomes d, a, b.
    for (int i = std::min(historyCount_, 2); i > 0; --i)
        history_[static_cast<size_t>(i)] = history_[static_cast<size_t>(i - 1)];
    history_[0] = position;
    historyCount_ = std::min(historyCount_ + 1, 3);
}

void PanGestureRecognizer::ValueChanged(float value) {
    if (IPanGestureRecognizer* d = panDelegate.get()) d->PanGestureRecognizerDidChangeValue(*this, value);
}

void PanGestureRecognizer::ForceStop() {
    velocity_ = 0;
    historyCount_ = 0;
}

void PanGestureRecognizer::Update() {
    const Input& input = Engine::Current().input();
    const Vector2 pointer = input.mousePosition();
    lastMousePos_ = direction == Direction::horizontal ? pointer.x : pointer.y;

    if (!isTouching_) {
        if (!input.GetMouseButtonDown(0)) return;
        // The frame's one UI hit test answers for the primary pointer (mouse or first finger).
        if (input.IsPointerOverUI()) return;
        if (IPanGestureRecognizer* d = panDelegate.get()) {
            if (!d->PanGestureRecognizerShouldStartListening(*this)) return;
        }
        // Gives the first fixed step a point to measure from; an empty history would measure from
        // 0.
        AddPositionToHistory(lastMousePos_);
        isTouching_ = true;
        if (IPanGestureRecognizer* d = panDelegate.get()) d->PanGestureRecognizerDidStartListening(*this);
        return;  // a release is never looked for in the frame a touch began
    }
    if (!input.GetMouseButtonUp(0)) return;
    EndTouch();
}

void PanGestureRecognizer::EndTouch() {
    // A release after ForceStop emptied the history yields no fling (there is nothing to measure).
    if (historyCount_ > 0) {
        const float oldest = history_[static_cast<size_t>(historyCount_ - 1)];
        // With a 0.02 s frame, 60 pixels since the oldest of 3 entries and a speed of 10, this is
        // 0.02 * 60 / 3 * 10 * 0.5 = 2.
        const float a =
            Time::deltaTime() * (lastMousePos_ - oldest) / static_cast<float>(historyCount_) * speed * 0.5f;
        const float m = std::min(std::fabs(a), velocityLimit);
        // Earlier velocity survives only a touch so short that no fixed step ran in it. A release
        // the same way adds to it; an opposite one replaces it.
        velocity_ = Sign(velocity_) == Sign(a) ? velocity_ + Sign(a) * m : Sign(a) * m;
    }
    isTouching_ = false;
    historyCount_ = 0;
    if (IPanGestureRecognizer* d = panDelegate.get()) d->PanGestureRecognizerDidEndListening(*this);
}

void PanGestureRecognizer::FixedUpdate() {
    if (isTouching_) {
        const float d = lastMousePos_ - GetLastPosition();
        // A jump of 100 pixels counts as 60. The other 40 are dropped, not delivered later,
        // because the history takes the full position.
        const float step = Sign(d) * std::min(std::fabs(d), 60.0f);
        velocity_ = 0;
        ValueChanged(UnitsWithSpeed(step, dragSpeed));
        AddPositionToHistory(lastMousePos_);
        return;
    }
    if (velocity_ == 0 || damping <= 0) return;
    ValueChanged(UnitsWithSpeed(velocity_ / Time::fixedDeltaTime(), speed));
    velocity_ *= (10.0f - damping) * 0.1f;
    // Multiplying alone would leave an ever smaller tail. With damping 1 a velocity of 2 drops
    // below this limit after 51 steps, about a second at 0.02 s each.
    if (std::fabs(velocity_) < 0.01f) velocity_ = 0;
}

void RegisterPanGestureRecognizer(ComponentRegistry& registry) {
    registry.Enum<PanGestureRecognizer::Direction>(
        "PanGestureRecognizer.Direction", {{"horizontal", PanGestureRecognizer::Direction::horizontal},
                                           {"vertical", PanGestureRecognizer::Direction::vertical}});
    registry.Add<PanGestureRecognizer>("PanGestureRecognizer")
        .Field("direction", &PanGestureRecognizer::direction)
        .Field("speed", &PanGestureRecognizer::speed)
        .Field("dragSpeed", &PanGestureRecognizer::dragSpeed)
        .Field("damping", &PanGestureRecognizer::damping)
        .Field("velocityLimit", &PanGestureRecognizer::velocityLimit)
        .Field("panDelegate", &PanGestureRecognizer::panDelegate);
}

}  // namespace rollover

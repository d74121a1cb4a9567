/*
 * Keeps a slider's value within its range and turns pointer positions into values, which reach
 * bindings and listeners through SetValue only when the stored value changes.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/scene/Object.h"

namespace rollover {

float Slider::Conform(float v) const {
    // The range may run backwards, but std::clamp needs its bounds in order.
    const float lo = std::min(minValue, maxValue), hi = std::max(minValue, maxValue);
    v = std::clamp(v, lo, hi);
    return wholeNumbers ? std::round(v) : v;
}

void Slider::SetValueWithoutNotify(float v) {
    value_ = Conform(v);
}

void Slider::SetValue(float v) {
    const float next = Conform(v);
    if (next == value_) return;
    value_ = next;
    InvokeBindings(onValueChanged, name(), value_);
    // Calls a copy, so a listener may add another without invalidating the loop.
    const auto listeners = listeners_;
    for (const auto& l : listeners) l(value_);
}

float Slider::normalizedValue() const {
    if (maxValue == minValue) return 0.0f;
    // A reversed range works too: from 10 to 0, value 2.5 gives -7.5 / -10 = 0.75.
    return std::clamp((value_ - minValue) / (maxValue - minValue), 0.0f, 1.0f);
}

void Slider::OnUiPress(Vector2 position, const UiRect& rect) {
    OnUiDrag(position, rect);
}

void Slider::OnUiDrag(Vector2 position, const UiRect& rect) {
    const float width = rect.size().x;
    if (width <= 0) return;
    const float t = std::clamp((position.x - rect.min.x) / width, 0.0f, 1.0f);
    SetValue(minValue + (maxValue - minValue) * t);
}

}  // namespace rollover

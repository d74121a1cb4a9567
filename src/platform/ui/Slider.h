#pragma once
// Slider: a horizontal track from minValue (left) to maxValue (right) with a fill and a round handle.
// Pressing or dragging on it sets the value from the pointer's x. Any change of the value through
// SetValue or a drag fires onValueChanged (the new value is the argument of bindings without args)
// and the listeners; SetValueWithoutNotify changes it silently.

#include <functional>
#include <vector>

#include "platform/ui/Selectable.h"
#include "platform/ui/UiBinding.h"

namespace rollover {

class Slider : public Selectable {
public:
    float minValue = 0.0f;
    float maxValue = 1.0f;
    // Values are rounded to whole numbers.
    bool wholeNumbers = false;
    std::vector<UiValueBinding> onValueChanged;
    Color trackColor = Color::FromBytes(60, 60, 80, 220);
    Color fillColor = Color::FromBytes(80, 200, 255);
    Color handleColor = Color::white;

    [[nodiscard]] float value() const { return value_; }
    // Clamps (and rounds, with wholeNumbers); fires when the stored value changes.
    void SetValue(float v);
    void SetValueWithoutNotify(float v);
    // 0 to 1 along the track.
    [[nodiscard]] float normalizedValue() const;

    void AddListener(std::function<void(float)> listener) { listeners_.push_back(std::move(listener)); }

    void OnUiPress(Vector2 position, const UiRect& rect) override;
    void OnUiDrag(Vector2 position, const UiRect& rect) override;

private:
    [[nodiscard]] float Conform(float v) const;
    float value_ = 0.0f;
    std::vector<std::function<void(float)>> listeners_;
};

}  // namespace rollover

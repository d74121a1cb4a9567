#pragma once
// A labelled slider of the editor build panel: its title, the slider and its value with two
// decimals, reporting each change to its delegate.

#include <string>

#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"

namespace rollover {

class EditorSlider;

class IEditorSlider {
public:
    virtual ~IEditorSlider() = default;
    virtual void EditorSliderValueChanged(EditorSlider& slider, float value) = 0;
};

class EditorSlider : public Component {
public:
    Ref<Text> titleText;
    Ref<Slider> slider;
    Ref<Text> valueText;
    std::string title;
    Ref<IEditorSlider> sliderDelegate;

    void Start() override;

    [[nodiscard]] float Value() const;
    // Sets the slider (which reports the change), then the labels.
    void SetValue(float value);
    void UpdateAppearance();
    // Bound to the slider's change (in the content): the labels, then the delegate.
    void OnSliderValueChanged();
};

void RegisterEditorSlider(ComponentRegistry& registry);

}  // namespace rollover

/*
 * Keeps the labels and the delegate in step with the slider. A change reaches the listener added
 * in Start, which calls OnSliderValueChanged; that redraws the labels first, then gives the
 * delegate the value read back from the slider.
 */
#include "ui/EditorSlider.h"

#include <cstdio>

namespace rollover {

void EditorSlider::Start() {
    // The listener holds a Ref instead of a raw pointer, so a call after this component is gone
    // does nothing.
    if (Slider* s = slider.get())
        s->AddListener([self = Ref<EditorSlider>(this)](float) {
            if (EditorSlider* me = self.get()) me->OnSliderValueChanged();
        });
    UpdateAppearance();
}

float EditorSlider::Value() const {
    const Slider* s = slider.get();
    return s ? s->value() : 0.0f;
}

void EditorSlider::SetValue(float value) {
    if (Slider* s = slider.get()) s->SetValue(value);
    // Redraws even when no report came back, for instance with no slider set, when the value reads
    // 0.00.
    UpdateAppearance();
}

void EditorSlider::UpdateAppearance() {
    if (Text* t = titleText.get()) t->text = title;
    if (Text* v = valueText.get()) {
        char buffer[32];
        std::snprintf(buffer, sizeof buffer, "%.2f", static_cast<double>(Value()));
        v->text = buffer;
    }
}

void EditorSlider::OnSliderValueChanged() {
    UpdateAppearance();
    if (IEditorSlider* d = sliderDelegate.get()) d->EditorSliderValueChanged(*this, Value());
}

void RegisterEditorSlider(ComponentRegistry& registry) {
    registry.Add<EditorSlider>("EditorSlider")
        .Field("titleText", &EditorSlider::titleText)
        .Field("slider", &EditorSlider::slider)
        .Field("valueText", &EditorSlider::valueText)
        .Field("title", &EditorSlider::title)
        .Operation("OnSliderValueChanged", &EditorSlider::OnSliderValueChanged);
}

}  // namespace rollover

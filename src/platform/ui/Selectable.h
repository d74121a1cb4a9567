#pragma once
// Selectable: the base of UI elements that take presses (buttons, sliders, drop-downs). The UI system
// gives the press to the nearest selectable on the hit object or its ancestors, then the drags and
// the release to that same element. A non-interactable element still takes the press (it is UI for
// the hit test) but reacts to nothing.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/ui/RectTransform.h"

namespace rollover {

class Selectable : public Component {
public:
    bool interactable = true;
    // Multiplies the element's own image while it is held, and while it is not interactable.
    Color pressedTint = Color(0.78f, 0.78f, 0.78f, 1.0f);
    Color disabledTint = Color(0.7f, 0.7f, 0.7f, 0.6f);

    // True between the press on this element and the release.
    [[nodiscard]] bool held() const { return held_; }
    // The tint its images are drawn with now.
    [[nodiscard]] Color CurrentTint() const;

    // Called by the UI system on an interactable element; `rect` is the element's screen rectangle.
    virtual void OnUiPress(Vector2 /*position*/, const UiRect& /*rect*/) {}
    virtual void OnUiDrag(Vector2 /*position*/, const UiRect& /*rect*/) {}
    // `over`: the release happened over this same element.
    virtual void OnUiRelease(bool /*over*/) {}

private:
    friend class UiSystem;
    bool held_ = false;
};

}  // namespace rollover

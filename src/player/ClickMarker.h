#pragma once
// The click listener's showcase receiver: it moves its marker to every point its listener reports,
// lifts it a little while the press lasts, and counts the presses in a label.

#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"
#include "player/ClickListener.h"

namespace rollover {

class ClickMarker : public Component, public IClickListener {
public:
    Ref<ClickListener> listener;
    Ref<Object> marker;
    Ref<Text> label;
    // Height of the marker above the reported point while the press lasts, and after it.
    float liftWhilePressed = 0.6f;
    float restHeight = 0.25f;

    void Awake() override;

    bool ClickListenerShouldBeginListening(ClickListener& clickListener) override;
    void ClickListenerDidReceiveClick(ClickListener& clickListener, Vector3 worldPosition) override;
    void ClickListenerDidEndListening(ClickListener& clickListener) override;

private:
    int presses_ = 0;
    Vector3 last_{0, 0, 0};
};

void RegisterClickMarker(ComponentRegistry& registry);

}  // namespace rollover

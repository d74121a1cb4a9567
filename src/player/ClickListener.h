#pragma once
// Turns a press, a drag and a release of the primary pointer into points on a horizontal plane at
// the listener's own height, reported to a delegate. It listens either through the pointer
// callbacks of its object's collider (only presses on the object count) or by polling the pointer
// every frame (presses anywhere count, over UI elements too).

#include "platform/content/Registry.h"
#include "platform/math/Math.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "player/IClickListener.h"

namespace rollover {

class ClickListener : public Component {
public:
    enum class ListenType : uint8_t { MouseEvent = 0, Update = 1 };

    ListenType type = ListenType::MouseEvent;
    // Horizontal, through the listener's height; built on the first frame.
    Plane plane;
    // A press was accepted and drags are being reported.
    bool shouldTrack = false;
    Ref<IClickListener> clickDelegate;

    void Start() override;
    void Update() override;
    void OnPointerDown(const PointerEventData& event) override;
    void OnPointerDrag(const PointerEventData& event) override;
    void OnPointerUp(const PointerEventData& event) override;

    // The pointer projected onto `plane` along the main camera's ray; (-1, -1, -1) when the ray
    // misses it (parallel, pointing away, or no camera).
    [[nodiscard]] Vector3 GetWorldMousePosition() const;

private:
    void ProcessMouseDownEvent();
    void ProcessMouseDragEvent();
    void ProcessMouseUpEvent();
};

// Sits on some objects of the showcase scenes; it has no fields or behaviour of its own.
class GravityController : public Component {};

// Registers ClickListener (with its listen type) and GravityController.
void RegisterClickListener(ComponentRegistry& registry);

}  // namespace rollover

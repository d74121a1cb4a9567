/*
 * Both ways of listening lead to the same three steps: a press asks the delegate for permission, a
 * drag reports points and a release ends the press. shouldTrack ties them together: an accepted
 * press sets it and the release clears it, so a drag or release without an accepted press reports
 * nothing. The delegate is fetched from its Ref again before each report, since it may have gone
 * in the meantime.
 */
#include "player/ClickListener.h"

#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/scene/Object.h"
#include "platform/scene/Transform.h"

namespace rollover {

namespace {
// Returned in place of a point, so a receiver has to test for it before using the position.
const Vector3 kMiss{-1, -1, -1};
}  // namespace

void ClickListener::Start() {
    // The plane of the listener's own height: points with y equal to the object's y.
    plane.normal = {0, 1, 0};
    // Points on the plane satisfy normal · p + distance = 0, so a listener at height 2 gets -2.
    // This is taken once: moving the listener later does not move the plane.
    plane.distance = -transform().position().y;
}

void ClickListener::Update() {
    if (type != ListenType::Update || !clickDelegate) return;
    const Input& input = object().engine().input();
    // One event at most per frame, the press first. The press reports its own point, so no drag is
    // needed in that frame.
    if (input.GetMouseButtonDown(0)) {
        ProcessMouseDownEvent();
    } else if (input.GetMouseButton(0)) {
        ProcessMouseDragEvent();
    } else if (input.GetMouseButtonUp(0)) {
        ProcessMouseUpEvent();
    }
}

void ClickListener::OnPointerDown(const PointerEventData& /*event*/) {
    if (type == ListenType::MouseEvent && clickDelegate) ProcessMouseDownEvent();
}

void ClickListener::OnPointerDrag(const PointerEventData& /*event*/) {
    if (type == ListenType::MouseEvent && clickDelegate) ProcessMouseDragEvent();
}

void ClickListener::OnPointerUp(const PointerEventData& /*event*/) {
    if (type == ListenType::MouseEvent && clickDelegate) ProcessMouseUpEvent();
}

void ClickListener::ProcessMouseDownEvent() {
    IClickListener* d = clickDelegate.get();
    if (!d || !d->ClickListenerShouldBeginListening(*this)) return;
    shouldTrack = true;
    // The delegate may have let go of the listener while it answered.
    if ((d = clickDelegate.get())) d->ClickListenerDidReceiveClick(*this, GetWorldMousePosition());
}

void ClickListener::ProcessMouseDragEvent() {
    if (!shouldTrack) return;
    if (IClickListener* d = clickDelegate.get())
        d->ClickListenerDidReceiveClick(*this, GetWorldMousePosition());
}

void ClickListener::ProcessMouseUpEvent() {
    if (!shouldTrack) return;
    // Cleared before the call, so tracking ends even when the delegate is gone, and a delegate
    // that looks at the flag sees the press as over.
    shouldTrack = false;
    if (IClickListener* d = clickDelegate.get()) d->ClickListenerDidEndListening(*this);
}

Vector3 ClickListener::GetWorldMousePosition() const {
    const Camera* camera = Camera::Main();
    if (!camera) return kMiss;
    const Ray ray = camera->ScreenPointToRay(object().engine().input().mousePosition());
    float enter = 0;
    if (!plane.Raycast(ray, enter)) return kMiss;
    return ray.GetPoint(enter);
}

void RegisterClickListener(ComponentRegistry& registry) {
    registry.Enum<ClickListener::ListenType>("ClickListener.ListenType",
                                             {{"MouseEvent", ClickListener::ListenType::MouseEvent},
                                              {"Update", ClickListener::ListenType::Update}});
    registry.Add<ClickListener>("ClickListener").Field("type", &ClickListener::type);
    registry.Add<GravityController>("GravityController");
}

}  // namespace rollover

/*
 * Makes itself the listener's delegate on waking, then accepts each press, moves the marker along
 * the reported points and sets it down at the last one that hit the plane.
 */
#include "player/ClickMarker.h"

#include <string>

#include "platform/scene/Transform.h"

namespace rollover {

void ClickMarker::Awake() {
    if (ClickListener* l = listener.get()) l->clickDelegate = static_cast<IClickListener*>(this);
}

bool ClickMarker::ClickListenerShouldBeginListening(ClickListener& /*clickListener*/) {
    ++presses_;
    if (Text* t = label.get()) t->text = std::to_string(presses_);
    return true;
}

void ClickMarker::ClickListenerDidReceiveClick(ClickListener& /*clickListener*/, Vector3 worldPosition) {
    // (-1, -1, -1) is a ray that missed the plane: the marker stays where it was.
    if (worldPosition == Vector3(-1, -1, -1)) return;
    // Kept without the lift, so the release can apply restHeight alone: with the default heights a
    // point at y = 1 shows the marker at 1.6, then at 1.25.
    last_ = worldPosition;
    if (Object* m = marker.get()) {
        m->SetActive(true);
        m->transform().SetPosition(worldPosition + Vector3(0, liftWhilePressed, 0));
    }
}

void ClickMarker::ClickListenerDidEndListening(ClickListener& /*clickListener*/) {
    // If the whole press missed the plane, last_ is still the point of an earlier press, or the
    // origin before the first hit.
    if (Object* m = marker.get()) m->transform().SetPosition(last_ + Vector3(0, restHeight, 0));
}

void RegisterClickMarker(ComponentRegistry& registry) {
    registry.Add<ClickMarker>("ClickMarker")
        .Field("listener", &ClickMarker::listener)
        .Field("marker", &ClickMarker::marker)
        .Field("label", &ClickMarker::label)
        .Field("liftWhilePressed", &ClickMarker::liftWhilePressed)
        .Field("restHeight", &ClickMarker::restHeight);
}

}  // namespace rollover

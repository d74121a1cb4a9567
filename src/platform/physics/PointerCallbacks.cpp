// The collider pointer callbacks, run by the physics world in the pointer-events phase of a frame.

#include <vector>

#include "platform/input/Input.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace rollover {

namespace {

// Calls `call` on each enabled component of an active object; a callback may add or destroy
// components, so the list is taken first and each one looked up again.
template <class Call>
void ForEachComponent(Object& object, Call call) {
    std::vector<Ref<Component>> list;
    for (const auto& c : object.components()) list.emplace_back(c.get());
    for (const Ref<Component>& ref : list) {
        Component* c = ref.get();
        if (c && c->isActiveAndEnabled()) call(*c);
    }
}

}  // namespace

void PhysicsWorld::DispatchPointerCallbacks() {
    const Input& input = engine_.input();
    PointerEventData event;
    event.position = input.mousePosition();
    if (input.GetMouseButtonDown(0)) {
        pressed_ = nullptr;
        const Camera* camera = Camera::Main();
        RaycastHit hit;
        if (camera && !input.IsPointerOverUI() &&
            Raycast(camera->ScreenPointToRay(event.position), kMaxRaycastDistance, kAllLayers, hit)) {
            pressed_ = &hit.collider->object();
            pressPoint_ = hit.point;
            lastPointer_ = event.position;
            event.worldPosition = pressPoint_;
            ForEachComponent(*pressed_, [&](Component& c) { c.OnPointerDown(event); });
        }
        return;
    }
    Object* pressed = pressed_.get();
    if (!pressed) return;
    event.worldPosition = pressPoint_;
    event.delta = event.position - lastPointer_;
    lastPointer_ = event.position;
    if (input.GetMouseButton(0)) {
        ForEachComponent(*pressed, [&](Component& c) { c.OnPointerDrag(event); });
    } else if (input.GetMouseButtonUp(0)) {
        pressed_ = nullptr;
        ForEachComponent(*pressed, [&](Component& c) { c.OnPointerUp(event); });
    } else {
        pressed_ = nullptr;  // released without an up event (a lost focus)
    }
}

}  // namespace rollover

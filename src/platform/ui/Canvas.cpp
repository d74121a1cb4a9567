/*
 * Makes a waking canvas fetch its engine's UI system.
 */
#include "platform/ui/Canvas.h"

#include "platform/scene/Object.h"
#include "platform/ui/UiSystem.h"

namespace rollover {

void Canvas::Awake() {
    UiSystem::Of(object().engine());
}

}  // namespace rollover

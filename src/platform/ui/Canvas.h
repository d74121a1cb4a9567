#pragma once
// Canvas: the root of a UI tree. Its rectangle is the whole window (Screen); the objects below it are
// laid out by their RectTransforms. Canvases draw in increasing sort order (ties in scene order), so
// a higher one is on top and answers the hit test first. Hidden with its object or when disabled.
// A canvas below another canvas is laid out as part of the outer one.

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class Canvas : public Component {
public:
    int sortOrder = 0;
    // The camera object the canvas belongs to (kept for the game; drawing is in screen space).
    Ref<Object> camera;

    // Installs the UI system of the canvas's engine (hit test, events, automation).
    void Awake() override;
};

}  // namespace rollover

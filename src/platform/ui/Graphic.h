#pragma once
// Graphic: the base of UI components that draw (images, panels, texts). A graphic with raycastTarget
// answers the UI hit test over its rectangle (even where it is transparent); one without lets the
// press through to what lies below, and to the game.

#include "platform/math/Math.h"
#include "platform/scene/Component.h"

namespace rollover {

class Graphic : public Component {
public:
    Color color = Color::white;
    bool raycastTarget = true;
};

}  // namespace rollover

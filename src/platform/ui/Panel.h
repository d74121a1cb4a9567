#pragma once
// Panel: a background image that is also a unit of the menus: showing or hiding its object (a change
// of the object's active-in-hierarchy state) writes a `panel` trace event {panel: the object's name,
// shown}. An object that starts active reports shown when it first becomes active. Destroying a
// panel, or disabling only the component, reports nothing.

#include "platform/ui/Image.h"

namespace rollover {

class Panel : public Image {
public:
    // Writes the trace events; off for panels that are only decoration.
    bool traceVisibility = true;

    void OnEnable() override;
    void OnDisable() override;

private:
    bool reportedShown_ = false;
};

}  // namespace rollover

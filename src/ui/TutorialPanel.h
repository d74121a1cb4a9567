#pragma once
// The hint at the start of the first levels: a text with, for swipe steering, a hand moving along a
// line.

#include "ui/MenuPanel.h"
#include "ui/UILocalize.h"

namespace rollover {

class TutorialPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "TutorialPanel";

    // Tap-and-hold steering needs no swipe illustration, so the hand and the line go; a later call
    // in swipe mode leaves them as they are. Showing writes the mode's text; hiding writes nothing.
    void Display(bool display, bool isTapAndHold);

private:
    Part<Text> swipeToMoveText{*this, "Text"};
    Part<UILocalize> swipeToMoveLocalize{*this, "Text"};
    Part<Object> line{*this, "Line"};
    Part<Object> hand{*this, "Hand"};
};

}  // namespace rollover

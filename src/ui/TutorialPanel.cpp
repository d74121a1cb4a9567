#include "ui/TutorialPanel.h"

namespace rollover {

// The text's localized label is on in swipe mode and off in tap-and-hold mode, whose text has no
// key; the panel's object becoming active then localizes the swipe text.
void TutorialPanel::Display(bool display, bool isTapAndHold) {
    if (display) {
        if (isTapAndHold) {
            Show(hand.get(), false);
            Show(line.get(), false);
        }
        if (UILocalize* localize = swipeToMoveLocalize.get()) localize->SetEnabled(!isTapAndHold);
        SetText(swipeToMoveText.get(), isTapAndHold ? "Tap & hold to move" : "Swipe to move");
    }
    MenuPanel::Display(display);
}

}  // namespace rollover

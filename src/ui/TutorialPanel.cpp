#include "ui/TutorialPanel.h"

namespace rollover {

// The text's localized label is switched off in tap-and-hold mode once labels are localized, so the
// fixed text below stays.
void TutorialPanel::Display(bool display, bool isTapAndHold) {
    if (display) {
        if (isTapAndHold) {
            Show(hand.get(), false);
            Show(line.get(), false);
        }
        SetText(swipeToMoveText.get(), isTapAndHold ? "Tap & hold to move" : "Swipe to move");
    }
    MenuPanel::Display(display);
}

}  // namespace rollover

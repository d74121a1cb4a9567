#pragma once
// The smash arena's HUD: a bar of the player's progress and the time left.

#include "platform/tween/TweenService.h"
#include "ui/MenuPanel.h"

namespace rollover {

class ArenaGamePanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "ArenaGamePanel";

    // Animated reports glide the fill from what shows now over 0.2 s. A newer report replaces a
    // glide still running, so two never fight over the bar.
    void UpdateProgress(float progress, bool animated);
    // "00:" and at least two digits of seconds.
    void UpdateCountdown(int seconds);

private:
    Part<Text> countdownText{*this, "Countdown"};
    Part<Image> progressImage{*this, "ProgressBar/Fill"};
    TweenHandle fillTween_;
};

}  // namespace rollover

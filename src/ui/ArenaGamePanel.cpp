/*
 * Writes the arena's progress and remaining seconds into the HUD's widgets, keeping only the
 * handle of the latest glide.
 */
#include "ui/ArenaGamePanel.h"

#include <cstdio>
#include <string>

#include "platform/loop/Engine.h"

namespace rollover {

void ArenaGamePanel::UpdateProgress(float progress, bool animated) {
    // Cancelled before the branches, because a glide still running would overwrite a fill that is
    // set directly.
    fillTween_.Cancel();
    Image* bar = progressImage.get();
    if (!bar) return;
    if (!animated) {
        bar->fillAmount = progress;
        return;
    }
    Ref<Image> target = bar;
    fillTween_ = object()
                     .engine()
                     .tweens()
                     .Value(object(), bar->fillAmount, progress, 0.2,
                            [target](float fill) { SetFill(target.get(), fill); })
                     .SetEase(Ease::Linear);
}

void ArenaGamePanel::UpdateCountdown(int seconds) {
    // Room for an int's longest form, 11 characters, and the terminator; 7 gives "00:07".
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", seconds);
    SetText(countdownText.get(), std::string("00:") + digits);
}

}  // namespace rollover

#include "ui/SuccessPanel.h"

#include <string>

#include "platform/loop/Engine.h"

namespace rollover {

void SuccessPanel::ResetClaim() {
    countTween_.Cancel();
    Show(claimButton.get(), true);
}

void SuccessPanel::Open(int earnedCoins, std::optional<int> totalCoins) {
    Display(true);
    // After showing the panel: the sound sits on it, and an inactive source cannot play.
    if (AudioSource* sound = levelSound.get()) sound->Play();
    SetText(coinText.get(), std::to_string(earnedCoins));
    if (totalCoins) SetText(totalCoinsText.get(), std::to_string(*totalCoins));
}

void SuccessPanel::AnimateAfterClaim(int earnedCoins, int totalCoins, int addedCoins) {
    earnedCoinsBeforeClaim_ = earnedCoins;
    totalCoinsBeforeClaim_ = totalCoins;
    Show(claimButton.get(), false);
    countTween_.Cancel();
    // The count reads its bases from the panel, which it holds weakly.
    Ref<SuccessPanel> self = this;
    countTween_ =
        object()
            .engine()
            .tweens()
            .ValueInt(object(), 0, addedCoins, 1.0,
                      [self](int v) {
                          const SuccessPanel* panel = self.get();
                          if (!panel) return;
                          SetText(panel->coinText.get(), std::to_string(panel->earnedCoinsBeforeClaim_ + v));
                          SetText(panel->totalCoinsText.get(),
                                  std::to_string(panel->totalCoinsBeforeClaim_ + v));
                      })
            .SetEase(Ease::Linear);
}

}  // namespace rollover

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
    Show(claimButton.get(), false);
    countTween_.Cancel();
    Ref<Text> earned = coinText.get();
    Ref<Text> total = totalCoinsText.get();
    countTween_ = object()
                      .engine()
                      .tweens()
                      .ValueInt(object(), 0, addedCoins, 1.0,
                                [earned, total, earnedCoins, totalCoins](int v) {
                                    SetText(earned.get(), std::to_string(earnedCoins + v));
                                    SetText(total.get(), std::to_string(totalCoins + v));
                                })
                      .SetEase(Ease::Linear);
}

}  // namespace rollover

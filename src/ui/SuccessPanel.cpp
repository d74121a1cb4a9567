#include "ui/SuccessPanel.h"

#include <string>

#include "platform/loop/Engine.h"
#include "platform/services/ReducedMotion.h"
#include "ui/CoinsFlying.h"
#include "ui/UiSounds.h"

namespace rollover {

namespace {
// The coins of a win fly as the panel opens, a little quicker than the claim's count-up.
constexpr double kOpenFlightSeconds = 0.8;
}  // namespace

void SuccessPanel::ResetClaim() {
    countTween_.Cancel();
    if (Object* flight = coinsFlight_.get()) Object::Destroy(flight);
    Show(claimButton.get(), true);
}

void SuccessPanel::Open(int earnedCoins, std::optional<int> totalCoins) {
    Display(true);
    // After showing the panel: the sound sits on it, and an inactive source cannot play.
    if (AudioSource* sound = levelSound.get()) sound->Play();
    SetText(coinText.get(), std::to_string(earnedCoins));
    if (totalCoins) SetText(totalCoinsText.get(), std::to_string(*totalCoins));
    FlyCoins(earnedCoins, kOpenFlightSeconds);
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
    FlyCoins(addedCoins, 1.0);
}

void SuccessPanel::FlyCoins(int coins, double seconds) {
    if (Object* running = coinsFlight_.get()) Object::Destroy(running);
    coinsFlight_ = nullptr;
    const Object* icon = earnedIcon.get();
    const Object* total = totalRow.get();
    Vector2 from, to;
    if (!icon || !total || !CentreInLayer(object(), *icon, from) || !CentreInLayer(object(), *total, to))
        return;
    const CoinFlightPlan plan = CoinFlightPlan::For(coins, seconds, ReducedMotion::On());
    // A flight goes on while the panel is hidden (it is gone from view), without its tings.
    coinsFlight_ = rollover::FlyCoins(object(), plan, from, to, [panel = Ref<SuccessPanel>(this)] {
        if (panel && panel->object().activeInHierarchy()) UiSounds::Play(UiSound::Coin);
    });
}

}  // namespace rollover

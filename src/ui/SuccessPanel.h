#pragma once
// The success panel: the coins earned in the level, the balance and the offer of more coins for a
// video, with a chime as it opens. Coins fly from the earned coins to the balance as it opens and
// again with the count-up after a claim.

#include <optional>

#include "platform/audio/AudioSource.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "ui/MenuPanel.h"

namespace rollover {

class SuccessPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "SuccessPanel";

    // Stops a count still running and offers the claim again.
    void ResetClaim();
    // Shows the panel, plays its chime and writes the coins earned and the balance (left as it is
    // when unknown).
    void Open(int earnedCoins, std::optional<int> totalCoins);
    // The claim is paid already: the offer goes, and both labels count up by the claimed coins over
    // one second.
    void AnimateAfterClaim(int earnedCoins, int totalCoins, int addedCoins);

private:
    Part<Text> coinText{*this, "Earned/Count"};
    Part<Text> totalCoinsText{*this, "Total/Count"};
    Part<Button> claimButton{*this, "ClaimButton"};
    Part<AudioSource> levelSound{*this, ""};
    Part<Object> earnedIcon{*this, "Earned/Icon"};
    Part<Object> totalRow{*this, "Total"};
    // Coins fly from the earned coins' icon into the balance's row over `seconds`, each landing with
    // a ting.
    void FlyCoins(int coins, double seconds);
    Ref<Object> coinsFlight_;
    // Bases of the count-up after a claim: the coins earned and the balance before it.
    int earnedCoinsBeforeClaim_ = 0;
    int totalCoinsBeforeClaim_ = 0;
    TweenHandle countTween_;
};

}  // namespace rollover

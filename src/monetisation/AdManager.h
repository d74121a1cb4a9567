#pragma once
// The game's own facade over the advertisement SDK (AdService). It initialises the SDK once with
// the deployment's ad units, turns the SDK's callbacks into one pending completion callback, shows
// rewarded videos on request, answers interstitial requests at once, keeps the banner out of sight
// and shows the cross-promotion widget when the SDK becomes ready and its delegate allows it.
//
// At most one completion callback is pending: every new request first calls the pending one with
// false. A callback is called at most once, and only by an answer to the request it was made with:
// an answer to an earlier request (late, or a second one) is dropped. One shared instance (Singleton); the
// one the holder creates outlives scene loads, and each new game manager registers itself again.

#include <functional>
#include <string>
#include <vector>

#include "core/Singleton.h"
#include "monetisation/IAdManager.h"
#include "platform/content/Registry.h"
#include "platform/loop/Sequence.h"
#include "platform/scene/Ref.h"
#include "platform/services/AdService.h"
#include "platform/services/Notification.h"

namespace rollover {

class AdManager : public Singleton<AdManager> {
public:
    // Called with true when a rewarded video was watched to the end (or an interstitial request
    // completed), false otherwise.
    using CompletionCallback = std::function<void(bool)>;

    // Ad units handed to the SDK, read from the deployment settings when the component wakes.
    std::vector<std::string> _bannerAdUnits;
    std::vector<std::string> _interstitialAdUnits;
    std::vector<std::string> _rewardedVideoAdUnits;
    std::vector<std::string> _rewardedRichMediaAdUnits;  // not used

    // Set by the game manager when it is created. Without one the widget never shows.
    Ref<IAdManager> adDelegate;

    void Awake() override;

    // Whether the SDK has reported that it is initialised.
    [[nodiscard]] bool DidInitialize() const { return didInitialize_; }
    // Subscribes to the SDK's notifications and initialises it (rewarded, banner, interstitial units).
    void InitializeAds();
    // Requests nothing: this game shows no banners.
    void LoadBanner(const std::string& adUnit);

    // Shows a rewarded video; `callback` gets true only when it is watched to the end. With no video
    // available it gets false at once.
    void displayRewardedAd(CompletionCallback callback);
    // No interstitial is shown: `callback` gets true at once.
    void displayInterstitialAd(const CompletionCallback& callback);

    // Shows a rewarded video through the shared ad manager; `onWatched` runs only when it was
    // watched to the end. Without an ad manager nothing happens.
    static void RequestRewarded(std::function<void()> onWatched);
    // Runs `then` after an interstitial request, which completes whatever its answer (at once
    // without an ad manager).
    static void RequestInterstitial(std::function<void()> then);

    [[nodiscard]] bool hasPendingCallback() const { return static_cast<bool>(adCompletionCallback_); }

protected:
    void OnSingletonDestroy() override;

private:
    void OnAdSdkInitialized(const std::string& adUnit);
    void OnBannerLoaded(const std::string& adId, float height);
    void OnRewardedVideoFailedToPlay(const std::string& adUnit, const std::string& reason);
    void OnRewardedResult(RewardedResult result, RewardedRequestId request);
    Sequence LoadBannerAfterInit(std::string adUnit);
    // Calls the pending callback (if any) with `value`, clearing it first so that a request made
    // from inside the callback starts afresh.
    void SettlePending(bool value);

    bool didInitialize_ = false;
    CompletionCallback adCompletionCallback_;
    Subscription failedToPlay_;
    Subscription initialized_;
    Subscription adLoaded_;
    bool installedResultCallback_ = false;
    // The request whose answer settles the pending callback (0: none awaited).
    RewardedRequestId awaitingRequest_ = 0;
    // A pending callback is running from an SDK answer.
    bool settlingAnswer_ = false;
    // Tells a request deferred to the next service phase whether it was cancelled meanwhile.
    unsigned requestSerial_ = 0;
};

void RegisterAdManager(ComponentRegistry& registry);

}  // namespace rollover

#include "monetisation/AdManager.h"

#include <utility>

#include "platform/loop/Engine.h"
#include "platform/services/Deployment.h"

namespace rollover {

namespace {

// The banner is loaded this long after the SDK reports that it is ready.
constexpr double kBannerDelay = 2;

void TraceAd(std::string_view event, std::string_view kind, std::string_view result = {}) {
    nlohmann::json fields{{"kind", kind}};
    if (!result.empty()) fields["result"] = result;
    Engine::Current().TraceEvent(event, std::move(fields));
}

}  // namespace

void AdManager::Awake() {
    const AdUnits& units = Deployment::Current().adUnits;
    _bannerAdUnits = units.banner;
    _interstitialAdUnits = units.interstitial;
    _rewardedVideoAdUnits = units.rewardedVideo;
}

void AdManager::InitializeAds() {
    AdService& ads = AdService::Current();
    // Assigning replaces (and so disconnects) the subscriptions of an earlier call.
    failedToPlay_ =
        ads.OnRewardedVideoFailedToPlay([this](const std::string& adUnit, const std::string& reason) {
            OnRewardedVideoFailedToPlay(adUnit, reason);
        });
    initialized_ = ads.OnInitialized([this](const std::string& adUnit) { OnAdSdkInitialized(adUnit); });
    adLoaded_ =
        ads.OnAdLoaded([this](const std::string& adId, float height) { OnBannerLoaded(adId, height); });
    ads.Initialize(_rewardedVideoAdUnits, _bannerAdUnits, _interstitialAdUnits);
}

void AdManager::OnAdSdkInitialized(const std::string& adUnit) {
    didInitialize_ = true;
    AdService& ads = AdService::Current();
    ads.SetRewardedResultCallback(
        [self = Ref<AdManager>(this)](RewardedResult result, RewardedRequestId request) {
            if (AdManager* manager = self.get()) manager->OnRewardedResult(result, request);
        });
    installedResultCallback_ = true;
    StartSequence(LoadBannerAfterInit(adUnit));

    if (IAdManager* d = adDelegate.get(); d && d->AdManagerMayShowCrossPromo(*this)) ads.ShowCrossPromo();
}

Sequence AdManager::LoadBannerAfterInit(std::string adUnit) {
    co_await Wait(kBannerDelay);
    LoadBanner(adUnit);
}

void AdManager::LoadBanner(const std::string& /*adUnit*/) {}

void AdManager::OnBannerLoaded(const std::string& /*adId*/, float /*height*/) {
    if (IAdManager* d = adDelegate.get()) d->AdManagerDidLoadBanner(*this);
    AdService::Current().HideBanner();
}

void AdManager::OnRewardedResult(RewardedResult result, RewardedRequestId request) {
    // Only the first answer to the awaited request counts; a second one finds it settled, and one to
    // a request given up on (cancelled or superseded) is not the awaited one.
    if (awaitingRequest_ == 0 || request != awaitingRequest_) return;
    awaitingRequest_ = 0;
    settlingAnswer_ = true;
    SettlePending(result == RewardedResult::Finished);
    settlingAnswer_ = false;
}

void AdManager::OnRewardedVideoFailedToPlay(const std::string& /*adUnit*/, const std::string& /*reason*/) {
    // Settled for good: a result arriving after this must not call the same callback again.
    if (awaitingRequest_ == 0) return;
    awaitingRequest_ = 0;
    SettlePending(false);
}

void AdManager::displayRewardedAd(CompletionCallback callback) {
    SettlePending(false);
    AdService& ads = AdService::Current();
    if (!ads.IsRewardedVideoAvailable()) {
        // The SDK is never asked, so it traces nothing for this request.
        TraceAd("ad_request", "rewarded");
        TraceAd("ad_result", "rewarded", "unavailable");
        if (callback) callback(false);
        return;
    }
    adCompletionCallback_ = std::move(callback);
    if (!settlingAnswer_) {
        awaitingRequest_ = ads.ShowRewardedVideo();
        return;
    }
    // Asked from inside the answer to the previous video: the SDK is asked once the answers already
    // queued have arrived, so that a second answer to that video cannot settle this request.
    Engine::Current().Post([self = Ref<AdManager>(this), request = ++requestSerial_] {
        AdManager* manager = self.get();
        if (!manager || manager->requestSerial_ != request || !manager->adCompletionCallback_) return;
        manager->awaitingRequest_ = AdService::Current().ShowRewardedVideo();
    });
}

void AdManager::displayInterstitialAd(const CompletionCallback& callback) {
    SettlePending(false);
    TraceAd("ad_request", "interstitial");
    TraceAd("ad_result", "interstitial", "completed");
    if (callback) callback(true);
}

void AdManager::SettlePending(bool value) {
    ++requestSerial_;      // a request waiting to reach the SDK is dropped with its callback
    awaitingRequest_ = 0;  // and so is the answer to the one given up on
    if (CompletionCallback pending = std::exchange(adCompletionCallback_, nullptr)) pending(value);
}

void AdManager::OnSingletonDestroy() {
    if (installedResultCallback_) {
        if (auto* ads = Engine::Current().Service<AdService>()) ads->SetRewardedResultCallback({});
    }
}

void RegisterAdManager(ComponentRegistry& registry) {
    registry.Add<AdManager>("AdManager");
}

void AdManager::RequestRewarded(std::function<void()> onWatched) {
    AdManager* ads = Instance();
    if (!ads) return;
    ads->displayRewardedAd([onWatched = std::move(onWatched)](bool watched) {
        if (watched) onWatched();
    });
}

void AdManager::RequestInterstitial(std::function<void()> then) {
    AdManager* ads = Instance();
    if (!ads) {
        then();
        return;
    }
    ads->displayInterstitialAd([then = std::move(then)](bool) { then(); });
}

}  // namespace rollover

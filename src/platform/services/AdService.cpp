// The local ad service keeps its timers in game time. A phase hook that runs just before the
// service-callback phase checks them each frame and queues what is due, so an initialisation or a
// countdown that ends at a frame's time is delivered in that same frame, like a sequence's wait.
// Everything queued checks that the service still exists when it runs, since the engine may replace
// a service while callbacks for it are queued.

#include "platform/services/AdService.h"

#include <algorithm>
#include <cmath>

#include "platform/loop/Engine.h"

namespace rollover {

namespace {

const std::string& FirstOrEmpty(const std::vector<std::string>& units) {
    static const std::string kNone;
    return units.empty() ? kNone : units.front();
}

}  // namespace

std::string_view ToString(RewardedResult result) {
    switch (result) {
        case RewardedResult::Failed:
            return "failed";
        case RewardedResult::Skipped:
            return "skipped";
        case RewardedResult::Finished:
            return "finished";
    }
    return "failed";
}

AdService& AdService::Current() {
    Engine& engine = Engine::Current();
    if (auto* service = engine.Service<AdService>()) return *service;
    engine.SetService<AdService>(std::make_shared<LocalAdService>(engine, Deployment::Current().localAds));
    return *engine.Service<AdService>();
}

LocalAdService::LocalAdService(Engine& engine, LocalAdSettings settings)
    : engine_(engine), settings_(settings) {
    // The engine runs a phase's hooks from a copy of the list, so the check also guards against a
    // service removed earlier in the same phase.
    hookId_ = engine_.AddPhaseHook(FramePhase::PointerEvents, HookOrder::ServiceTimers,
                                   [this, alive = std::weak_ptr<int>(alive_)] {
                                       if (alive.lock()) CheckTimers();
                                   });
}

LocalAdService::~LocalAdService() {
    engine_.RemovePhaseHook(hookId_);
}

void LocalAdService::Initialize(std::vector<std::string> rewardedVideoAdUnits,
                                std::vector<std::string> bannerAdUnits,
                                std::vector<std::string> interstitialAdUnits) {
    if (initialized_ || initializeAt_) {
        engine_.log().Write(LogLevel::Info, "Ads: already initialised; Initialize ignored");
        return;
    }
    units_ = {std::move(rewardedVideoAdUnits), std::move(bannerAdUnits), std::move(interstitialAdUnits)};
    initializeAt_ = engine_.frameTime() + settings_.initialiseDelay;
}

void LocalAdService::SetRewardedResultCallback(RewardedResultCallback callback) {
    rewardedResult_ = std::move(callback);
}

bool LocalAdService::IsRewardedVideoAvailable() const {
    return initialized_ && settings_.rewardedAvailable && !showing_;
}

void LocalAdService::ShowRewardedVideo() {
    engine_.TraceEvent("ad_request", {{"kind", "rewarded"}});
    const std::string& unit = FirstOrEmpty(units_.rewardedVideo);
    if (!initialized_) {
        DeliverResult(RewardedResult::Failed, unit, "not initialised");
    } else if (showing_) {
        DeliverResult(RewardedResult::Failed, unit, "a video is already showing");
    } else if (!settings_.rewardedAvailable) {
        DeliverResult(RewardedResult::Failed, unit, "no video available");
    } else {
        showing_ = Showing{unit, engine_.frameTime() + settings_.videoSeconds};
    }
}

void LocalAdService::CloseOverlay() {
    if (!showing_) return;
    std::string unit = std::move(showing_->adUnit);
    showing_.reset();
    DeliverResult(RewardedResult::Skipped, std::move(unit), {});
}

std::optional<RewardedOverlay> LocalAdService::overlay() const {
    if (!showing_) return std::nullopt;
    RewardedOverlay out;
    out.adUnit = showing_->adUnit;
    out.secondsRemaining = std::max(0.0, showing_->endsAt - engine_.frameTime());
    out.countdownLabel = static_cast<int>(std::ceil(out.secondsRemaining - kTimeEpsilon));
    return out;
}

void LocalAdService::LoadBanner(const std::string& adUnit) {
    engine_.TraceEvent("ad_request", {{"kind", "banner"}});
    if (!initialized_) {
        engine_.log().Write(LogLevel::Warning,
                            "Ads: a banner was requested before initialisation; none is loaded");
        return;
    }
    Deliver([this, adUnit] {
        bannerShown_ = true;
        engine_.TraceEvent("ad_result", {{"kind", "banner"}, {"result", "loaded"}});
        adLoadedListeners_.Send(adUnit, settings_.bannerHeight);
    });
}

void LocalAdService::HideBanner() {
    bannerShown_ = false;
}

void LocalAdService::ShowCrossPromo() {
    engine_.TraceEvent("ad_request", {{"kind", "cross_promo"}});
    crossPromoVisible_ = true;
}

void LocalAdService::HideCrossPromo() {
    crossPromoVisible_ = false;
}

void LocalAdService::CheckTimers() {
    const double now = engine_.frameTime();
    if (initializeAt_ && now + kTimeEpsilon >= *initializeAt_) {
        initializeAt_.reset();
        Deliver([this] {
            initialized_ = true;
            initializedListeners_.Send(FirstOrEmpty(units_.banner));
        });
    }
    if (showing_ && now + kTimeEpsilon >= showing_->endsAt) {
        std::string unit = std::move(showing_->adUnit);
        showing_.reset();
        DeliverResult(RewardedResult::Finished, std::move(unit), {});
    }
}

void LocalAdService::Deliver(std::function<void()> work) {
    std::weak_ptr<int> alive = alive_;
    engine_.Post([alive, work = std::move(work)] {
        if (alive.lock()) work();
    });
}

void LocalAdService::DeliverResult(RewardedResult result, std::string adUnit, std::string failure) {
    // The result goes first: a listener that treats the failed-to-play notification as a failure too
    // then finds the request already settled.
    Deliver([this, result, adUnit = std::move(adUnit), failure = std::move(failure)] {
        engine_.TraceEvent("ad_result", {{"kind", "rewarded"}, {"result", ToString(result)}});
        if (rewardedResult_) {
            RewardedResultCallback callback = rewardedResult_;  // it may replace itself while running
            callback(result);
        }
        if (!failure.empty()) failedToPlayListeners_.Send(adUnit, failure);
    });
}

}  // namespace rollover

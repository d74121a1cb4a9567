#pragma once
// Advertising, as the game's ad manager sees it: initialisation with the ad units, notifications
// (initialised, an ad loaded, a rewarded video failed to play), rewarded videos whose result comes
// back through one settable callback, the banner and the cross-promotion widget.
//
// Every notification and result is delivered in the service-callback phase of a frame (never inside
// the call that caused it), on the main thread.
//
// The local service stands in for real advertising on the desktop and headless builds: it initialises
// after a short delay, shows a rewarded video as a full-screen overlay with a countdown and a close
// button, and shows the cross-promotion widget as a flag with an optional card for the UI to draw.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/services/Deployment.h"
#include "platform/services/Notification.h"

namespace rollover {

class Engine;

// Fixed values (failed 0, skipped 1, finished 2), so they can be compared or stored as integers.
enum class RewardedResult : uint8_t { Failed = 0, Skipped = 1, Finished = 2 };

// "failed", "skipped", "finished".
[[nodiscard]] std::string_view ToString(RewardedResult result);

class AdService {
public:
    using RewardedResultCallback = std::function<void(RewardedResult)>;

    virtual ~AdService() = default;

    // Starts initialisation; "initialised" is sent when it completes. Later calls are ignored.
    virtual void Initialize(std::vector<std::string> rewardedVideoAdUnits,
                            std::vector<std::string> bannerAdUnits,
                            std::vector<std::string> interstitialAdUnits) = 0;

    // Initialisation completed; the text is the banner ad unit to load (empty without one).
    [[nodiscard]] Subscription OnInitialized(std::function<void(const std::string&)> listener) {
        return initializedListeners_.Subscribe(std::move(listener));
    }
    // An ad (a banner) loaded: its ad unit and its height in reference-canvas pixels.
    [[nodiscard]] Subscription OnAdLoaded(
        std::function<void(const std::string& adId, float height)> listener) {
        return adLoadedListeners_.Subscribe(std::move(listener));
    }
    // A rewarded video could not be shown: the ad unit and the reason.
    [[nodiscard]] Subscription OnRewardedVideoFailedToPlay(
        std::function<void(const std::string& adUnit, const std::string& reason)> listener) {
        return failedToPlayListeners_.Subscribe(std::move(listener));
    }

    // Receives the result of every rewarded video shown or refused from now on; an empty callback
    // clears it. The callback must stay valid while it is set.
    virtual void SetRewardedResultCallback(RewardedResultCallback callback) = 0;
    // Whether ShowRewardedVideo would show one now (false before initialisation).
    [[nodiscard]] virtual bool IsRewardedVideoAvailable() const = 0;
    // Shows a rewarded video. Its result (and, when it cannot be shown, the failed-to-play
    // notification after the Failed result) arrives later.
    virtual void ShowRewardedVideo() = 0;

    virtual void LoadBanner(const std::string& adUnit) = 0;
    virtual void HideBanner() = 0;

    virtual void ShowCrossPromo() = 0;
    virtual void HideCrossPromo() = 0;

    // The current engine's service. Where none was set, a LocalAdService with the deployment's
    // local settings is installed.
    [[nodiscard]] static AdService& Current();

protected:
    // Implementations send these (in the service-callback phase).
    Notification<const std::string&> initializedListeners_;
    Notification<const std::string&, float> adLoadedListeners_;
    Notification<const std::string&, const std::string&> failedToPlayListeners_;
};

// What the UI draws while a rewarded video plays.
struct RewardedOverlay {
    std::string adUnit;
    double secondsRemaining = 0;   // counts down to 0, when the video finishes
    int countdownLabel = 0;        // whole seconds left, rounded up, for the countdown text
    bool closeButtonShown = true;  // closing before the end skips the video
};

// What the UI may draw on the cross-promotion widget.
struct CrossPromoCard {
    std::string title;
    std::string sprite;  // resource path, empty for none
};

// Must not outlive `engine`.
class LocalAdService : public AdService {
public:
    LocalAdService(Engine& engine, LocalAdSettings settings = {});
    ~LocalAdService() override;
    LocalAdService(const LocalAdService&) = delete;
    LocalAdService& operator=(const LocalAdService&) = delete;

    void Initialize(std::vector<std::string> rewardedVideoAdUnits, std::vector<std::string> bannerAdUnits,
                    std::vector<std::string> interstitialAdUnits) override;
    void SetRewardedResultCallback(RewardedResultCallback callback) override;
    [[nodiscard]] bool IsRewardedVideoAvailable() const override;
    void ShowRewardedVideo() override;
    void LoadBanner(const std::string& adUnit) override;
    void HideBanner() override;
    void ShowCrossPromo() override;
    void HideCrossPromo() override;

    // The overlay's close button: ends the video early as skipped. Nothing happens without one.
    void CloseOverlay();
    // The overlay being shown, if any.
    [[nodiscard]] std::optional<RewardedOverlay> overlay() const;

    // Rewarded availability after initialisation; a change applies to the next request.
    void SetRewardedAvailable(bool available) { settings_.rewardedAvailable = available; }
    [[nodiscard]] const LocalAdSettings& settings() const { return settings_; }

    [[nodiscard]] bool isInitialized() const { return initialized_; }
    [[nodiscard]] bool isBannerShown() const { return bannerShown_; }
    [[nodiscard]] bool isCrossPromoVisible() const { return crossPromoVisible_; }
    // Optional content for the widget; without one the UI draws a plain card.
    std::optional<CrossPromoCard> crossPromoCard;

private:
    // Runs before the service-callback phase: finishes whatever is due at this frame's time.
    void CheckTimers();
    // Queues work for the service-callback phase; it is dropped if this service is gone by then.
    void Deliver(std::function<void()> work);
    void DeliverResult(RewardedResult result, std::string adUnit, std::string failure);

    Engine& engine_;
    LocalAdSettings settings_;
    int hookId_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    AdUnits units_;
    std::optional<double> initializeAt_;
    bool initialized_ = false;
    RewardedResultCallback rewardedResult_;

    struct Showing {
        std::string adUnit;
        double endsAt;
    };
    std::optional<Showing> showing_;
    bool bannerShown_ = false;
    bool crossPromoVisible_ = false;
};

}  // namespace rollover

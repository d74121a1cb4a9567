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
// A script (the data folder's ad_script.json) can make it answer the next requests in a chosen way,
// so every sequence a real network may produce can be tried by hand or in a test.

#include <cstdint>
#include <deque>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/services/Deployment.h"
#include "platform/services/Notification.h"
#include "platform/ui/Text.h"

namespace rollover {

class Engine;

// Fixed values (failed 0, skipped 1, finished 2), so they can be compared or stored as integers.
enum class RewardedResult : uint8_t { Failed = 0, Skipped = 1, Finished = 2 };

// "failed", "skipped", "finished".
[[nodiscard]] std::string_view ToString(RewardedResult result);

// Names one ShowRewardedVideo call, so that an answer can be matched to the request it answers (a
// late answer to a request given up on is then recognised). Ids increase from 1; 0 names none.
using RewardedRequestId = uint64_t;

class AdService {
public:
    // The result and the request it answers.
    using RewardedResultCallback = std::function<void(RewardedResult, RewardedRequestId)>;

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
    // Shows a rewarded video and returns the request's id. Its result (and, when it cannot be shown,
    // the failed-to-play notification after the Failed result) arrives later with that id.
    virtual RewardedRequestId ShowRewardedVideo() = 0;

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

// How the local service answers one rewarded request (a line of ad_script.json).
struct ScriptedAnswer {
    enum class Kind : uint8_t {
        Finished,      // finished at once
        Skipped,       // skipped at once
        FailedToLoad,  // failed at once; no failed-to-play notification
        FailedToPlay,  // failed at once, then the failed-to-play notification
        Late,          // finished after `seconds`; the service stays busy until then
        Twice,         // finished, and a second finished right after it
        Never,         // no answer at all
    };
    Kind kind = Kind::Finished;
    double seconds = 0;

    bool operator==(const ScriptedAnswer&) const = default;
};

// Reads ad_script.json's content: {"rewarded": [entry, ...]} where an entry is "finished",
// "skipped", "failed_to_load", "failed_to_play", "twice", "never" or {"late": seconds}. Returns
// false and sets `error` when anything in it is not one of these.
[[nodiscard]] bool ParseAdScript(const nlohmann::json& root, std::vector<ScriptedAnswer>& out,
                                 std::string& error);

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
    RewardedRequestId ShowRewardedVideo() override;
    void LoadBanner(const std::string& adUnit) override;
    void HideBanner() override;
    void ShowCrossPromo() override;
    void HideCrossPromo() override;

    // The overlay's close button: ends the video early as skipped. Nothing happens without one.
    void CloseOverlay();
    // The overlay being shown, if any.
    [[nodiscard]] std::optional<RewardedOverlay> overlay() const;
    // The scene object that draws the overlay (a canvas above every other), while one shows.
    [[nodiscard]] Object* overlayObject() const { return overlayObject_.get(); }

    // The next rewarded requests are answered by `answers`, in order; once they are used up videos
    // play through the overlay again.
    void SetScript(std::vector<ScriptedAnswer> answers) { script_.assign(answers.begin(), answers.end()); }
    // Reads a script file. A missing file leaves the script as it is; a malformed one is ignored with
    // one warning.
    void LoadScript(const std::filesystem::path& file);
    [[nodiscard]] size_t scriptedAnswersLeft() const { return script_.size(); }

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
    void DeliverResult(RewardedResult result, RewardedRequestId request, std::string adUnit,
                       std::string failure);
    // Answers a request from the script's next entry.
    void AnswerFromScript(const ScriptedAnswer& answer, RewardedRequestId request, const std::string& unit);
    void OpenOverlay();
    void UpdateOverlay();
    void CloseOverlayObject();

    Engine& engine_;
    LocalAdSettings settings_;
    int hookId_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);

    AdUnits units_;
    std::optional<double> initializeAt_;
    bool initialized_ = false;
    RewardedResultCallback rewardedResult_;

    RewardedRequestId lastRequest_ = 0;
    struct Showing {
        RewardedRequestId request;
        std::string adUnit;
        double endsAt;
        bool overlay = true;  // false for a scripted late answer, which shows nothing
    };
    std::optional<Showing> showing_;
    std::deque<ScriptedAnswer> script_;
    Ref<Object> overlayObject_;
    Ref<Text> countdownText_;
    bool bannerShown_ = false;
    bool crossPromoVisible_ = false;
};

}  // namespace rollover

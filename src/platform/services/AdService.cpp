// The local ad service keeps its timers in game time. A phase hook that runs just before the
// service-callback phase checks them each frame and queues what is due, so an initialisation or a
// countdown that ends at a frame's time is delivered in that same frame, like a sequence's wait.
// Everything queued checks that the service still exists when it runs, since the engine may replace
// a service while callbacks for it are queued.
//
// The overlay is a canvas of its own above every other, kept across scene loads: a dim backdrop that
// takes every press, the seconds left in the middle and a close button in the top corner.

#include "platform/services/AdService.h"

#include <algorithm>
#include <cmath>
#include "platform/io/OutsideData.h"
#include "platform/loop/Engine.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/RectTransform.h"

namespace rollover {

namespace {

// Returns a reference, so the empty case needs a string that outlives the call; the static one
// serves. Otherwise the reference points into `units` and holds only while that vector is
// unchanged.
const std::string& FirstOrEmpty(const std::vector<std::string>& units) {
    static const std::string kNone;
    return units.empty() ? kNone : units.front();
}

// Above every panel of the game.
constexpr int kOverlaySortOrder = 1000;

Object* OverlayPart(Object* parent, std::string name, Vector2 anchorMin, Vector2 anchorMax, Vector2 position,
                    Vector2 size) {
    Object* o = Object::Create(std::move(name));
    o->transform().SetParent(&parent->transform(), false);
    auto* rt = o->AddComponent<RectTransform>();
    rt->anchorMin = anchorMin;
    rt->anchorMax = anchorMax;
    rt->pivot = {0.5f, 0.5f};
    rt->anchoredPosition = position;
    rt->sizeDelta = size;
    return o;
}

Text* AddLabel(Object* o, std::string text, float size) {
    auto* label = o->AddComponent<Text>();
    label->text = std::move(text);
    label->fontSize = size;
    label->wrap = false;
    return label;
}

// Matches names exactly, case included, and writes `out` only on success. For example "twice"
// gives {Twice, 0} and {"late": 2.5} gives {Late, 2.5}, while "Twice" and {"late": "2"} are
// refused.
bool ParseScriptEntry(const nlohmann::json& entry, ScriptedAnswer& out) {
    using Kind = ScriptedAnswer::Kind;
    if (entry.is_string()) {
        static const std::pair<std::string_view, Kind> kNames[] = {
            {"finished", Kind::Finished},
            {"skipped", Kind::Skipped},
            {"failed_to_load", Kind::FailedToLoad},
            {"failed_to_play", Kind::FailedToPlay},
            {"twice", Kind::Twice},
            {"never", Kind::Never},
        };
        const auto& name = entry.get_ref<const std::string&>();
        for (const auto& [text, kind] : kNames) {
            if (name == text) {
                out = {kind, 0};
                return true;
            }
        }
        return false;
    }
    // The size test refuses an object with any key besides "late", so a misspelt extra setting is
    // reported instead of being silently dropped.
    if (entry.is_object() && entry.size() == 1 && entry.contains("late") && entry["late"].is_number()) {
        const double seconds = entry["late"].get<double>();
        // The time is later added to the frame time, so it has to be finite and not negative. Zero
        // is accepted and is due at the next timer check.
        if (!std::isfinite(seconds) || seconds < 0) return false;
        out = {Kind::Late, seconds};
        return true;
    }
    return false;
}

}  // namespace

bool ParseAdScript(const nlohmann::json& root, std::vector<ScriptedAnswer>& out, std::string& error) {
    if (!root.is_object() || !root.contains("rewarded") || !root["rewarded"].is_array()) {
        error = "it must be an object with a \"rewarded\" array";
        return false;
    }
    // Entries are gathered in a local list, so one bad entry leaves the caller's `out` untouched.
    // An empty array is valid and yields no answers.
    std::vector<ScriptedAnswer> answers;
    const nlohmann::json& list = root["rewarded"];
    for (size_t i = 0; i < list.size(); ++i) {
        ScriptedAnswer answer;
        if (!ParseScriptEntry(list[i], answer)) {
            // The index counts from 0: if the second entry is the number 5, the message starts
            // with "rewarded[1] is 5".
            error = "rewarded[" + std::to_string(i) + "] is " + list[i].dump() +
                    ", not finished, skipped, failed_to_load, failed_to_play, twice, never or {\"late\": "
                    "seconds}";
            return false;
        }
        answers.push_back(answer);
    }
    out = std::move(answers);
    return true;
}

std::string_view ToString(RewardedResult result) {
    switch (result) {
        case RewardedResult::Failed:
            return "failed";
        case RewardedResult::Skipped:
            return "skipped";
        case RewardedResult::Finished:
            return "finished";
    }
    // Reached only by a value outside the enumerators, such as one cast from an integer; it reads
    // as a failure.
    return "failed";
}

// Installs the local service on first use if the engine has none, then asks the engine again, so
// the returned reference is to the object the engine holds.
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

// The hook and the overlay are held outside this object, so both are removed here; the overlay
// survives scene loads and would otherwise stay on screen. Work still queued is dropped because
// `alive_` expires with the members.
LocalAdService::~LocalAdService() {
    engine_.RemovePhaseHook(hookId_);
    CloseOverlayObject();
}

void LocalAdService::LoadScript(const std::filesystem::path& file) {
    std::string text, error;
    const ReadStatus read = ReadOutsideFile(file, text, error);
    if (read == ReadStatus::Missing) return;
    std::vector<ScriptedAnswer> answers;
    nlohmann::json root;
    // Reading, JSON parsing and script parsing each leave their reason in `error`, and the first
    // to fail leads to the one warning below. On success the new answers replace any still unused.
    if (read == ReadStatus::Failed) {
        error = "the file " + error;
    } else if (ParseOutsideJson(text, root, error) && ParseAdScript(root, answers, error)) {
        SetScript(std::move(answers));
        engine_.log().Write(LogLevel::Info, "Ads: " + std::to_string(script_.size()) +
                                                " scripted rewarded answer(s) from " + file.string());
        return;
    }
    engine_.log().Write(LogLevel::Warning, "Ads: " + file.string() + " is ignored: " + error);
}

void LocalAdService::Initialize(std::vector<std::string> rewardedVideoAdUnits,
                                std::vector<std::string> bannerAdUnits,
                                std::vector<std::string> interstitialAdUnits) {
    // During the delay only `initializeAt_` is set, so testing `initialized_` alone would let a
    // second call restart the wait and replace the ad units.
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

// The script is not consulted: this can return true although the next scripted answer is a
// failure.
bool LocalAdService::IsRewardedVideoAvailable() const {
    return initialized_ && settings_.rewardedAvailable && !showing_;
}

// The checks run from refusal to playing, and a refused request does not use up a scripted answer.
// Every outcome goes through the queue, so the caller has the returned id before a result carrying
// it can arrive.
RewardedRequestId LocalAdService::ShowRewardedVideo() {
    engine_.TraceEvent("ad_request", {{"kind", "rewarded"}});
    // The increment comes first, so the first request gets 1 and 0 stays free to mean none.
    // Refused requests take an id too.
    const RewardedRequestId request = ++lastRequest_;
    const std::string& unit = FirstOrEmpty(units_.rewardedVideo);
    if (!initialized_) {
        DeliverResult(RewardedResult::Failed, request, unit, "not initialised");
    } else if (showing_) {
        DeliverResult(RewardedResult::Failed, request, unit, "a video is already showing");
    } else if (!settings_.rewardedAvailable) {
        DeliverResult(RewardedResult::Failed, request, unit, "no video available");
    } else if (!script_.empty()) {
        // Copied, because pop_front destroys the entry that front() refers to.
        const ScriptedAnswer answer = script_.front();
        script_.pop_front();
        AnswerFromScript(answer, request, unit);
    } else {
        // Set before OpenOverlay, which fills in the countdown from `showing_`.
        showing_ = Showing{request, unit, engine_.frameTime() + settings_.videoSeconds};
        OpenOverlay();
    }
    return request;
}

void LocalAdService::AnswerFromScript(const ScriptedAnswer& answer, RewardedRequestId request,
                                      const std::string& unit) {
    using Kind = ScriptedAnswer::Kind;
    switch (answer.kind) {
        case Kind::Finished:
            DeliverResult(RewardedResult::Finished, request, unit, {});
            break;
        case Kind::Skipped:
            DeliverResult(RewardedResult::Skipped, request, unit, {});
            break;
        // The empty failure text is what suppresses the failed-to-play notification; the reason
        // goes to the log instead.
        case Kind::FailedToLoad:
            engine_.log().Write(LogLevel::Info, "Ads: the scripted video failed to load");
            DeliverResult(RewardedResult::Failed, request, unit, {});
            break;
        case Kind::FailedToPlay:
            DeliverResult(RewardedResult::Failed, request, unit, "the scripted video failed to play");
            break;
        // Occupies `showing_` without an overlay, so further requests are refused and CloseOverlay
        // does nothing until CheckTimers finishes it. At frame time 10 with 3 seconds, that is the
        // first check at about 13.
        case Kind::Late:
            showing_ = Showing{request, unit, engine_.frameTime() + answer.seconds, false};
            break;
        // Both results carry the same request id, so a listener has to cope with a request that is
        // already settled.
        case Kind::Twice:
            DeliverResult(RewardedResult::Finished, request, unit, {});
            DeliverResult(RewardedResult::Finished, request, unit, {});
            break;
        // `showing_` stays empty, so the next request is still accepted.
        case Kind::Never:
            break;
    }
}

// The video is moved out and `showing_` cleared before the result is queued, so CheckTimers cannot
// finish the same request as well, and the result callback may ask for another video straight
// away.
void LocalAdService::CloseOverlay() {
    if (!showing_ || !showing_->overlay) return;
    Showing ended = std::move(*showing_);
    showing_.reset();
    CloseOverlayObject();
    DeliverResult(RewardedResult::Skipped, ended.request, std::move(ended.adUnit), {});
}

void LocalAdService::OpenOverlay() {
    CloseOverlayObject();
    Object* root = Object::Create("RewardedVideoOverlay");
    Object::DontDestroyOnLoad(root);
    root->AddComponent<Canvas>()->sortOrder = kOverlaySortOrder;
    Object* dim = OverlayPart(root, "Dim", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    dim->AddComponent<Image>()->color = Color(0, 0, 0, 0.85f);
    Object* countdown = OverlayPart(root, "Countdown", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 0}, {400, 200});
    countdownText_ = AddLabel(countdown, {}, 160);
    Object* caption = OverlayPart(root, "Caption", {0.5f, 0.5f}, {0.5f, 0.5f}, {0, 180}, {900, 80});
    AddLabel(caption, "Video", 56)->color = Color(1, 1, 1, 0.7f);
    Object* close = OverlayPart(root, "CloseButton", {1, 1}, {1, 1}, {-90, -90}, {120, 120});
    close->AddComponent<Image>()->color = Color(1, 1, 1, 0.25f);
    // The button belongs to a scene object rather than to this service, so the listener confirms
    // the service still exists before using `this`.
    close->AddComponent<Button>()->AddListener([this, alive = std::weak_ptr<int>(alive_)] {
        if (alive.lock()) CloseOverlay();
    });
    Object* cross = OverlayPart(close, "Label", {0, 0}, {1, 1}, {0, 0}, {0, 0});
    AddLabel(cross, "X", 72);
    overlayObject_ = root;
    // The label was created empty; filling it now shows the full count at once instead of after
    // the next timer check. It relies on `countdownText_` being set above.
    UpdateOverlay();
}

void LocalAdService::UpdateOverlay() {
    Text* label = countdownText_.get();
    const std::optional<RewardedOverlay> shown = overlay();
    if (label && shown) label->text = std::to_string(shown->countdownLabel);
}

void LocalAdService::CloseOverlayObject() {
    if (Object* o = overlayObject_.get()) Object::Destroy(o);
    overlayObject_ = nullptr;
    countdownText_ = nullptr;
}

std::optional<RewardedOverlay> LocalAdService::overlay() const {
    if (!showing_ || !showing_->overlay) return std::nullopt;
    RewardedOverlay out;
    out.adUnit = showing_->adUnit;
    out.secondsRemaining = std::max(0.0, showing_->endsAt - engine_.frameTime());
    // Rounds up, so 4.2 seconds left shows 5. Taking off the epsilon first keeps a rounding error
    // from adding a second: a hair over 3 shows 3, not 4.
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
    // The unit is captured by value, since the work runs after this call has returned and the
    // caller's string may be gone.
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
    // The tolerance lets a frame whose time falls short of the due time only by rounding count as
    // having reached it, instead of waiting one more frame.
    if (initializeAt_ && now + kTimeEpsilon >= *initializeAt_) {
        initializeAt_.reset();
        Deliver([this] {
            // Set before the listeners run, so one that responds by loading a banner or requesting
            // a video is not refused as uninitialised.
            initialized_ = true;
            initializedListeners_.Send(FirstOrEmpty(units_.banner));
        });
    }
    // Also ends a scripted late answer, for which there is no overlay object to close.
    if (showing_ && now + kTimeEpsilon >= showing_->endsAt) {
        Showing ended = std::move(*showing_);
        showing_.reset();
        CloseOverlayObject();
        DeliverResult(RewardedResult::Finished, ended.request, std::move(ended.adUnit), {});
    }
    UpdateOverlay();
}

void LocalAdService::Deliver(std::function<void()> work) {
    std::weak_ptr<int> alive = alive_;
    engine_.Post([alive, work = std::move(work)] {
        if (alive.lock()) work();
    });
}

// The strings are taken by value and moved into the queued work, which outlives the call. An empty
// `failure` means that only the result is sent.
void LocalAdService::DeliverResult(RewardedResult result, RewardedRequestId request, std::string adUnit,
                                   std::string failure) {
    // The result goes first: a listener that treats the failed-to-play notification as a failure too
    // then finds the request already settled.
    Deliver([this, result, request, adUnit = std::move(adUnit), failure = std::move(failure)] {
        engine_.TraceEvent("ad_result", {{"kind", "rewarded"}, {"result", ToString(result)}});
        // The callback is looked up at delivery, not at request time, so one set in between
        // receives the result. With none set the result is only traced.
        if (rewardedResult_) {
            RewardedResultCallback callback = rewardedResult_;  // it may replace itself while running
            callback(result, request);
        }
        if (!failure.empty()) failedToPlayListeners_.Send(adUnit, failure);
    });
}

}  // namespace rollover

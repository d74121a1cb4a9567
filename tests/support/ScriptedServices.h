#pragma once
// Test doubles of the outside services, each installed into an engine with one call:
//
//   auto& ads = ScriptedAdService::Install(engine);
//   ads.rewarded = {ScriptedRewarded::Skipped, ScriptedRewarded::Finished};
//   auto& analytics = RecordingAnalytics::Install(engine);
//
// The scripted ad service delivers its notifications and results in the service-callback phase of
// the next frame, as the real ones do, so a test drives frames to see them.

#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "platform/loop/Engine.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/RemoteConfigService.h"

namespace rollover::testing {

// What the next rewarded request does. Unavailable also makes IsRewardedVideoAvailable answer false
// while it is next in line.
enum class ScriptedRewarded : uint8_t { Finished, Skipped, Failed, Unavailable };

class ScriptedAdService : public AdService {
public:
    explicit ScriptedAdService(Engine& engine) : engine_(engine) {}

    static ScriptedAdService& Install(Engine& engine) {
        auto service = std::make_shared<ScriptedAdService>(engine);
        engine.SetService<AdService>(service);
        return *service;
    }

    // Every call in order: "Initialize", "SetRewardedResultCallback", "IsRewardedVideoAvailable",
    // "ShowRewardedVideo", "LoadBanner <unit>", "HideBanner", "ShowCrossPromo", "HideCrossPromo".
    mutable std::vector<std::string> calls;
    AdUnits initializedWith;
    // Outcomes of the coming rewarded requests, first first; with none left, videos finish.
    std::deque<ScriptedRewarded> rewarded;
    bool initialized = false;
    bool crossPromoVisible = false;

    // Completes initialisation: "initialised" is sent in the next service phase, with `text`
    // (default: the first banner unit Initialize was given).
    void CompleteInitialization(std::optional<std::string> text = std::nullopt) {
        std::string sent =
            text ? *text : (initializedWith.banner.empty() ? "" : initializedWith.banner.front());
        Deliver([this, sent] {
            initialized = true;
            initializedListeners_.Send(sent);
        });
    }
    // Sends "ad loaded" in the next service phase.
    void SendAdLoaded(std::string adId, float height) {
        Deliver([this, adId, height] { adLoadedListeners_.Send(adId, height); });
    }
    [[nodiscard]] int CallCount(std::string_view call) const {
        int n = 0;
        for (const std::string& c : calls) n += c == call ? 1 : 0;
        return n;
    }

    void Initialize(std::vector<std::string> rewardedVideoAdUnits, std::vector<std::string> bannerAdUnits,
                    std::vector<std::string> interstitialAdUnits) override {
        calls.emplace_back("Initialize");
        initializedWith = {std::move(rewardedVideoAdUnits), std::move(bannerAdUnits),
                           std::move(interstitialAdUnits)};
    }
    void SetRewardedResultCallback(RewardedResultCallback callback) override {
        calls.emplace_back("SetRewardedResultCallback");
        resultCallback_ = std::move(callback);
    }
    [[nodiscard]] bool IsRewardedVideoAvailable() const override {
        calls.emplace_back("IsRewardedVideoAvailable");
        return initialized && (rewarded.empty() || rewarded.front() != ScriptedRewarded::Unavailable);
    }
    RewardedRequestId ShowRewardedVideo() override {
        calls.emplace_back("ShowRewardedVideo");
        const RewardedRequestId request = ++lastRequest_;
        if (!initialized) return Result(RewardedResult::Failed, request, "not initialised");
        const ScriptedRewarded next = rewarded.empty() ? ScriptedRewarded::Finished : rewarded.front();
        if (!rewarded.empty()) rewarded.pop_front();
        switch (next) {
            case ScriptedRewarded::Finished:
                return Result(RewardedResult::Finished, request, {});
            case ScriptedRewarded::Skipped:
                return Result(RewardedResult::Skipped, request, {});
            case ScriptedRewarded::Failed:
                return Result(RewardedResult::Failed, request, "scripted failure");
            case ScriptedRewarded::Unavailable:
                return Result(RewardedResult::Failed, request, "no video available");
        }
        return request;
    }
    void LoadBanner(const std::string& adUnit) override { calls.push_back("LoadBanner " + adUnit); }
    void HideBanner() override { calls.emplace_back("HideBanner"); }
    void ShowCrossPromo() override {
        calls.emplace_back("ShowCrossPromo");
        crossPromoVisible = true;
    }
    void HideCrossPromo() override {
        calls.emplace_back("HideCrossPromo");
        crossPromoVisible = false;
    }

private:
    void Deliver(std::function<void()> work) {
        std::weak_ptr<int> alive = alive_;
        engine_.Post([alive, work = std::move(work)] {
            if (alive.lock()) work();
        });
    }
    // The result, then (for a failure) the failed-to-play notification, as the local service does.
    RewardedRequestId Result(RewardedResult result, RewardedRequestId request, std::string failure) {
        Deliver([this, result, request, failure] {
            if (resultCallback_) {
                RewardedResultCallback callback = resultCallback_;
                callback(result, request);
            }
            if (!failure.empty()) {
                failedToPlayListeners_.Send(
                    initializedWith.rewardedVideo.empty() ? "" : initializedWith.rewardedVideo.front(),
                    failure);
            }
        });
        return request;
    }

    Engine& engine_;
    RewardedRequestId lastRequest_ = 0;
    RewardedResultCallback resultCallback_;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

// Keeps every report in order.
class RecordingAnalytics : public AnalyticsService {
public:
    static RecordingAnalytics& Install(Engine& engine) {
        auto service = std::make_shared<RecordingAnalytics>();
        engine.SetService<AnalyticsService>(service);
        return *service;
    }

    void Send(const AnalyticsReport& report) override { reports.push_back(report); }
    // The reports as compact JSON, e.g. {"kind":"level_started","level":3,"params":{"level_type":"normal"}}.
    [[nodiscard]] std::vector<std::string> Lines() const {
        std::vector<std::string> out;
        for (const AnalyticsReport& r : reports) out.push_back(r.ToJson().dump());
        return out;
    }

    std::vector<AnalyticsReport> reports;
};

// Keeps every token in order, valid or not (the file service is the one that refuses bad ones).
class RecordingAttribution : public AttributionService {
public:
    static RecordingAttribution& Install(Engine& engine) {
        auto service = std::make_shared<RecordingAttribution>();
        engine.SetService<AttributionService>(service);
        return *service;
    }

    void TrackEvent(std::string_view token) override { tokens.emplace_back(token); }

    std::vector<std::string> tokens;
};

// Answers from a map; a value of another type than asked answers the default (an int is accepted
// where a float is asked, as the local service does). Records the keys read, in order.
class FixedRemoteConfig : public RemoteConfigService {
public:
    using Value = std::variant<bool, int32_t, float, std::string>;

    static FixedRemoteConfig& Install(Engine& engine, std::map<std::string, Value, std::less<>> values = {}) {
        auto service = std::make_shared<FixedRemoteConfig>();
        service->values = std::move(values);
        engine.SetService<RemoteConfigService>(service);
        return *service;
    }

    [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue) const override {
        return Get<bool>(key, defaultValue);
    }
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const override {
        return Get<int32_t>(key, defaultValue);
    }
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override {
        reads.emplace_back(key);
        const Value* v = Find(key);
        if (v && std::holds_alternative<int32_t>(*v)) return static_cast<float>(std::get<int32_t>(*v));
        return v && std::holds_alternative<float>(*v) ? std::get<float>(*v) : defaultValue;
    }
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const override {
        return Get<std::string>(key, std::string(defaultValue));
    }

    std::map<std::string, Value, std::less<>> values;
    mutable std::vector<std::string> reads;

private:
    [[nodiscard]] const Value* Find(std::string_view key) const {
        auto it = values.find(key);
        return it == values.end() ? nullptr : &it->second;
    }
    template <class T>
    [[nodiscard]] T Get(std::string_view key, T defaultValue) const {
        reads.emplace_back(key);
        const Value* v = Find(key);
        return v && std::holds_alternative<T>(*v) ? std::get<T>(*v) : defaultValue;
    }
};

}  // namespace rollover::testing

// The ad manager over a hand-driven advertisement service: initialisation with the deployment's ad
// units, one pending completion callback settled exactly once, interstitials that complete at once,
// the banner kept out of sight, the widget shown only when the delegate allows it; and over the real
// local service, every scripted sequence of answers.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "monetisation/AdManager.h"
#include "platform/content/TemplateLibrary.h"
#include "support/EngineFixture.h"
#include "support/ScriptedServices.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::ElementsAreArray;
using ::testing::IsEmpty;

// Sends each notification and result only when the test says so, so that their order and timing
// can be chosen freely (the SDK may report a failure to play before, after or without a result).
class ManualAdService : public AdService {
public:
    std::vector<std::string> calls;
    AdUnits initializedWith;
    bool available = true;

    void Initialize(std::vector<std::string> rewarded, std::vector<std::string> banner,
                    std::vector<std::string> interstitial) override {
        calls.emplace_back("Initialize");
        initializedWith = {std::move(rewarded), std::move(banner), std::move(interstitial)};
    }
    void SetRewardedResultCallback(RewardedResultCallback callback) override {
        calls.emplace_back(callback ? "SetRewardedResultCallback" : "ClearRewardedResultCallback");
        result_ = std::move(callback);
    }
    [[nodiscard]] bool IsRewardedVideoAvailable() const override { return available; }
    RewardedRequestId ShowRewardedVideo() override {
        calls.emplace_back("ShowRewardedVideo");
        return ++lastRequest;
    }
    void LoadBanner(const std::string& adUnit) override { calls.push_back("LoadBanner " + adUnit); }
    void HideBanner() override { calls.emplace_back("HideBanner"); }
    void ShowCrossPromo() override { calls.emplace_back("ShowCrossPromo"); }
    void HideCrossPromo() override { calls.emplace_back("HideCrossPromo"); }

    void SendInitialized(const std::string& adUnit) { initializedListeners_.Send(adUnit); }
    void SendAdLoaded() { adLoadedListeners_.Send("banner", 150); }
    void SendFailedToPlay() { failedToPlayListeners_.Send("unit", "no fill"); }
    // Answers the last request unless told which.
    void SendResult(RewardedResult result, RewardedRequestId request = 0) {
        if (result_) result_(result, request ? request : lastRequest);
    }
    RewardedRequestId lastRequest = 0;

private:
    RewardedResultCallback result_;
};

// Answers the widget question as told and writes its calls into the service's list, so that their
// order against the service's calls shows.
class RecordingAdDelegate : public Component, public IAdManager {
public:
    std::vector<std::string>* calls = nullptr;
    bool mayShow = false;

    bool AdManagerMayShowCrossPromo(AdManager& /*adManager*/) override {
        calls->emplace_back("MayShowCrossPromo?");
        return mayShow;
    }
    void AdManagerDidLoadBanner(AdManager& /*adManager*/) override { calls->emplace_back("DidLoadBanner"); }
};

void DefineDeployment() {
    TemplateLibrary::Current().Define("config/deployment", json{{"adUnits",
                                                                 {{"rewardedVideo", {std::string(32, 'a')}},
                                                                  {"banner", {std::string(32, 'b')}},
                                                                  {"interstitial", {std::string(32, 'c')}}}},
                                                                {"attributionTokens", json::object()}});
}

class AdManagerTest : public EngineFixture {
protected:
    AdManagerTest() {
        service = std::make_shared<ManualAdService>();
        engine.SetService<AdService>(service);
        engine.trace().SetSink([this](const json& line) { trace.push_back(line); });
        DefineDeployment();
        ads = AdManager::Instance();
    }

    void Initialize() {
        ads->InitializeAds();
        service->SendInitialized(std::string(32, 'b'));
    }
    // A callback that records its answers into `answers`.
    AdManager::CompletionCallback Into(std::vector<bool>& answers) {
        return [&answers](bool value) { answers.push_back(value); };
    }
    std::vector<std::string> AdEvents() const {
        std::vector<std::string> out;
        for (const json& line : trace) {
            const std::string event = line["event"];
            if (event != "ad_request" && event != "ad_result") continue;
            out.push_back(event + " " + line["kind"].get<std::string>() +
                          (line.contains("result") ? " " + line["result"].get<std::string>() : ""));
        }
        return out;
    }

    std::shared_ptr<ManualAdService> service;
    std::vector<json> trace;
    AdManager* ads = nullptr;
};

TEST_F(AdManagerTest, InitialisesOnceWithTheDeploymentUnitsInSdkOrder) {
    EXPECT_FALSE(ads->DidInitialize());
    ads->InitializeAds();
    EXPECT_THAT(service->calls, ElementsAre("Initialize"));
    EXPECT_THAT(service->initializedWith.rewardedVideo, ElementsAre(std::string(32, 'a')));
    EXPECT_THAT(service->initializedWith.banner, ElementsAre(std::string(32, 'b')));
    EXPECT_THAT(service->initializedWith.interstitial, ElementsAre(std::string(32, 'c')));
    EXPECT_FALSE(ads->DidInitialize());

    // Without a delegate nothing allows the widget: none, and no crash.
    service->SendInitialized("banner");
    EXPECT_TRUE(ads->DidInitialize());
    EXPECT_THAT(service->calls, ElementsAre("Initialize", "SetRewardedResultCallback"));
    Frames(1);
    Frames(120);  // the delayed banner load requests nothing
    EXPECT_THAT(service->calls, ElementsAre("Initialize", "SetRewardedResultCallback"));
}

TEST_F(AdManagerTest, ARewardedVideoAnswersTrueOnlyWhenFinishedAndOnlyOnce) {
    Initialize();
    struct Case {
        RewardedResult result;
        bool answer;
    };
    for (const Case& c : {Case{RewardedResult::Finished, true}, Case{RewardedResult::Skipped, false},
                          Case{RewardedResult::Failed, false}}) {
        SCOPED_TRACE(ToString(c.result));
        std::vector<bool> answers;
        ads->displayRewardedAd(Into(answers));
        EXPECT_THAT(answers, IsEmpty());
        EXPECT_TRUE(ads->hasPendingCallback());
        service->SendResult(c.result);
        service->SendResult(RewardedResult::Finished);  // a stray second result reaches nobody
        EXPECT_THAT(answers, ElementsAre(c.answer));
        EXPECT_FALSE(ads->hasPendingCallback());
    }
    EXPECT_EQ(std::count(service->calls.begin(), service->calls.end(), "ShowRewardedVideo"), 3);
}

TEST_F(AdManagerTest, NoVideoAvailableAnswersFalseAtOnceWithoutAskingTheSdk) {
    Initialize();
    service->available = false;
    service->calls.clear();
    std::vector<bool> answers;
    ads->displayRewardedAd(Into(answers));
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_THAT(service->calls, IsEmpty());
    EXPECT_FALSE(ads->hasPendingCallback());
    EXPECT_THAT(AdEvents(), ElementsAre("ad_request rewarded", "ad_result rewarded unavailable"));
}

TEST_F(AdManagerTest, ANewRequestCancelsThePendingOne) {
    Initialize();
    std::vector<bool> first, second, interstitial;
    ads->displayRewardedAd(Into(first));
    ads->displayRewardedAd(Into(second));
    EXPECT_THAT(first, ElementsAre(false));
    EXPECT_THAT(second, IsEmpty());

    // An interstitial always completes at once, after cancelling what waits.
    ads->displayInterstitialAd(Into(interstitial));
    EXPECT_THAT(second, ElementsAre(false));
    EXPECT_THAT(interstitial, ElementsAre(true));
    service->SendResult(RewardedResult::Finished);
    EXPECT_THAT(first, ElementsAre(false));
    EXPECT_THAT(second, ElementsAre(false));
    EXPECT_THAT(AdEvents(), ElementsAre("ad_request interstitial", "ad_result interstitial completed"));
}

TEST_F(AdManagerTest, ALateAnswerToARequestGivenUpOnPaysNothingAndLeavesTheNewRequestItsOwnAnswer) {
    // A network that shows a second video while the first is still out: the first one's late
    // finished answer must not pay the second request, whose own answer decides it.
    Initialize();
    struct Case {
        const char* name;
        bool superseded;  // a second rewarded request, else an interstitial cancelled the first
        RewardedResult secondResult;
        std::vector<bool> second;
    };
    for (const Case& c : {Case{"superseded, then skipped", true, RewardedResult::Skipped, {false}},
                          Case{"superseded, then finished", true, RewardedResult::Finished, {true}},
                          Case{"cancelled by an interstitial", false, RewardedResult::Finished, {}}}) {
        SCOPED_TRACE(c.name);
        std::vector<bool> first, second;
        ads->displayRewardedAd(Into(first));
        const RewardedRequestId firstRequest = service->lastRequest;
        if (c.superseded) {
            ads->displayRewardedAd(Into(second));
        } else {
            ads->displayInterstitialAd([](bool) {});
        }
        EXPECT_THAT(first, ElementsAre(false));
        service->SendResult(RewardedResult::Finished, firstRequest);  // the late answer
        EXPECT_THAT(second, IsEmpty());
        EXPECT_EQ(ads->hasPendingCallback(), c.superseded);
        if (c.superseded) service->SendResult(c.secondResult);
        service->SendResult(RewardedResult::Finished, firstRequest);
        EXPECT_THAT(first, ElementsAre(false));
        EXPECT_THAT(second, ElementsAreArray(c.second));
        EXPECT_FALSE(ads->hasPendingCallback());
    }
}

TEST_F(AdManagerTest, AFailureToPlaySettlesThePendingCallbackForGood) {
    Initialize();
    std::vector<bool> answers, later;
    ads->displayRewardedAd(Into(answers));
    service->SendFailedToPlay();
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_FALSE(ads->hasPendingCallback());
    // A result after the failure, and the next request, no longer reach it.
    service->SendResult(RewardedResult::Finished);
    ads->displayRewardedAd(Into(later));
    EXPECT_THAT(answers, ElementsAre(false));
    EXPECT_THAT(later, IsEmpty());
    // With nothing pending the notification does nothing.
    service->SendResult(RewardedResult::Finished);
    service->SendFailedToPlay();
    EXPECT_THAT(later, ElementsAre(true));
}

TEST_F(AdManagerTest, TheDelegateDecidesOnTheWidgetAndHearsOfEachBannerBeforeItIsHidden) {
    for (bool mayShow : {false, true}) {
        SCOPED_TRACE(mayShow);
        auto* delegate = Object::Create("Game")->AddComponent<RecordingAdDelegate>();
        delegate->calls = &service->calls;
        delegate->mayShow = mayShow;
        ads->adDelegate = static_cast<IAdManager*>(delegate);
        service->calls.clear();
        Initialize();
        std::vector<std::string> expected{"Initialize", "SetRewardedResultCallback", "MayShowCrossPromo?"};
        if (mayShow) expected.emplace_back("ShowCrossPromo");
        EXPECT_EQ(service->calls, expected);
    }
    service->calls.clear();
    service->SendAdLoaded();
    service->SendAdLoaded();
    EXPECT_THAT(service->calls, ElementsAre("DidLoadBanner", "HideBanner", "DidLoadBanner", "HideBanner"));
}

TEST_F(AdManagerTest, DestroyingTheManagerDetachesItFromTheSdk) {
    Initialize();
    std::vector<bool> answers;
    ads->displayRewardedAd(Into(answers));
    Object::Destroy(&ads->object());
    Frames(1);
    EXPECT_EQ(service->calls.back(), "ClearRewardedResultCallback");
    service->SendResult(RewardedResult::Finished);
    EXPECT_THAT(answers, IsEmpty());
}

// The real local service answering from a script: every answer a network may give (finished,
// skipped, failed to load or play, late, twice, never), each followed by what a player may do
// meanwhile, pays a finished video exactly once and nothing else ever.
class AdManagerScriptTest : public EngineFixture {
protected:
    AdManagerScriptTest() {
        engine.SetService<AdService>(service);
        DefineDeployment();
        ads = AdManager::Instance();
        ads->InitializeAds();
        Frames(61);
    }

    std::shared_ptr<LocalAdService> service = std::make_shared<LocalAdService>(engine);
    AdManager* ads = nullptr;
};

TEST_F(AdManagerScriptTest, EveryScriptedSequencePaysOnlyAFinishedVideoAndOnlyOnce) {
    using Kind = ScriptedAnswer::Kind;
    // What happens after the first request: at `frame` (counted from it) a second rewarded request,
    // or an interstitial as when the offering panel closes; -1 for none.
    struct Case {
        const char* name;
        std::vector<ScriptedAnswer> script;
        int secondRequestAt;
        int interstitialAt;
        std::vector<bool> first;        // what the first request's callback receives, in order
        std::vector<bool> second;       // what the second request's callback receives
        bool secondFromAnswer = false;  // the second request is made inside the first one's answer
    };
    const std::vector<Case> cases = {
        {"finished", {{Kind::Finished}}, -1, -1, {true}, {}},
        {"skipped", {{Kind::Skipped}}, -1, -1, {false}, {}},
        {"failed to load", {{Kind::FailedToLoad}}, -1, -1, {false}, {}},
        {"failed to play", {{Kind::FailedToPlay}}, -1, -1, {false}, {}},
        {"late", {{Kind::Late, 3}}, -1, -1, {true}, {}},
        {"twice", {{Kind::Twice}}, -1, -1, {true}, {}},
        {"twice, then a request that is never answered", {{Kind::Twice}, {Kind::Never}}, 1, -1, {true}, {}},
        {"never, until the panel closes", {{Kind::Never}}, -1, 120, {false}, {}},
        {"never, then a finished video", {{Kind::Never}, {Kind::Finished}}, 60, -1, {false}, {true}},
        {"late, after the panel closed", {{Kind::Late, 3}}, -1, 60, {false}, {}},
        // The late video is still out, so the second request finds none available.
        {"late, while a second request waits", {{Kind::Late, 3}, {Kind::Finished}}, 60, -1, {false}, {false}},
        {"skipped, then finished", {{Kind::Skipped}, {Kind::Finished}}, 30, -1, {false}, {true}},
        {"twice, asked again inside the first answer, then never",
         {{Kind::Twice}, {Kind::Never}},
         -1,
         -1,
         {true},
         {},
         true},
        {"twice, asked again inside the first answer, then skipped",
         {{Kind::Twice}, {Kind::Skipped}},
         -1,
         -1,
         {true},
         {false},
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->SetScript(c.script);
        std::vector<bool> first;
        std::vector<bool> second;
        const auto toSecond = [&second](bool watched) { second.push_back(watched); };
        ads->displayRewardedAd([&, toSecond](bool watched) {
            first.push_back(watched);
            if (c.secondFromAnswer) ads->displayRewardedAd(toSecond);
        });
        for (int frame = 1; frame <= 400; ++frame) {
            Frames(1);
            if (frame == c.secondRequestAt) ads->displayRewardedAd(toSecond);
            if (frame == c.interstitialAt) ads->displayInterstitialAd([](bool) {});
        }
        EXPECT_THAT(first, ::testing::ElementsAreArray(c.first));
        EXPECT_THAT(second, ::testing::ElementsAreArray(c.second));
        // Settle whatever is left so the next case starts clean.
        ads->displayInterstitialAd([](bool) {});
        service->SetScript({});
    }
}

}  // namespace
}  // namespace rollover::testing

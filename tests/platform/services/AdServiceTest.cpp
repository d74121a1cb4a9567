// The local ad service: initialisation after its delay, rewarded videos as a countdown overlay that
// ends finished, skipped or failed, the banner and the cross-promotion widget; and the scripted
// double other tests use in its place.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>

#include "platform/input/UiAutomation.h"
#include "platform/services/AdService.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/Recorder.h"
#include "support/ScriptedServices.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Steps frames and compares what the ad callbacks recorded, first for the local service and then
// for the scripted double. A rewarded request leads to an overlay that counts down, or to a
// scripted answer, and its result arrives in the service phase of a later frame, ahead of that
// frame's Update. Results, play failures and a marker object's frame calls share one log, so their
// order can be checked as well as their content. The local service must be initialised, which
// takes a second of frames, before a video can play.
const std::vector<std::string> kRewarded{"0123456789abcdef0123456789abcdef"};
const std::vector<std::string> kBanner{"fedcba9876543210fedcba9876543210"};
const std::vector<std::string> kInterstitial{"00112233445566778899aabbccddeeff"};

class AdServiceTest : public EngineFixture {
protected:
    AdServiceTest() {
        engine.SetService<AdService>(service);
        engine.trace().SetSink([this](const nlohmann::json& line) {
            // With other events left out, the first and last trace lines of a test belong to the
            // ad requests it made.
            if (line["event"] == "ad_request" || line["event"] == "ad_result") trace.push_back(line);
        });
        // Its Update marks where a frame's service phase ends.
        Object::Create("Marker")->AddComponent<BoundRecorder>(calls);
        // Removes the calls logged while the marker was being attached.
        calls->clear();
        ads.SetRewardedResultCallback(
            [this](RewardedResult r, RewardedRequestId) { Record("result " + std::string(ToString(r))); });
        // The handle is kept in a member for as long as the fixture lives, because resetting a
        // subscription ends it.
        failedToPlay =
            ads.OnRewardedVideoFailedToPlay([this](const std::string& unit, const std::string& reason) {
                Record("failed to play " + unit + ": " + reason);
            });
    }

    void Record(std::string what) { calls->push_back(std::move(what)); }
    // The calls recorded, without the marker's frame callbacks.
    [[nodiscard]] std::vector<std::string> Events() const {
        std::vector<std::string> out;
        for (const std::string& c : *calls) {
            // Searching backwards from position 0 can only match at the very start, which makes
            // this a prefix test.
            if (c.rfind("Marker.", 0) != 0) out.push_back(c);
        }
        return out;
    }
    void InitializeNow() {
        ads.Initialize(kRewarded, kBanner, kInterstitial);
        // Frames are a sixtieth of a second apart and the first is at time 0, so the 61st is the
        // first to reach the one-second delay.
        Frames(61);
        ASSERT_TRUE(ads.isInitialized());
        // The marker has logged its calls in all those frames; a test starts from an empty log.
        calls->clear();
    }

    std::shared_ptr<LocalAdService> service = std::make_shared<LocalAdService>(engine);
    // A plain reference into the object that service owns, so service has to be declared first.
    // Tests that let go of the service must not use ads afterwards.
    LocalAdService& ads = *service;
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    std::vector<nlohmann::json> trace;
    Subscription failedToPlay;
};

TEST_F(AdServiceTest, InitialisesOneSecondAfterInitializeAndSendsTheBannerUnitOnce) {
    std::vector<std::string> received;
    Subscription first = ads.OnInitialized([&](const std::string& text) { received.push_back(text); });
    Subscription dropped = ads.OnInitialized([&](const std::string&) { received.emplace_back("dropped"); });
    // Unsubscribed before initialisation completes, so "dropped" must not turn up among the
    // received texts.
    dropped.Reset();

    ads.Initialize(kRewarded, kBanner, kInterstitial);
    Frames(60);  // times 0 .. 59/60
    EXPECT_TRUE(received.empty());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    Frames(1);  // time 1
    EXPECT_THAT(received, ElementsAre(kBanner[0]));
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());

    // A second call changes nothing: two more seconds of frames bring no further notification.
    ads.Initialize(kRewarded, kBanner, kInterstitial);
    Frames(120);
    EXPECT_EQ(received.size(), 1u);
}

TEST_F(AdServiceTest, AWatchedVideoCountsDownAndFinishesInTheServicePhaseOfItsLastFrame) {
    InitializeNow();
    ads.ShowRewardedVideo();
    ASSERT_TRUE(ads.overlay().has_value());
    EXPECT_EQ(ads.overlay()->countdownLabel, 5);
    EXPECT_TRUE(ads.overlay()->closeButtonShown);
    EXPECT_EQ(ads.overlay()->adUnit, kRewarded[0]);
    // A video that is showing makes the service unavailable until it ends.
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());

    // 90 frames are 1.5 seconds, leaving 3.5 of the 5. The label rounds up, so it reads 4.
    Frames(90);
    EXPECT_NEAR(ads.overlay()->secondsRemaining, 3.5, 1e-9);
    EXPECT_EQ(ads.overlay()->countdownLabel, 4);
    Frames(209);  // 299 frames: one short of five seconds
    EXPECT_TRUE(Events().empty());
    ASSERT_TRUE(ads.overlay().has_value());

    // Empties the log just before the last frame, so its first entry is the first thing that frame
    // did.
    calls->clear();
    Frames(1);
    // The result comes before the frame's fixed steps and Update: it was delivered in the service phase.
    ASSERT_FALSE(calls->empty());
    EXPECT_EQ(calls->front(), "result finished");
    // Shows that the same frame went on to its Update, which gives the result's place at the front
    // its meaning.
    EXPECT_THAT(*calls, ::testing::Contains("Marker.Update"));
    EXPECT_FALSE(ads.overlay().has_value());
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    EXPECT_EQ(trace.front()["kind"], "rewarded");
    EXPECT_EQ(trace.back()["result"], "finished");
}

TEST_F(AdServiceTest, ClosingTheOverlayEarlySkipsOnTheNextFrameAndNothingFinishesLater) {
    InitializeNow();
    ads.ShowRewardedVideo();
    Frames(60);
    ads.CloseOverlay();
    // The overlay goes at once, while the result waits for the next frame.
    EXPECT_FALSE(ads.overlay().has_value());
    EXPECT_TRUE(Events().empty());  // never inside the call
    Frames(1);
    EXPECT_THAT(Events(), ElementsAre("result skipped"));
    // 240 frames of the countdown were left when it was closed. Running 400 would reveal one that
    // had kept going and delivered a second result.
    Frames(400);
    EXPECT_THAT(Events(), ElementsAre("result skipped"));
}

TEST_F(AdServiceTest, TheOverlayCountsDownOnScreenAndItsCloseButtonSkipsWhenTapped) {
    InitializeNow();
    ads.ShowRewardedVideo();
    Frames(1);
    ASSERT_NE(ads.overlayObject(), nullptr);
    // Reads the label as it is on screen. A missing child gives "(none)", which fails the
    // comparison with a readable text instead of following a null pointer.
    const auto countdown = [&] {
        Transform* t = ads.overlayObject()->transform().Find("Countdown");
        return t ? t->object().GetComponent<Text>()->text : std::string("(none)");
    };
    EXPECT_EQ(countdown(), "5");
    // With the frame above this makes 61, leaving 5 - 61/60, about 3.98 seconds, which rounds up
    // to 4.
    Frames(60);
    EXPECT_EQ(countdown(), "4");

    // A tap where a person would tap: the close button's place on screen.
    Vector2 centre;
    std::string error;
    ASSERT_TRUE(engine.State<UiAutomation>().locate("CloseButton", centre, error)) << error;
    // The topmost thing at that point has to be the button itself, or the tap would go elsewhere.
    EXPECT_EQ(engine.State<UiAutomation>().hitPath(centre), "CloseButton");
    // Press and release are injected a frame apart so that they are seen as two steps. More than
    // one frame follows the release because a skip is delivered in a frame after the close.
    engine.input().InjectPointerDown(centre);
    Frames(1);
    engine.input().InjectPointerUp();
    Frames(2);
    EXPECT_THAT(Events(), ElementsAre("result skipped"));
    EXPECT_EQ(ads.overlayObject(), nullptr);
    EXPECT_FALSE(engine.State<UiAutomation>().locate("CloseButton", centre, error));

    // Left alone, the next one runs to the end, finishes and takes its overlay away.
    calls->clear();
    ads.ShowRewardedVideo();
    Frames(1);
    ASSERT_NE(ads.overlayObject(), nullptr);
    // 301 frames with the one before, one more than the 300 that five seconds take.
    Frames(300);
    EXPECT_THAT(Events(), ElementsAre("result finished"));
    EXPECT_EQ(ads.overlayObject(), nullptr);
}

TEST_F(AdServiceTest, AScriptAnswersRequestsInTurnThenVideosPlayAgain) {
    InitializeNow();
    const std::string dir = ::testing::TempDir() + "ad_script_test";
    std::filesystem::create_directories(dir);
    {
        // The inner block closes the stream, so the whole text is on disk before LoadScript reads
        // it.
        std::ofstream(dir + "/ad_script.json")
            << R"({"rewarded": ["skipped", "failed_to_load", "failed_to_play", {"late": 2}, "twice", "never"]})";
    }
    ads.LoadScript(dir + "/ad_script.json");
    ASSERT_EQ(ads.scriptedAnswersLeft(), 6u);
    // Sends one request and returns the events of the given number of frames. A scripted answer
    // replaces the video, so no overlay may appear.
    const auto request = [&](int frames) {
        calls->clear();
        ads.ShowRewardedVideo();
        EXPECT_EQ(ads.overlay(), std::nullopt);
        Frames(frames);
        return Events();
    };
    EXPECT_THAT(request(1), ElementsAre("result skipped"));
    EXPECT_THAT(request(1), ElementsAre("result failed"));
    // Unlike a failure to load, a failure to play also raises its own event, after the result.
    EXPECT_THAT(request(1), ElementsAre("result failed", "failed to play " + kRewarded[0] +
                                                             ": the scripted video failed to play"));
    // The answer is late by 2 seconds, 120 frames: nothing comes in the first 119 and the result
    // comes in the one after.
    EXPECT_THAT(request(119), IsEmpty());
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());  // the late one is still out
    Frames(1);
    EXPECT_THAT(Events(), ElementsAre("result finished"));
    // "twice" delivers the same result two times within a single frame.
    EXPECT_THAT(request(1), ElementsAre("result finished", "result finished"));
    // "never" gives no answer; ten seconds of frames confirm the silence.
    EXPECT_THAT(request(600), IsEmpty());
    // All six answers are used up, so this request shows a real overlay again.
    ads.ShowRewardedVideo();
    EXPECT_TRUE(ads.overlay().has_value());
}

TEST_F(AdServiceTest, AMalformedScriptIsIgnoredWithOneWarningAndAMissingOneChangesNothing) {
    const std::string dir = ::testing::TempDir() + "ad_script_bad";
    std::filesystem::create_directories(dir);
    // One answer is queued as a marker: the count staying at 1 shows that a load left the script
    // alone.
    ads.SetScript({{ScriptedAnswer::Kind::Never}});
    ads.LoadScript(dir + "/missing.json");
    EXPECT_EQ(ads.scriptedAnswersLeft(), 1u);
    // The texts go wrong at different depths: no JSON, a root that is no object, a value that is
    // no list, an unknown answer, a negative delay and a delay that is no number.
    for (const char* text :
         {"{not json", R"([1, 2])", R"({"rewarded": "finished"})", R"({"rewarded": ["finished", "paid"]})",
          R"({"rewarded": [{"late": -1}]})", R"({"rewarded": [{"late": "soon"}]})"}) {
        SCOPED_TRACE(text);
        // The temporary stream replaces the previous text and closes at the end of the statement,
        // before the load.
        std::ofstream(dir + "/ad_script.json") << text;
        int warnings = 0;
        // Counts warnings for this text alone. The sink holds a reference to a local of the loop
        // body, so it has to be removed before the iteration ends.
        const int sink = engine.log().AddSink([&](LogLevel level, std::string_view) {
            if (level == LogLevel::Warning) ++warnings;
        });
        ads.LoadScript(dir + "/ad_script.json");
        engine.log().RemoveSink(sink);
        EXPECT_EQ(warnings, 1);
        EXPECT_EQ(ads.scriptedAnswersLeft(), 1u);
    }
}

TEST_F(AdServiceTest, AVideoThatCannotBeShownFailsThenSendsFailedToPlay) {
    struct Case {
        const char* name;
        bool initialise;
        bool available;
        bool alreadyShowing;
        const char* reason;
    };
    // Each row sets up one cause of failure and leaves the others out of play, so the reason text
    // identifies which check answered.
    const Case cases[] = {
        {"before initialisation", false, true, false, "not initialised"},
        {"no video available", true, false, false, "no video available"},
        {"while one is showing", true, true, true, "a video is already showing"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Every case gets a service of its own, not installed in the engine, so no state carries
        // over from the case before.
        auto fresh = std::make_shared<LocalAdService>(engine);
        fresh->SetRewardedResultCallback(
            [this](RewardedResult r, RewardedRequestId) { Record("result " + std::string(ToString(r))); });
        Subscription s =
            fresh->OnRewardedVideoFailedToPlay([this](const std::string& unit, const std::string& reason) {
                Record("failed to play " + unit + ": " + reason);
            });
        if (c.initialise) {
            fresh->Initialize(kRewarded, kBanner, kInterstitial);
            Frames(61);
        }
        fresh->SetRewardedAvailable(c.available);
        // Marking a video as available is not enough: before initialisation the answer is still
        // no.
        EXPECT_EQ(fresh->IsRewardedVideoAvailable(), c.initialise && c.available);
        // This request only starts a video; the one after the log is cleared is the one that gets
        // refused.
        if (c.alreadyShowing) fresh->ShowRewardedVideo();
        calls->clear();

        fresh->ShowRewardedVideo();
        Frames(1);
        const std::string unit = c.initialise ? kRewarded[0] : "";
        // Both arrive in one frame, the result ahead of the event that explains it.
        EXPECT_THAT(Events(), ElementsAre("result failed", "failed to play " + unit + ": " + c.reason));
    }
}

TEST_F(AdServiceTest, ABannerLoadsWithItsHeightOnlyOnceInitialised) {
    std::vector<std::pair<std::string, float>> loaded;
    Subscription s =
        ads.OnAdLoaded([&](const std::string& id, float height) { loaded.emplace_back(id, height); });

    ads.LoadBanner(kBanner[0]);
    Frames(1);
    EXPECT_TRUE(loaded.empty());
    EXPECT_EQ(
        CountLogs(LogLevel::Warning, "Ads: a banner was requested before initialisation; none is loaded"), 1);

    InitializeNow();
    ads.LoadBanner(kBanner[0]);
    // Still empty after initialisation: the early request was dropped, not kept for later, and the
    // new one waits for a frame.
    EXPECT_TRUE(loaded.empty());
    Frames(1);
    EXPECT_THAT(loaded, ElementsAre(std::pair<std::string, float>(kBanner[0], 150.0f)));
    EXPECT_TRUE(ads.isBannerShown());
    ads.HideBanner();
    EXPECT_FALSE(ads.isBannerShown());
}

TEST_F(AdServiceTest, TheCrossPromotionWidgetIsAVisibleFlag) {
    EXPECT_FALSE(ads.isCrossPromoVisible());
    ads.ShowCrossPromo();
    EXPECT_TRUE(ads.isCrossPromoVisible());
    ads.HideCrossPromo();
    EXPECT_FALSE(ads.isCrossPromoVisible());
}

TEST_F(AdServiceTest, ResultsQueuedForAServiceThatWasReplacedAreDropped) {
    InitializeNow();
    ads.ShowRewardedVideo();
    ads.CloseOverlay();  // a skip is now queued for the next frame
    // The fixture and the engine both hold the service, so both must release it before it is
    // destroyed. From the next line on, ads refers to a dead object.
    service.reset();
    engine.SetService<AdService>(std::make_shared<LocalAdService>(engine));  // the last owner goes
    Frames(1);
    EXPECT_TRUE(Events().empty());
}

TEST_F(AdServiceTest, AServiceReplacedWhileItsOverlayShowsTakesTheOverlayAlong) {
    InitializeNow();
    ads.ShowRewardedVideo();
    // A Ref reads as null once its object is destroyed, so it can be checked after the service has
    // gone.
    const Ref<Object> overlay = ads.overlayObject();
    ASSERT_NE(overlay.get(), nullptr);
    service.reset();
    engine.SetService<AdService>(std::make_shared<LocalAdService>(engine));
    Frames(1);
    EXPECT_EQ(overlay.get(), nullptr);
    EXPECT_TRUE(Events().empty());
}

// Separate from AdServiceTest so that no local service is installed before the double.
class AdServiceDoubleTest : public EngineFixture {};

TEST_F(AdServiceDoubleTest, TheScriptedServicePlaysItsScriptInTheServicePhaseAndRecordsEveryCall) {
    ScriptedAdService& ads = ScriptedAdService::Install(engine);
    ASSERT_EQ(&AdService::Current(), &ads);
    std::vector<std::string> seen;
    Subscription init =
        ads.OnInitialized([&](const std::string& text) { seen.push_back("initialised " + text); });
    Subscription failed = ads.OnRewardedVideoFailedToPlay(
        [&](const std::string&, const std::string& why) { seen.push_back("failed: " + why); });
    ads.SetRewardedResultCallback(
        [&](RewardedResult r, RewardedRequestId) { seen.push_back(std::string(ToString(r))); });
    // Consumed front to back, one answer for each request; the third request below finds the list
    // empty.
    ads.rewarded = {ScriptedRewarded::Skipped, ScriptedRewarded::Unavailable};

    ads.Initialize(kRewarded, kBanner, kInterstitial);
    // The double finishes initialising when told to, not after a delay, yet listeners still hear
    // of it only in the next frame.
    ads.CompleteInitialization();
    EXPECT_TRUE(seen.empty());
    Frames(1);
    EXPECT_TRUE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo();
    Frames(1);
    // Availability follows the next scripted answer, which is now Unavailable; before the first
    // request it was Skipped, hence true.
    EXPECT_FALSE(ads.IsRewardedVideoAvailable());
    ads.ShowRewardedVideo();
    ads.ShowRewardedVideo();  // the script is used up: it finishes
    Frames(1);

    EXPECT_THAT(seen, ElementsAre("initialised " + kBanner[0], "skipped", "failed",
                                  "failed: no video available", "finished"));
    // Commands and queries are recorded, including the repeated availability checks, while
    // subscribing to events leaves no entry.
    EXPECT_THAT(ads.calls, ElementsAre("SetRewardedResultCallback", "Initialize", "IsRewardedVideoAvailable",
                                       "ShowRewardedVideo", "IsRewardedVideoAvailable", "ShowRewardedVideo",
                                       "ShowRewardedVideo"));
}

}  // namespace
}  // namespace rollover::testing

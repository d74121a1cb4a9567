// The ad manager over the real local ad service answering from a script: every answer a network may
// give (finished, skipped, failed to load or play, late, twice, never), each followed by what a
// player may do meanwhile, pays a finished video exactly once and nothing else ever.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "monetisation/AdManager.h"
#include "platform/content/TemplateLibrary.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAreArray;
using Kind = ScriptedAnswer::Kind;

class AdManagerScriptTest : public EngineFixture {
protected:
    AdManagerScriptTest() {
        engine.SetService<AdService>(service);
        TemplateLibrary::Current().Define("config/deployment",
                                          json{{"adUnits",
                                                {{"rewardedVideo", {std::string(32, 'a')}},
                                                 {"banner", {std::string(32, 'b')}},
                                                 {"interstitial", {std::string(32, 'c')}}}},
                                               {"attributionTokens", json::object()}});
        ads = AdManager::Instance();
        ads->InitializeAds();
        Frames(61);
    }

    std::shared_ptr<LocalAdService> service = std::make_shared<LocalAdService>(engine);
    AdManager* ads = nullptr;
};

TEST_F(AdManagerScriptTest, EveryScriptedSequencePaysOnlyAFinishedVideoAndOnlyOnce) {
    // What happens after the first request: at `frame` (counted from it) a second rewarded request,
    // or an interstitial as when the offering panel closes; -1 for none.
    struct Case {
        const char* name;
        std::vector<ScriptedAnswer> script;
        int secondRequestAt;
        int interstitialAt;
        std::vector<bool> first;   // what the first request's callback receives, in order
        std::vector<bool> second;  // what the second request's callback receives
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
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        service->SetScript(c.script);
        std::vector<bool> first;
        std::vector<bool> second;
        ads->displayRewardedAd([&first](bool watched) { first.push_back(watched); });
        for (int frame = 1; frame <= 400; ++frame) {
            Frames(1);
            if (frame == c.secondRequestAt)
                ads->displayRewardedAd([&second](bool watched) { second.push_back(watched); });
            if (frame == c.interstitialAt) ads->displayInterstitialAd([](bool) {});
        }
        EXPECT_THAT(first, ElementsAreArray(c.first));
        EXPECT_THAT(second, ElementsAreArray(c.second));
        // Settle whatever is left so the next case starts clean.
        ads->displayInterstitialAd([](bool) {});
        service->SetScript({});
    }
}

}  // namespace
}  // namespace rollover::testing

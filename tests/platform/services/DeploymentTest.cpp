// Deployment settings: the shipped file, and bad settings reported with the file and JSON path
// (never the values) while the good entries are kept.

#include <gmock/gmock.h>

#include <set>

#include "platform/content/TemplateLibrary.h"
#include "platform/services/AttributionService.h"
#include "platform/services/Deployment.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;
using Json = nlohmann::json;

// Checks how deployment settings are read, along two routes. Parse turns JSON in memory into
// settings plus a list of errors, while Current loads the file below the template library's root
// and reports through the log. Tests of Current set that root first, because the settings are
// loaded once per engine and then kept. A bad entry is reported by its JSON path and left out, and
// the valid entries beside it remain.
constexpr const char* kUnit = "0123456789abcdef0123456789abcdef";

// The text form joins file, path and message, so one comparison of strings covers all three.
std::vector<std::string> Messages(const std::vector<ContentError>& errors) {
    std::vector<std::string> out;
    for (const ContentError& e : errors) out.push_back(e.ToString());
    return out;
}

class DeploymentTest : public EngineFixture {};

TEST_F(DeploymentTest, TheShippedFileHasAValidTokenForEveryAttributionEventAndOneUnitOfEachKind) {
    TemplateLibrary::Current().SetRoot(std::filesystem::path(SourceDir()) / "content");
    const Deployment& settings = Deployment::Current();
    // The streamed part is evaluated only if the check fails, so front() is not called on an empty
    // list.
    EXPECT_TRUE(logs.empty()) << logs.front().text;
    for (const char* event :
         {"level_2", "level_9", "level_49", "level_99", "doubled_level_reward", "second_chance",
          "race_accepted", "arena_accepted", "wheel_store_reward", "smash_store_reward", "wheel_wash_reward",
          "shop_coin_reward", "shop_epic_wheel", "chest_reward", "mystery_box_reward"}) {
        // An event with no entry gets no valid token, so this finds missing names as well as
        // malformed tokens.
        EXPECT_TRUE(IsAttributionToken(settings.AttributionToken(event))) << event;
    }
    // A set keeps one copy of equal tokens, so a smaller count than the map's means that two
    // events share one.
    std::set<std::string> distinct;
    for (const auto& [name, token] : settings.attributionTokens) distinct.insert(token);
    EXPECT_EQ(distinct.size(), settings.attributionTokens.size()) << "two events share a token";
    EXPECT_EQ(settings.adUnits.rewardedVideo.size(), 1u);
    EXPECT_EQ(settings.adUnits.banner.size(), 1u);
    EXPECT_EQ(settings.adUnits.interstitial.size(), 1u);
    EXPECT_TRUE(settings.localAds.rewardedAvailable);
}

TEST_F(DeploymentTest, ParsesEveryPart) {
    std::vector<ContentError> errors;
    const Deployment d = Deployment::Parse(Json::parse(R"({
        "adUnits": {"rewardedVideo": ["0123456789abcdef0123456789abcdef"], "banner": [], "interstitial": []},
        "attributionTokens": {"second_chance": "ab12cd"},
        "accounts": {"analytics": "k-1"},
        "localAds": {"initialiseDelay": 0.5, "videoSeconds": 3, "rewardedAvailable": false, "bannerHeight": 90}})"),
                                           "d.json", errors);
    EXPECT_THAT(errors, IsEmpty());
    EXPECT_THAT(d.adUnits.rewardedVideo, ElementsAre(kUnit));
    EXPECT_EQ(d.AttributionToken("second_chance"), "ab12cd");
    // Asking for an unknown event is allowed and answers with an empty token.
    EXPECT_EQ(d.AttributionToken("unknown"), "");
    EXPECT_EQ(d.Account("analytics"), "k-1");
    // These values differ from those the ad service tests run with, 1 second, 5 seconds and a
    // height of 150, so a setting left at those would be noticed.
    EXPECT_EQ(d.localAds.initialiseDelay, 0.5);
    EXPECT_EQ(d.localAds.videoSeconds, 3);
    EXPECT_FALSE(d.localAds.rewardedAvailable);
    EXPECT_EQ(d.localAds.bannerHeight, 90);
}

TEST_F(DeploymentTest, BadSettingsAreReportedByPathWithoutTheirValuesAndTheRestIsKept) {
    // One faulty document with the complete set of messages it must produce, and which valid entry
    // has to come through.
    struct Case {
        std::string text;
        std::vector<std::string> errors;
        bool keepsUnit = false;   // the valid rewarded unit survives
        bool keepsToken = false;  // the valid "second_chance" token survives
    };
    // A valid part for the later cases, so their errors come from the other parts alone. Empty
    // lists are accepted; a missing list is not.
    const std::string units = R"("adUnits": {"rewardedVideo": [], "banner": [], "interstitial": []})";
    // Entries of a list are judged one by one: in the third case the upper-case unit is reported
    // as /adUnits/rewardedVideo/0 and the valid one at index 1 stays. Likewise a wrong token does
    // not cost "second_chance" its own.
    const Case cases[] = {
        {"[]", {"d.json: expected an object"}},
        {"{}", {"d.json: /adUnits: missing", "d.json: /attributionTokens: missing"}},
        {R"({"adUnits": {"rewardedVideo": ["0123456789ABCDEF0123456789ABCDEF", "0123456789abcdef0123456789abcdef"],
                         "banner": "x", "video": []},
             "attributionTokens": {}})",
         {"d.json: /adUnits/video: unknown key",
          "d.json: /adUnits/rewardedVideo/0: expected an ad unit of 32 lowercase hexadecimal digits",
          "d.json: /adUnits/banner: expected an array of ad units",
          "d.json: /adUnits/interstitial: missing (an array of ad units, which may be empty)"},
         true},
        {"{" + units +
             R"(, "attributionTokens": {"race_accepted": "SECRET", "chest_reward": 5, "second_chance": "ab12cd"},
             "extra": 1})",
         {"d.json: /extra: unknown key", "d.json: /attributionTokens/chest_reward: expected a string",
          "d.json: /attributionTokens/race_accepted: expected a token of six lowercase letters or digits"},
         false,
         true},
        {"{" + units + R"(, "attributionTokens": {"second_chance": "ab12cd"}, "accounts": [],
             "localAds": {"videoSeconds": -1, "rewardedAvailable": "yes", "volume": 1}})",
         {"d.json: /accounts: expected an object", "d.json: /localAds/volume: unknown key",
          "d.json: /localAds/videoSeconds: expected a number of at least 0",
          "d.json: /localAds/rewardedAvailable: expected true or false"},
         false,
         true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::vector<ContentError> errors;
        const Deployment d = Deployment::Parse(Json::parse(c.text), "d.json", errors);
        // The order of the messages is left open, but one too many or too few fails the case.
        EXPECT_THAT(Messages(errors), ::testing::UnorderedElementsAreArray(c.errors));
        // "SECRET" is the value of a malformed token. Messages may name the path of an entry but
        // must not repeat what it holds.
        for (const std::string& m : Messages(errors))
            EXPECT_THAT(m, ::testing::Not(::testing::HasSubstr("SECRET")));
        if (c.keepsUnit) {
            EXPECT_THAT(d.adUnits.rewardedVideo, ElementsAre(kUnit));
        }
        if (c.keepsToken) {
            EXPECT_EQ(d.AttributionToken("second_chance"), "ab12cd");
        }
        // Holds for every case, since this event is either absent or has the malformed token,
        // which must not be kept.
        EXPECT_EQ(d.AttributionToken("race_accepted"), "");
    }
}

TEST_F(DeploymentTest, AMissingFileIsLoggedOnceNamingIt) {
    TemplateLibrary& library = TemplateLibrary::Current();
    // Set before the first use of the settings, which is what triggers the load.
    library.SetRoot("/nonexistent-rollover-content");
    const Deployment& settings = Deployment::Current();
    // After a failed load the caller still gets a usable object, only without entries.
    EXPECT_TRUE(settings.attributionTokens.empty());
    (void)Deployment::Current();  // loaded once per engine
    // Two calls to Current have been made by now, so a single message shows that the failed load
    // was not tried again.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, LogLevel::Error);
    EXPECT_THAT(logs[0].text,
                ::testing::StartsWith("/nonexistent-rollover-content/config/deployment.json: "));
}

}  // namespace
}  // namespace rollover::testing

// Remote config: the content's defaults, the data directory's override over them key by key, and
// values of the wrong type answering the caller's default with a warning.

#include <gmock/gmock.h>

#include <sys/stat.h>

#include "platform/content/TemplateLibrary.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/StoreTestSupport.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using Json = nlohmann::json;

// Builds a config service from a content library and an override folder, or straight from a JSON
// object, and checks what its typed getters answer and log. A test lays out its layers first, the
// defaults through the library and the override as a file in the temp folder, and then constructs
// the service. The getters take a fallback, which most checks choose to differ from the value
// expected of the layers. The fixture's log lines show whether a layer or value was complained
// about.
class RemoteConfigServiceTest : public EngineFixture {
protected:
    // The text is parsed here, and a typo in it throws and fails the test. Broken defaults
    // therefore cannot be set this way and have to come from a real file under the library's root.
    void Defaults(const char* text) { library.Define("config/remote_config", Json::parse(text)); }
    // Writes the text unparsed, so a test can also put malformed JSON in place.
    void Override(const std::string& text) { WriteText(data.path() / "remote_config.json", text); }
    // Keeps the order in which the lines were logged, which the ElementsAre check on the warnings
    // relies on.
    [[nodiscard]] std::vector<std::string> Texts(LogLevel level) const {
        std::vector<std::string> out;
        for (const LogLine& l : logs) {
            if (l.level == level) out.push_back(l.text);
        }
        return out;
    }

    TemplateLibrary& library = TemplateLibrary::Current();
    TempDirectory data;
};

TEST_F(RemoteConfigServiceTest, TheShippedDefaultsMatchTheGamesDefaults) {
    library.SetRoot(std::filesystem::path(SourceDir()) / "content");
    LocalRemoteConfigService config(library, {});
    // The fallback is the opposite of the value expected, so a key missing from the shipped
    // content would fail here instead of passing by luck.
    EXPECT_FALSE(config.GetBool("tap_and_hold", true));
    EXPECT_FALSE(config.GetBool("display_interstitial_after_level", true));
    EXPECT_EQ(config.GetInt("tap_and_hold_speed", -1), 10);
    EXPECT_FALSE(config.GetBool("allow_jump", true));
    EXPECT_EQ(config.GetInt("chill_length", -1), 6);
    EXPECT_TRUE(logs.empty());
}

TEST_F(RemoteConfigServiceTest, TheOverrideReplacesDefaultsKeyByKey) {
    Defaults(R"({"tap_and_hold": false, "tap_and_hold_speed": 10, "chill_length": 6, "greeting": "hi",
                 "speed_scale": 1.5})");
    Override(R"({"tap_and_hold": true, "chill_length": 9, "greeting": "hello"})");
    LocalRemoteConfigService config(library, data.path());

    EXPECT_TRUE(config.GetBool("tap_and_hold", false));
    EXPECT_EQ(config.GetInt("chill_length", 0), 9);
    EXPECT_EQ(config.GetString("greeting", ""), "hello");
    EXPECT_EQ(config.GetInt("tap_and_hold_speed", 0), 10);  // only in the defaults
    EXPECT_FLOAT_EQ(config.GetFloat("speed_scale", 0), 1.5f);
    EXPECT_FLOAT_EQ(config.GetFloat("tap_and_hold_speed", 0), 10.0f);  // an integer reads as a number
    EXPECT_EQ(config.GetInt("absent", 42), 42);
    EXPECT_EQ(config.GetString("absent", "fallback"), "fallback");
    // An absent key answers the fallback without a word, unlike a key that is present with the
    // wrong type.
    EXPECT_TRUE(logs.empty());
}

TEST_F(RemoteConfigServiceTest, AValueOfTheWrongTypeAnswersTheDefaultAndWarnsOncePerKey) {
    // The two large integers lie outside 32 bits on either side: 3000000000 is above 2147483647
    // and -4000000000 is below -2147483648. They must not be cut down to some other number.
    Defaults(R"({"flag": "yes", "count": 2.5, "big": 3000000000, "negative": -4000000000, "ratio": "0.5",
                 "label": 7, "nothing": null})");
    LocalRemoteConfigService config(library, {});

    EXPECT_TRUE(config.GetBool("flag", true));
    // 2.5 is not rounded or truncated to an integer. The fallbacks 11, 12 and 13 differ so that
    // each answer can be told apart.
    EXPECT_EQ(config.GetInt("count", 11), 11);
    EXPECT_EQ(config.GetInt("big", 12), 12);
    EXPECT_EQ(config.GetInt("negative", 13), 13);
    EXPECT_FLOAT_EQ(config.GetFloat("ratio", 0.25f), 0.25f);
    EXPECT_EQ(config.GetString("label", "x"), "x");
    // A null counts as a value of the wrong type, not as a missing key, so it is warned about too.
    EXPECT_FALSE(config.GetBool("nothing", false));
    EXPECT_TRUE(config.GetBool("flag", true));  // asked again: no second warning

    EXPECT_THAT(
        Texts(LogLevel::Warning),
        ElementsAre("Remote config: 'flag' is a string, not a bool; using the default",
                    "Remote config: 'count' is a number, not a 32-bit integer; using the default",
                    "Remote config: 'big' is an integer, not a 32-bit integer; using the default",
                    "Remote config: 'negative' is an integer, not a 32-bit integer; using the default",
                    "Remote config: 'ratio' is a string, not a number; using the default",
                    "Remote config: 'label' is an integer, not a string; using the default",
                    "Remote config: 'nothing' is null, not a bool; using the default"));
}

TEST_F(RemoteConfigServiceTest, AMalformedLayerIsAnErrorNamingItAndIsIgnored) {
    struct Case {
        const char* name;
        bool badDefaults;
        // A std::string because the deeply nested case is assembled at run time.
        std::string overrideText;
        bool flag;  // what "flag" then reads as (default false)
        int count;  // what "count" then reads as (default 0)
    };
    // A bad layer drops out whole while the other still counts. With bad defaults, "count" is 5
    // from the override and "flag" falls back to false; with a bad override, both values come from
    // the defaults.
    const Case cases[] = {
        {"override is not JSON", false, R"({"flag": tru)", true, 1},
        {"override is not an object", false, R"([1, 2])", true, 1},
        {"defaults are not JSON", true, R"({"count": 5})", false, 5},
        {"override nests a million arrays", false, std::string(1000000, '[') + std::string(1000000, ']'),
         true, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        logs.clear();
        TempDirectory content;
        std::filesystem::create_directories(content.path() / "config");
        WriteText(content.path() / "config" / "remote_config.json",
                  c.badDefaults ? "{\"flag\": " : R"({"flag": true, "count": 1})");
        library.SetRoot(content.path());
        Override(c.overrideText);

        LocalRemoteConfigService config(library, data.path());
        EXPECT_EQ(config.GetBool("flag", false), c.flag);
        EXPECT_EQ(config.GetInt("count", 0), c.count);
        const std::string badFile = c.badDefaults
                                        ? (content.path() / "config" / "remote_config.json").string()
                                        : (data.path() / "remote_config.json").string();
        // Asserted, not just expected, because the next line indexes the first element.
        ASSERT_EQ(Texts(LogLevel::Error).size(), 1u);
        EXPECT_THAT(Texts(LogLevel::Error)[0], HasSubstr(badFile));
    }
}

TEST_F(RemoteConfigServiceTest, AnOverrideThatIsNoFileIsAnErrorAndNeverBlocks) {
    Defaults(R"({"count": 1})");
    const std::filesystem::path file = data.path() / "remote_config.json";
    for (const bool fifo : {true, false}) {
        SCOPED_TRACE(fifo ? "FIFO" : "folder");
        logs.clear();
        // Clears the FIFO of the first round so that the folder can take its name; in the first
        // round there is nothing to remove.
        std::filesystem::remove_all(file);
        if (fifo) {
            // Nobody opens this FIFO for writing, so an ordinary blocking open for reading would
            // hang the test here.
            ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0);
        } else {
            std::filesystem::create_directory(file);
        }
        LocalRemoteConfigService config(library, data.path());
        EXPECT_EQ(config.GetInt("count", 0), 1);
        ASSERT_EQ(Texts(LogLevel::Error).size(), 1u);
        EXPECT_THAT(Texts(LogLevel::Error)[0], HasSubstr(file.string()));
    }
}

TEST_F(RemoteConfigServiceTest, ABoundedIntIsClampedIntoItsRangeWithOneWarningPerKey) {
    const struct Case {
        Json value;
        int32_t expected;
        bool warns;
    } cases[] = {
        {20, 20, false},
        {2147483647, 50, true},
        {-2147483648LL, 1, true},
        {0, 1, true},
        {-10, 1, true},
        {"fast", 10, true},  // the wrong type: the default
        {Json(nullptr), 10, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value.dump());
        logs.clear();
        // The nested braces make an object with the single key "speed", so no library or file is
        // involved.
        LocalRemoteConfigService config(Json{{"speed", c.value}});
        EXPECT_EQ(config.GetIntInRange("speed", 10, 1, 50), c.expected);
        // The second read must give the same answer without adding a warning.
        EXPECT_EQ(config.GetIntInRange("speed", 10, 1, 50), c.expected);
        EXPECT_EQ(Texts(LogLevel::Warning).size(), c.warns ? 1u : 0u);
    }
}

TEST_F(RemoteConfigServiceTest, MissingDefaultsWarnAndAMissingOverrideIsNormal) {
    TempDirectory empty;
    library.SetRoot(empty.path());
    // Both files are missing here, yet one warning is expected in all, so the absent override adds
    // none.
    LocalRemoteConfigService config(library, data.path());
    EXPECT_EQ(config.GetInt("chill_length", 6), 6);
    EXPECT_TRUE(Texts(LogLevel::Error).empty());
    ASSERT_EQ(Texts(LogLevel::Warning).size(), 1u);
    EXPECT_THAT(Texts(LogLevel::Warning)[0], HasSubstr("remote_config.json"));
}

}  // namespace
}  // namespace rollover::testing

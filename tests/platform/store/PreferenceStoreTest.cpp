// The preference store in memory: typed entries, and the stored forms of 64-bit integers and integer
// arrays, checked against their exact stored text.

#include "platform/store/PreferenceStore.h"

#include <gmock/gmock.h>

#include <cstdint>
#include <cstdlib>
#include <limits>
#include <optional>

#include "platform/store/StoreTestSupport.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::IsEmpty;

// Exercises the preference store through its public calls, with no directory opened. The scalar
// tests write and read back typed entries and watch the unsaved-changes flag. The stored-form
// tests go both ways: they write through the 64-bit or array call and inspect the raw entry, then
// plant that raw entry in a second store and read it back. Both directions compare with literals,
// so an encoding error and a matching decoding error cannot cancel out. Failed array reads answer
// with an empty array, so those tests also capture the log to tell the causes apart.
constexpr int32_t kIntMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kIntMax = std::numeric_limits<int32_t>::max();

TEST(PreferenceStoreTest, UsageExample) {
    Logger logger;
    PreferenceStore prefs(logger);  // in memory until opened on a directory

    prefs.SetInt("coins", 120);
    prefs.SetFloat("volume", 0.75f);
    prefs.SetString("language", "tr");
    EXPECT_EQ(prefs.GetInt("coins"), 120);
    EXPECT_EQ(prefs.GetFloat("volume"), 0.75f);
    EXPECT_EQ(prefs.GetString("language"), "tr");
    EXPECT_EQ(prefs.GetInt("level", 1), 1);  // missing keys answer the default
    EXPECT_TRUE(prefs.hasUnsavedChanges());

    // Save succeeds with no directory opened and clears the flag, so the DeleteKey below is what
    // raises it again.
    EXPECT_TRUE(prefs.Save());
    EXPECT_FALSE(prefs.hasUnsavedChanges());

    prefs.DeleteKey("coins");
    EXPECT_FALSE(prefs.HasKey("coins"));
    EXPECT_TRUE(prefs.HasKey("volume"));
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    prefs.DeleteAll();
    EXPECT_FALSE(prefs.HasKey("volume"));
    EXPECT_EQ(prefs.GetString("language", "en"), "en");
}

TEST(PreferenceStoreTest, AKeyHoldsOneValueOfOneType) {
    Logger logger;
    PreferenceStore prefs(logger);
    prefs.SetInt("k", 7);
    // A getter of another type answers its default instead of converting: the stored 7 does not
    // come back as 7.0f or "7".
    EXPECT_EQ(prefs.GetFloat("k", -1.0f), -1.0f);
    EXPECT_EQ(prefs.GetString("k", "none"), "none");

    // Setting the same key with another type replaces the entry, so the integer 7 is gone
    // afterwards.
    prefs.SetString("k", "seven");
    EXPECT_EQ(prefs.GetInt("k", -1), -1);
    EXPECT_EQ(prefs.GetString("k"), "seven");
}

// Sets or clears an environment variable for one scope.
class ScopedEnvironment {
public:
    ScopedEnvironment(const char* name, const char* value) : name_(name) {
        // The old value must be copied before Set runs, because changing the environment can
        // invalidate the pointer that getenv returned.
        if (const char* old = std::getenv(name)) old_ = old;
        Set(value);
    }
    // An empty optional means the variable did not exist before, so it is unset again rather than
    // left as an empty string.
    ~ScopedEnvironment() { Set(old_ ? old_->c_str() : nullptr); }
    ScopedEnvironment(const ScopedEnvironment&) = delete;
    ScopedEnvironment& operator=(const ScopedEnvironment&) = delete;

private:
    void Set(const char* value) {
        if (value != nullptr) {
            ::setenv(name_, value, 1);
        } else {
            ::unsetenv(name_);
        }
    }
    // Only the pointer is kept, so the name must outlive this object; the tests pass string
    // literals.
    const char* name_;
    std::optional<std::string> old_;
};

TEST(PreferenceStoreTest, TheDefaultDataDirectoryFollowsTheXdgVariables) {
    struct Case {
        const char* dataHome;  // nullptr: unset
        const char* expected;
    };
    const Case cases[] = {
        {"/data/home", "/data/home/rollover"},
        {nullptr, "/home/player/.local/share/rollover"},
        {"", "/home/player/.local/share/rollover"},
        {"relative/dir", "/home/player/.local/share/rollover"},  // relative values are ignored
    };
    const ScopedEnvironment home("HOME", "/home/player");
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dataHome != nullptr ? c.dataHome : "unset");
        // Constructed inside the loop, so each case's value is undone before the next case begins,
        // while HOME stays replaced for the whole test.
        const ScopedEnvironment dataHome("XDG_DATA_HOME", c.dataHome);
        EXPECT_EQ(DefaultDataDirectory(), std::filesystem::path(c.expected));
    }
}

struct Int64Case {
    int64_t value;
    int32_t lowBits;
    int32_t highBits;
};

// The low half is the bottom 32 bits reinterpreted as signed, and the high half carries the sign.
// For example, 1'234'567'890'123 is 287 * 2^32 + 1'912'276'171, while 0xFFFF'FFFF splits into -1
// and 0.
TEST(PreferenceStoredFormsTest, Int64IsStoredAsTwoSignedHalves) {
    const Int64Case cases[] = {
        {0, 0, 0},
        {0x1'0000'0001, 1, 1},
        {0x8000'0000, kIntMin, 0},
        {0xFFFF'FFFF, -1, 0},
        {-1, -1, -1},
        {-0x1'0000'0000, 0, -1},
        {std::numeric_limits<int64_t>::min(), 0, kIntMin},
        {std::numeric_limits<int64_t>::max(), -1, kIntMax},
        {1'234'567'890'123, 1'912'276'171, 287},
    };
    for (const Int64Case& c : cases) {
        SCOPED_TRACE(c.value);
        Logger logger;
        PreferenceStore prefs(logger);
        prefs.SetInt64("gems", c.value);
        EXPECT_EQ(prefs.GetInt("gems_lowBits"), c.lowBits);
        EXPECT_EQ(prefs.GetInt("gems_highBits"), c.highBits);

        PreferenceStore halves(logger);
        halves.SetInt("gems_lowBits", c.lowBits);
        halves.SetInt("gems_highBits", c.highBits);
        // Joining must treat the low half as unsigned. Sign-extending a low half of -1 would spill
        // ones into the high half and turn 0xFFFF'FFFF into -1.
        EXPECT_EQ(halves.GetInt64("gems"), c.value);
    }
}

TEST(PreferenceStoredFormsTest, Int64MissingHalvesReadAsZero) {
    Logger logger;
    PreferenceStore prefs(logger);
    EXPECT_EQ(prefs.GetInt64("gems"), 0);
    prefs.SetInt("gems_highBits", 2);
    EXPECT_EQ(prefs.GetInt64("gems"), int64_t{2} << 32);
    prefs.DeleteAll();
    // With the high half absent and read as 0, a low half of -1 gives 4294967295, not -1.
    prefs.SetInt("gems_lowBits", -1);
    EXPECT_EQ(prefs.GetInt64("gems"), 0xFFFF'FFFF);
}

struct ArrayCase {
    std::vector<int32_t> values;
    const char* stored;
};

// The block is a type byte of 1 followed by four bytes per element, lowest byte first. {258}
// becomes 01 02 01 00 00, which encodes to "AQIBAAA=". An empty array still stores its type byte,
// as "AQ==", which keeps it distinct from a missing key.
TEST(PreferenceStoredFormsTest, IntArrayIsStoredAsBase64OfATypedLittleEndianBlock) {
    const ArrayCase cases[] = {
        {{0, 5}, "AQAAAAAFAAAA"},
        {{}, "AQ=="},
        {{258}, "AQIBAAA="},
        {{1, 2, 3}, "AQEAAAACAAAAAwAAAA=="},
        {{-1, kIntMax, kIntMin}, "Af////////9/AAAAgA=="},
    };
    for (const ArrayCase& c : cases) {
        SCOPED_TRACE(c.stored);
        CapturedLog log;
        PreferenceStore written(log.logger);
        written.SetIntArray("unlocked", c.values);
        EXPECT_EQ(written.GetString("unlocked"), c.stored);

        PreferenceStore read(log.logger);
        read.SetString("unlocked", c.stored);
        EXPECT_EQ(read.GetIntArray("unlocked"), c.values);
        EXPECT_THAT(log.lines, IsEmpty());
    }
}

TEST(PreferenceStoredFormsTest, AMissingIntArrayIsEmptyAndSilent) {
    CapturedLog log;
    PreferenceStore prefs(log.logger);
    EXPECT_THAT(prefs.GetIntArray("unlocked"), IsEmpty());
    EXPECT_THAT(log.lines, IsEmpty());
}

struct BadBlockCase {
    const char* stored;
    const char* why;
    bool wrongType;  // else a length or Base64 problem
};

// The length is judged before the type code. "AAAAAAAA" decodes to six bytes, which is not one
// plus a multiple of four, so it is reported as corrupt although its type code is also wrong.
// "AgAAAAA=" decodes to a well-sized five bytes and gets as far as the type message.
TEST(PreferenceStoredFormsTest, ABadIntArrayBlockReadsAsEmptyAndLogsWhy) {
    const BadBlockCase cases[] = {
        {"", "an empty block", false},
        {"AQAA", "three bytes", false},
        {"AQAAAAAA", "a type byte and five more", false},
        {"AQ=", "length not a multiple of 4", false},
        {"AQ A", "whitespace", false},
        {"A===", "too much padding", false},
        {"AQ=A", "padding inside", false},
        {"AQAA!AAA", "a character outside the alphabet", false},
        {"AgAAAAA=", "type code 2", true},
        {"AA==", "type code 0 with no elements", true},
        {"AAAAAAAA", "type code 0 with five bytes", false},
    };
    for (const BadBlockCase& c : cases) {
        SCOPED_TRACE(c.why);
        CapturedLog log;
        PreferenceStore prefs(log.logger);
        prefs.SetString("unlocked", c.stored);
        EXPECT_THAT(prefs.GetIntArray("unlocked"), IsEmpty());
        const char* expected =
            c.wrongType ? "unlocked is not a Int32 array" : "Corrupt preference file for unlocked";
        EXPECT_THAT(log.At(LogLevel::Error), ElementsAre(expected));
        // The check above sees error lines only; this one also rules out extra lines at other
        // levels.
        EXPECT_EQ(log.lines.size(), 1u);
    }
}

// An integer under the key gives the corrupt message, not the one about array type, which is kept
// for blocks that decode with a valid length but carry another type code. A missing key, by
// contrast, logs nothing.
TEST(PreferenceStoredFormsTest, AnIntArrayKeyHoldingAnotherTypeIsCorrupt) {
    CapturedLog log;
    PreferenceStore prefs(log.logger);
    prefs.SetInt("unlocked", 3);
    EXPECT_THAT(prefs.GetIntArray("unlocked"), IsEmpty());
    EXPECT_THAT(log.At(LogLevel::Error), ElementsAre("Corrupt preference file for unlocked"));
}

}  // namespace
}  // namespace rollover::testing

// Reading what comes from outside: only regular files of bounded size, only JSON of bounded depth,
// and writes that report a full disk.

#include <gmock/gmock.h>

#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "platform/io/OutsideData.h"

namespace rollover::testing {
namespace {

namespace fs = std::filesystem;
using ::testing::HasSubstr;

// Each test gets a new folder, removed with its contents afterwards, so file names cannot clash
// between tests.
class OutsideDataTest : public ::testing::Test {
protected:
    OutsideDataTest() {
        char pattern[] = "/tmp/rollover-outside-XXXXXX";
        // mkdtemp writes the final name over the X characters, so pattern must be a writable array
        // and not a string literal.
        dir = mkdtemp(pattern);
    }
    ~OutsideDataTest() override { fs::remove_all(dir); }
    fs::path dir;
};

TEST_F(OutsideDataTest, OnlyARegularFileWithinTheLimitIsRead) {
    std::ofstream(dir / "small.json") << R"({"a": 1})";
    std::ofstream(dir / "big.json") << std::string(2000, ' ');
    // Opening a fifo for reading normally waits for a writer, and none comes here.
    ASSERT_EQ(::mkfifo((dir / "fifo").c_str(), 0600), 0);
    // A limit on the reported size would not stop this one: the device has no length of its own
    // but gives bytes without end.
    fs::create_symlink("/dev/zero", dir / "zero");
    fs::create_directory(dir / "folder");
    struct Case {
        std::string name;
        ReadStatus status;
        std::string reason;
    } const cases[] = {
        {"small.json", ReadStatus::Ok, ""},
        {"missing.json", ReadStatus::Missing, ""},
        {"big.json", ReadStatus::Failed, "larger than"},
        {"fifo", ReadStatus::Failed, "not a regular file"},  // must not block
        {"zero", ReadStatus::Failed, "not a regular file"},  // must not read forever
        {"folder", ReadStatus::Failed, "is a folder"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::string text = "untouched", error;
        // With a limit of 1000 bytes, the 2000 spaces in big.json are too many and the 8 bytes of
        // small.json fit. A refused read must leave text as it was.
        EXPECT_EQ(ReadOutsideFile(dir / c.name, text, error, 1000), c.status);
        if (c.status == ReadStatus::Ok) {
            EXPECT_EQ(text, R"({"a": 1})");
        } else {
            EXPECT_EQ(text, "untouched");
            EXPECT_THAT(error, HasSubstr(c.reason));
        }
    }
}

TEST_F(OutsideDataTest, JsonNestedPastTheLimitIsRefusedBeforeItIsParsed) {
    // A depth of 2 gives [[1]].
    const auto arrays = [](int depth) {
        return std::string(static_cast<size_t>(depth), '[') + "1" +
               std::string(static_cast<size_t>(depth), ']');
    };
    // A depth of 2 gives {"a":{"a":1}}.
    const auto objects = [](int depth) {
        std::string text;
        for (int i = 0; i < depth; ++i) text += "{\"a\":";
        return text + "1" + std::string(static_cast<size_t>(depth), '}');
    };
    // The last case holds 500 brackets and an escaped quote inside one string. Counting raw
    // characters would refuse it, though its real depth is 1.
    struct Case {
        std::string name;
        std::string text;
        bool ok;
    } const cases[] = {
        {"arrays at the limit", arrays(kMaxJsonDepth), true},
        {"arrays one past it", arrays(kMaxJsonDepth + 1), false},
        {"a million arrays", arrays(1000000), false},
        {"objects 10000 deep", objects(10000), false},
        {"brackets inside strings do not nest", "[\"" + std::string(500, '[') + "\\\"\"]", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        nlohmann::json out;
        std::string error;
        EXPECT_EQ(ParseOutsideJson(c.text, out, error), c.ok) << error;
        if (!c.ok) {
            EXPECT_THAT(error, HasSubstr("more than 128 deep"));
        }
    }
}

TEST_F(OutsideDataTest, JsonTheParserCannotHoldIsRefusedWithAReason) {
    for (const char* text : {"{\"a\": 1e999}", "[-1e999]", "{\"a\": 1", "\"\\ud800\""}) {
        SCOPED_TRACE(text);
        // Starts with a known value to show that a refused parse leaves the caller's value alone.
        nlohmann::json out = 7;
        std::string error;
        EXPECT_FALSE(ParseOutsideJson(text, out, error));
        EXPECT_THAT(error, HasSubstr("malformed JSON"));
        EXPECT_EQ(out, 7);
    }
}

TEST_F(OutsideDataTest, AFullDiskIsAWriteFailureAndAGoodWriteReplacesTheFile) {
    std::string error;
    // /dev/full opens normally and fails when written to, so the error is found only if the
    // writing itself is checked.
    EXPECT_FALSE(WriteOutsideFile("/dev/full", std::string(100000, 'x'), error));
    EXPECT_THAT(error, HasSubstr("No space left on device"));
    EXPECT_FALSE(WriteOutsideFile(dir / "no-such-folder" / "f", "x", error));

    // The old text is longer than the new one, so its tail would show if the file were not cut to
    // length.
    std::ofstream(dir / "out.txt") << "an older, longer text";
    ASSERT_TRUE(WriteOutsideFile(dir / "out.txt", "new", error)) << error;
    std::string text;
    ASSERT_EQ(ReadOutsideFile(dir / "out.txt", text, error), ReadStatus::Ok);
    EXPECT_EQ(text, "new");
}

}  // namespace
}  // namespace rollover::testing

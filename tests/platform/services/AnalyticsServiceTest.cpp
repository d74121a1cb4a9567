// The file-backed analytics and attribution services: one JSON object per line in the data
// directory, traced as they are sent; bad tokens refused; a directory that cannot be written warns
// once and the game goes on.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <fstream>

#include "platform/services/AnalyticsService.h"
#include "platform/services/AttributionService.h"
#include "platform/services/JsonLinesFile.h"
#include "platform/store/StoreTestSupport.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using Json = nlohmann::json;

// Checks the report files by writing through the services, reading the files back and parsing each
// line. The same reports also go to the engine's trace, which the fixture filters, so tests can
// compare both outputs. A file is read only after its writer was flushed or destroyed, since lines
// may not be on disk earlier. The failure tests put something unusable where the file should be
// and count the warnings, which must come once per service.
std::vector<Json> ReadLines(const std::filesystem::path& path) {
    std::vector<Json> out;
    std::ifstream in(path);
    for (std::string line; std::getline(in, line);) {
        // With exceptions off, a broken line becomes a discarded value, so it fails a comparison
        // in the test instead of throwing out of this helper.
        out.push_back(Json::parse(line, nullptr, /*allow_exceptions=*/false));
    }
    return out;
}

// Removes and answers a line's game time, which is compared with a tolerance.
double TakeTime(Json& line) {
    // A line without a time gives -1, which no expected time can match because game time starts at
    // 0.
    const double t = line.value("t", -1.0);
    line.erase("t");
    return t;
}

class AnalyticsServiceTest : public EngineFixture {
protected:
    AnalyticsServiceTest() {
        engine.trace().SetSink([this](const Json& line) {
            if (line["event"] == "analytics" || line["event"] == "attribution") trace.push_back(line);
        });
    }
    TempDirectory directory;
    std::vector<Json> trace;
};

// Shares the directory and trace filter above and exists to give the attribution tests a suite
// name of their own.
class AttributionServiceTest : public AnalyticsServiceTest {};

TEST_F(AnalyticsServiceTest, EachReportIsOneJsonLineWithTheGameTimeAndIsTraced) {
    {
        FileAnalyticsService analytics(engine, directory.path());
        Frames(1);
        EXPECT_FALSE(std::filesystem::exists(analytics.path()));  // opened on the first report only

        analytics.LevelStarted(3, {{"level_type", "normal"}});
        Frames(30);
        analytics.Event("wheel_race_button_tapped", 3, {{"progress", 4}});
        analytics.LevelFailed(3);
        Frames(1);
        analytics.LevelCompleted(7, {{"level_type", "race"}});
        // Byte 0xff cannot occur in valid UTF-8, and writing JSON has to cope with it without
        // losing the report.
        analytics.Event("bad \xff utf-8", 1);
    }  // the last reports are written when the service goes

    std::vector<Json> lines = ReadLines(directory.path() / "analytics.jsonl");
    ASSERT_EQ(lines.size(), 5u);
    // A report carries the time of the latest frame. The first frame is at 0, so after 31 frames
    // it is 30/60 = 0.5, and after 32 it is 31 frame lengths.
    const double times[] = {0.0, 0.5, 0.5, 31 * kFrame, 31 * kFrame};
    // Taking the time also removes it from the line, so this has to come before the comparisons of
    // whole objects below.
    for (size_t i = 0; i < lines.size(); ++i) EXPECT_NEAR(TakeTime(lines[i]), times[i], 1e-9) << i;
    EXPECT_EQ(lines[0],
              Json::parse(R"({"kind": "level_started", "level": 3, "params": {"level_type": "normal"}})"));
    EXPECT_EQ(lines[1], Json::parse(R"({"kind": "event", "level": 3, "name": "wheel_race_button_tapped",
                                        "params": {"progress": 4}})"));
    EXPECT_EQ(lines[2], Json::parse(R"({"kind": "level_failed", "level": 3, "params": {}})"));
    EXPECT_EQ(lines[3]["kind"], "level_completed");
    EXPECT_EQ(lines[4]["name"], "bad \xef\xbf\xbd utf-8");  // kept, with the bad byte replaced

    ASSERT_EQ(trace.size(), 5u);
    EXPECT_EQ(trace[1]["name"], "wheel_race_button_tapped");
    EXPECT_EQ(trace[1]["params"]["progress"], 4);
    EXPECT_NEAR(trace[1]["t"].get<double>(), 0.5, 1e-9);
}

TEST_F(AnalyticsServiceTest, ASecondSessionAppendsToTheFile) {
    // The service is destroyed at the end of each round, so the second one opens a file that
    // already has a line in it.
    for (int session = 0; session < 2; ++session) {
        FileAnalyticsService analytics(engine, directory.path());
        analytics.LevelStarted(session);
        Frames(1);
    }
    const std::vector<Json> lines = ReadLines(directory.path() / "analytics.jsonl");
    // Two lines mean the second session did not truncate the file.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_EQ(lines[0]["level"], 0);
    EXPECT_EQ(lines[1]["level"], 1);
}

TEST_F(AnalyticsServiceTest, AFullFileIsRotatedAndOnlyTheThreeNewestOldFilesAreKept) {
    // Each line is 9 bytes ({"n":10}, a line break): the file turns over at its third line.
    {
        JsonLinesFile file(engine, directory.path(), "r.jsonl", "Test", 24);
        // Two lines are 18 bytes, under the limit of 24, and a third makes 27. The fourteen
        // numbers therefore fill four files of three, 10 to 12 through 19 to 21, and leave 22 and
        // 23 in the current one.
        for (int n = 10; n < 24; ++n) {
            file.Append({{"n", n}});
            file.Flush();
        }
        EXPECT_FALSE(file.failed());
    }
    const auto numbers = [&](const std::string& name) {
        std::vector<int> out;
        for (const Json& line : ReadLines(directory.path() / name)) out.push_back(line["n"]);
        return out;
    };
    // A higher suffix means an older file: each turnover shifts the old ones up by one and drops
    // what would become the fourth.
    EXPECT_THAT(numbers("r.jsonl"), ElementsAre(22, 23));
    EXPECT_THAT(numbers("r.jsonl.1"), ElementsAre(19, 20, 21));
    EXPECT_THAT(numbers("r.jsonl.2"), ElementsAre(16, 17, 18));
    EXPECT_THAT(numbers("r.jsonl.3"), ElementsAre(13, 14, 15));  // 10 to 12 are gone
    EXPECT_FALSE(std::filesystem::exists(directory.path() / "r.jsonl.4"));
}

TEST_F(AttributionServiceTest, ValidTokensAreWrittenAndTracedAndBadOnesRefused) {
    FileAttributionService attribution(engine, directory.path());
    attribution.TrackEvent("a1b2c3");
    // Wrong lengths come first, then six-character tokens with capitals, a hyphen or a space. The
    // last is six bytes long too, so a length check alone would let it through. Its literal is
    // split because the hex escape would otherwise swallow the "bc12" that follows.
    for (const char* bad : {"", "abc12", "abc1234", "ABC123", "abc-12", "abc 12",
                            "\xc3\xa4"
                            "bc12"}) {
        SCOPED_TRACE(bad);
        logs.clear();
        attribution.TrackEvent(bad);
        ASSERT_EQ(logs.size(), 1u);
        EXPECT_EQ(logs[0].level, LogLevel::Warning);
        EXPECT_THAT(logs[0].text, ::testing::StartsWith("Attribution: refused an event token"));
        // Every text contains the empty string, so the check that the token is not repeated makes
        // sense only for the others.
        if (*bad != '\0') {
            EXPECT_THAT(logs[0].text, ::testing::Not(::testing::HasSubstr(bad)));
        }
    }
    // The first token was sent before a frame had run, at time 0; after two frames the time is one
    // frame length.
    Frames(2);
    attribution.TrackEvent("zz9zz9");
    attribution.Flush();

    std::vector<Json> lines = ReadLines(directory.path() / "attribution.jsonl");
    // Only the two valid tokens were written; the refused ones left no line.
    ASSERT_EQ(lines.size(), 2u);
    EXPECT_NEAR(TakeTime(lines[0]), 0.0, 1e-9);
    EXPECT_NEAR(TakeTime(lines[1]), kFrame, 1e-9);
    EXPECT_THAT(lines,
                ElementsAre(Json::parse(R"({"event": "a1b2c3"})"), Json::parse(R"({"event": "zz9zz9"})")));
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0]["event"], "attribution");
    EXPECT_EQ(trace[0]["token"], "a1b2c3");
}

TEST_F(AnalyticsServiceTest, AnUnwritableDirectoryWarnsOnceAndReportsStillReachTheTrace) {
    // A data directory below a regular file can be neither created nor written, even by root.
    WriteText(directory.path() / "not-a-directory", "x");
    const std::filesystem::path unwritable = directory.path() / "not-a-directory" / "data";
    FileAnalyticsService analytics(engine, unwritable);
    FileAttributionService attribution(engine, unwritable);
    // Three rounds with two services make six trace lines, yet each service may warn only the
    // first time its write fails.
    for (int i = 0; i < 3; ++i) {
        analytics.LevelStarted(i);
        attribution.TrackEvent("a1b2c3");
        Frames(1);
    }

    int analyticsWarnings = 0;
    int attributionWarnings = 0;
    for (const LogLine& l : logs) {
        EXPECT_EQ(l.level, LogLevel::Warning) << l.text;
        analyticsWarnings += l.text.rfind("Analytics: cannot write " + unwritable.string(), 0) == 0 ? 1 : 0;
        attributionWarnings +=
            l.text.rfind("Attribution: cannot write " + unwritable.string(), 0) == 0 ? 1 : 0;
    }
    EXPECT_EQ(analyticsWarnings, 1);
    EXPECT_EQ(attributionWarnings, 1);
    EXPECT_EQ(logs.size(), 2u);
    EXPECT_EQ(trace.size(), 6u);
    // The frames ran to the end in spite of the failures.
    EXPECT_EQ(engine.frameCount(), 3);
}

TEST_F(AnalyticsServiceTest, AReportFileThatIsNoRegularFileWarnsOnceAndNeverBlocks) {
    // A FIFO with no reader would block an ordinary open for good; a device takes writes forever.
    ASSERT_EQ(::mkfifo((directory.path() / "analytics.jsonl").c_str(), 0600), 0);
    // One obstacle for each service: the FIFO stands in the way of analytics, the link to a device
    // in the way of attribution.
    std::filesystem::create_symlink("/dev/null", directory.path() / "attribution.jsonl");
    FileAnalyticsService analytics(engine, directory.path());
    FileAttributionService attribution(engine, directory.path());
    analytics.LevelStarted(0);
    attribution.TrackEvent("a1b2c3");
    // Reaching the next line at all shows that neither file blocked, and the second frame gives a
    // repeated warning the chance to appear.
    Frames(2);
    ASSERT_EQ(logs.size(), 2u);
    for (const LogLine& l : logs) {
        EXPECT_EQ(l.level, LogLevel::Warning);
        EXPECT_THAT(l.text, ::testing::HasSubstr("not a regular file"));
    }
}

}  // namespace
}  // namespace rollover::testing

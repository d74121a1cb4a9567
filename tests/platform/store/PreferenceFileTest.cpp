// The preference store on disk: what prefs.json holds, recovery from corrupt files, failed saves that
// keep the previous file, and the coalesced autosave.

#include <gmock/gmock.h>
#include <sys/stat.h>

#include <algorithm>
#include <bit>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <functional>
#include <limits>
#include <mutex>
#include <nlohmann/json.hpp>
#include <thread>

#include "platform/io/OutsideData.h"
#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestSupport.h"
#include "support/FaultyFileSystem.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;
using ::testing::HasSubstr;
using ::testing::IsEmpty;

// Runs a preference store against a real temp folder and checks what it leaves there, by reading
// the files directly or by opening a second store on them. The base fixture supplies the folder
// and a captured log; a derived one adds a store over a file layer that can fail and counts calls,
// and small disk classes change single operations. Game time is passed in by hand at the end of a
// frame, so autosave intervals need no real waiting. Tests that count log lines over several
// rounds clear the log first.
class PreferenceFileTest : public ::testing::Test {
protected:
    [[nodiscard]] std::filesystem::path File(std::string_view name) const { return dir.path() / name; }

    // Saves {"n": first}, then {"n": second}: prefs.json holds the second and the backup the first.
    void SaveTwice(int first, int second) {
        // The second save is what turns the first value into the backup. Loops call this again to
        // bring the folder back to the same two files after a round has damaged them.
        PreferenceStore prefs(log.logger);
        prefs.Open(dir.path());
        prefs.SetInt("n", first);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("n", second);
        ASSERT_TRUE(prefs.Save());
    }

    TempDirectory dir;
    CapturedLog log;
};

TEST_F(PreferenceFileTest, AFreshInstallLoadsNothingSilentlyAndTheFirstSaveCreatesTheFile) {
    // Neither of these two folders exists yet, so they must have been created by the time the
    // first save is done.
    const auto nested = dir.path() / "data" / "rollover";
    PreferenceStore prefs(log.logger);
    EXPECT_EQ(prefs.Open(nested), PreferenceLoad::Fresh);
    EXPECT_FALSE(prefs.HasKey("n"));
    // Opening an empty folder does not count as a change, so merely starting the game gives the
    // autosave nothing to write.
    EXPECT_FALSE(prefs.hasUnsavedChanges());

    prefs.SetInt("n", 1);
    ASSERT_TRUE(prefs.Save());
    EXPECT_TRUE(std::filesystem::exists(nested / "prefs.json"));
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(PreferenceFileTest, TheFileHoldsEachTypeInItsOwnSection) {
    {
        PreferenceStore prefs(log.logger);
        prefs.Open(dir.path());
        prefs.SetInt("coins", -3);
        prefs.SetFloat("volume", 0.1f);
        // JSON has no number for NaN, so it is stored as the text "NaN" in the float section.
        prefs.SetFloat("broken", std::numeric_limits<float>::quiet_NaN());
        prefs.SetString("name", "Ayşe");
        ASSERT_TRUE(prefs.Save());
    }
    const std::string text = ReadText(File("prefs.json"));
    // Comparing parsed values ignores key order and white space; the exact layout has a test of
    // its own.
    EXPECT_EQ(nlohmann::json::parse(text), nlohmann::json::parse(R"({"format": 1, "int": {"coins": -3},
        "float": {"volume": 0.1, "broken": "NaN"}, "string": {"name": "Ayşe"}})"));
    // Widening 0.1f to a double before printing would give the long form. The newline in the
    // pattern proves that no digits follow, and no comma stands there because keys are written in
    // sorted order, with "volume" after "broken".
    EXPECT_THAT(
        text, HasSubstr("\"volume\": 0.1\n"));  // the shortest form that reads back, not 0.10000000149011612
}

TEST_F(PreferenceFileTest, TheFileIsLaidOutAsAJsonPrinterIndentingByTwoSpacesWouldLayItOut) {
    // Files written before and after keep the same text, so nothing a player has changes on a save.
    const std::string badUtf8 = "bad \xc3\x28 byte";
    // An ordered object prints its keys as they were inserted, so the sections have to be listed
    // here in the order the store writes them.
    nlohmann::ordered_json expected = {{"format", 1},
                                       {"int", nlohmann::ordered_json::object()},
                                       {"float", nlohmann::ordered_json::object()},
                                       {"string", nlohmann::ordered_json::object()}};
    PreferenceStore prefs(log.logger);
    prefs.Open(dir.path());
    // An explicit save writes the file even with nothing set, giving three empty sections.
    ASSERT_TRUE(prefs.Save());
    const auto dumped = [](const nlohmann::ordered_json& root) {
        // Non-ASCII letters stay as UTF-8 because the third argument is false. The replace handler
        // is needed for the invalid bytes, since the default one throws on them.
        return root.dump(2, ' ', false, nlohmann::ordered_json::error_handler_t::replace) + "\n";
    };
    EXPECT_EQ(ReadText(File("prefs.json")), dumped(expected));

    // Set as b, then a, but expected as a, then b: the store sorts keys within a section, and the
    // insertions into the expected object below follow that order.
    prefs.SetInt("b", 2);
    prefs.SetInt("a", -1);
    prefs.SetFloat("third", 1.0f / 3.0f);
    prefs.SetFloat("inf", std::numeric_limits<float>::infinity());
    prefs.SetString("name", "Ayşe \"quoted\"\n");
    // The byte c3 opens a two-byte UTF-8 sequence that 28, an opening parenthesis, cannot finish.
    // Both the key and the value must be written with a replacement character, so that the file
    // stays valid JSON.
    prefs.SetString(badUtf8, badUtf8);
    ASSERT_TRUE(prefs.Save());
    expected["int"]["a"] = -1;
    expected["int"]["b"] = 2;
    expected["float"]["inf"] = "Infinity";
    expected["float"]["third"] = 0.33333334;  // the shortest text that reads back
    expected["string"][badUtf8] = badUtf8;
    expected["string"]["name"] = "Ayşe \"quoted\"\n";
    EXPECT_EQ(ReadText(File("prefs.json")), dumped(expected));
}

TEST_F(PreferenceFileTest, AStoreOfHundredsOfThousandsOfKeysSavesAndLoadsWhole) {
    // Saving once looked every key up again in an ordered object, so this took minutes.
    constexpr int kKeys = 400'000;
    {
        PreferenceStore prefs(log.logger);
        prefs.Open(dir.path());
        for (int i = 0; i < kKeys; ++i) prefs.SetInt("key" + std::to_string(i), i);
        ASSERT_TRUE(prefs.Save());
    }
    PreferenceStore prefs(log.logger);
    ASSERT_EQ(prefs.Open(dir.path()), PreferenceLoad::Loaded);
    int wrong = 0;
    // Counts the mismatches and checks the total once, so a broken store gives one failure and not
    // up to 400,000.
    for (int i = 0; i < kKeys; ++i) wrong += prefs.GetInt("key" + std::to_string(i), -1) != i;
    EXPECT_EQ(wrong, 0);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(PreferenceFileTest, EveryValueAndKeyReadsBackExactly) {
    // Chosen at the edges of the type: negative zero, a value that rounds to 16777216 because a
    // float cannot hold 16777217, the smallest subnormal and the smallest normal number, the
    // largest values and the infinities.
    const float kFloats[] = {0.0f,
                             -0.0f,
                             0.1f,
                             1.0f / 3.0f,
                             16777217.0f,
                             1e-45f,
                             1.17549435e-38f,
                             std::numeric_limits<float>::max(),
                             -std::numeric_limits<float>::max(),
                             std::numeric_limits<float>::infinity(),
                             -std::numeric_limits<float>::infinity()};
    const int32_t kInts[] = {0, -1, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()};
    // The last string needs its length of 10 spelled out, three letters, the nul and six more,
    // because construction from a plain literal would stop at the nul.
    const std::string kStrings[] = {"", "plain", "quote \" backslash \\ newline \n tab \t",
                                    "ünïcödé € 😀 中文", std::string("nul\0inside", 10)};
    const std::string kKeys[] = {"", "a/b", "with \"quotes\"", "ключ", "new\nline"};
    {
        PreferenceStore prefs(log.logger);
        prefs.Open(dir.path());
        for (size_t i = 0; i < std::size(kFloats); ++i) prefs.SetFloat("f" + std::to_string(i), kFloats[i]);
        for (size_t i = 0; i < std::size(kInts); ++i) prefs.SetInt("i" + std::to_string(i), kInts[i]);
        for (size_t i = 0; i < std::size(kStrings); ++i)
            prefs.SetString("s" + std::to_string(i), kStrings[i]);
        for (const auto& key : kKeys) prefs.SetString(key, "value of " + key);
        // Kept out of the table because NaN is only checked for being NaN, not for its exact bits.
        prefs.SetFloat("nan", std::numeric_limits<float>::quiet_NaN());
        ASSERT_TRUE(prefs.Save());
    }
    PreferenceStore prefs(log.logger);
    ASSERT_EQ(prefs.Open(dir.path()), PreferenceLoad::Loaded);
    for (size_t i = 0; i < std::size(kFloats); ++i) {
        // Compares bits because 0.0f == -0.0f is true, and a lost sign would go unnoticed with an
        // ordinary comparison.
        EXPECT_EQ(std::bit_cast<uint32_t>(prefs.GetFloat("f" + std::to_string(i))),
                  std::bit_cast<uint32_t>(kFloats[i]))
            << kFloats[i];
    }
    for (size_t i = 0; i < std::size(kInts); ++i) EXPECT_EQ(prefs.GetInt("i" + std::to_string(i)), kInts[i]);
    for (size_t i = 0; i < std::size(kStrings); ++i)
        EXPECT_EQ(prefs.GetString("s" + std::to_string(i)), kStrings[i]);
    for (const auto& key : kKeys) EXPECT_EQ(prefs.GetString(key), "value of " + key);
    EXPECT_TRUE(std::isnan(prefs.GetFloat("nan")));
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(PreferenceFileTest, ASaveKeepsThePreviousFileAsTheBackup) {
    SaveTwice(1, 2);
    EXPECT_EQ(nlohmann::json::parse(ReadText(File("prefs.json")))["int"]["n"], 2);
    EXPECT_EQ(nlohmann::json::parse(ReadText(File("prefs.json.bak")))["int"]["n"], 1);
    // A save writes under the temporary name and then renames, so a leftover here would mean that
    // a step was skipped.
    EXPECT_FALSE(std::filesystem::exists(File("prefs.json.tmp")));
}

// Passes every call to the local disk; a test's disk overrides the calls it changes.
class LocalDisk : public FileSystem {
public:
    [[nodiscard]] std::error_code ReadFile(const Path& path, std::string& contents) override {
        return disk_.ReadFile(path, contents);
    }
    [[nodiscard]] std::error_code WriteFileSynced(const Path& path, std::string_view contents) override {
        return disk_.WriteFileSynced(path, contents);
    }
    [[nodiscard]] std::error_code Link(const Path& existing, const Path& newName) override {
        return disk_.Link(existing, newName);
    }
    [[nodiscard]] std::error_code Rename(const Path& from, const Path& to) override {
        return disk_.Rename(from, to);
    }
    [[nodiscard]] std::error_code Unlink(const Path& path) override { return disk_.Unlink(path); }
    [[nodiscard]] std::error_code SyncDirectory(const Path& directory) override {
        return disk_.SyncDirectory(directory);
    }
    [[nodiscard]] bool Exists(const Path& path) override { return disk_.Exists(path); }
    [[nodiscard]] std::error_code MakeDirectories(const Path& directory) override {
        return disk_.MakeDirectories(directory);
    }

private:
    // Refers to the shared local disk and does not own it. Derived disks reach it through the base
    // class methods after doing their own part.
    FileSystem& disk_ = LocalFileSystem();
};

// A folder that cannot give a file a second name, as a browser's in-memory one or a FAT drive.
class NoHardLinks final : public LocalDisk {
public:
    // Fails every time, which forces the store onto its path without links both for the backup and
    // for setting a corrupt file aside.
    [[nodiscard]] std::error_code Link(const Path&, const Path&) override {
        return std::make_error_code(std::errc::too_many_links);
    }
};

TEST_F(PreferenceFileTest, WithoutHardLinksTheBackupIsACopyAndACorruptFileIsStillKeptAside) {
    NoHardLinks disk;
    {
        PreferenceStore prefs(log.logger, disk);
        prefs.Open(dir.path());
        for (int n : {1, 2, 3}) {
            prefs.SetInt("n", n);
            ASSERT_TRUE(prefs.Save());
        }
        // Counts saves: making the backup as a copy does not add to the number, although it is
        // extra work for the disk.
        EXPECT_EQ(prefs.writes(), 3u);
    }
    EXPECT_EQ(nlohmann::json::parse(ReadText(File("prefs.json")))["int"]["n"], 3);
    EXPECT_EQ(nlohmann::json::parse(ReadText(File("prefs.json.bak")))["int"]["n"], 2);
    EXPECT_FALSE(std::filesystem::exists(File("prefs.json.tmp")));
    EXPECT_FALSE(std::filesystem::exists(File("prefs.json.bak.tmp")));

    // Cut off after a key, as a half-written file would be. The backup holds 2, so that is the
    // value expected below, not 3.
    WriteText(File("prefs.json"), "{\"format\": 1, \"int\": ");
    PreferenceStore prefs(log.logger, disk);
    EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::RecoveredFromBackup);
    EXPECT_EQ(prefs.GetInt("n"), 2);
    // The damaged text must survive byte for byte under the new name, even though it could not be
    // linked there.
    EXPECT_EQ(ReadText(File("prefs.json.corrupt-1")), "{\"format\": 1, \"int\": ");
    EXPECT_THAT(log.At(LogLevel::Error), ElementsAre(HasSubstr("Corrupt"), HasSubstr("Kept the corrupt")));
}

struct CorruptCase {
    const char* why;
    std::string contents;
};

TEST_F(PreferenceFileTest, ACorruptFileIsReportedKeptAsideAndTheBackupUsed) {
    SaveTwice(1, 2);
    // Read before the loop, because the rounds overwrite prefs.json.
    const std::string goodFile = ReadText(File("prefs.json"));
    const std::string backup = ReadText(File("prefs.json.bak"));
    // These faults condemn the whole file, unlike a single bad entry. For example, 1e999 overflows
    // even a double and spoils the parse, whereas 1e39 is a readable number that merely does not
    // fit a float and costs just its own entry. The junk case passes its length, 8, because it
    // starts with a nul.
    const CorruptCase cases[] = {
        {"truncated save", goodFile.substr(0, goodFile.size() / 2)},
        {"empty file", ""},
        {"binary junk", std::string("\0\x01\xff junk", 8)},
        {"not an object", "[1, 2]"},
        {"no format", R"({"int": {"n": 5}})"},
        {"format 2", R"({"format": 2, "int": {"n": 5}})"},
        {"format as text", R"({"format": "1", "int": {"n": 5}})"},
        {"section not an object", R"({"format": 1, "int": [5]})"},
        {"invalid UTF-8", "{\"format\": 1, \"string\": {\"s\": \"\xc3\x28\"}}"},
        {"a number beyond a double", R"({"format": 1, "float": {"n": 1e999}})"},
        {"nests past the depth limit", R"({"format": 1, "int": {"n": )" + std::string(kMaxJsonDepth, '[') +
                                           std::string(kMaxJsonDepth, ']') + "}}"},
    };
    for (const CorruptCase& c : cases) {
        SCOPED_TRACE(c.why);
        WriteText(File("prefs.json"), c.contents);
        // Copies are numbered upwards, so a copy left from the previous round would push this one
        // to corrupt-2.
        std::filesystem::remove(File("prefs.json.corrupt-1"));
        log.lines.clear();

        PreferenceStore prefs(log.logger);
        EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::RecoveredFromBackup);
        // The value 1 can only have come from the backup; the good main file had 2, and some of
        // the corrupt texts carry 5.
        EXPECT_EQ(prefs.GetInt("n"), 1);
        ASSERT_FALSE(log.At(LogLevel::Error).empty());
        EXPECT_THAT(log.At(LogLevel::Error)[0], HasSubstr((dir.path() / "prefs.json").string()));
        EXPECT_EQ(ReadText(File("prefs.json.corrupt-1")), c.contents);

        // The next end of frame writes a good prefs.json again, and the backup stays as it was.
        prefs.EndOfFrame(0.0);
        // A fresh store shows that the repair reached the disk and not just the memory of the
        // first store.
        PreferenceStore reloaded(log.logger);
        EXPECT_EQ(reloaded.Open(dir.path()), PreferenceLoad::Loaded);
        EXPECT_EQ(reloaded.GetInt("n"), 1);
        // Making a backup in the usual way would have put the corrupt file over the last good
        // copy.
        EXPECT_EQ(ReadText(File("prefs.json.bak")), backup);
    }
}

struct BadEntryCase {
    const char* why;
    // Must equal one of the three section names the test builds, or the entry is not written at
    // all.
    const char* section;  // where the bad entry is written
    const char* entry;
    const char* named;  // how the warning names it
};

TEST_F(PreferenceFileTest, ABadEntryIsLeftOutWithOneWarningAndEveryGoodEntryKept) {
    SaveTwice(1, 2);
    const std::string backup = ReadText(File("prefs.json.bak"));
    // The integer limits are missed by one: 2147483648 is just above the 32-bit maximum and
    // -2147483649 just below the minimum. In the last row "GoodInt" is already an int, so the
    // later string of the same name is the one dropped and named.
    const BadEntryCase cases[] = {
        {"int as text", "int", R"("KeyCount": "two")", R"(int "KeyCount")"},
        {"int beyond 32 bits", "int", R"("CoinCount": 2147483648)", R"(int "CoinCount")"},
        {"int below 32 bits", "int", R"("CoinCount": -2147483649)", R"(int "CoinCount")"},
        {"int with a fraction", "int", R"("n": 1.5)", R"(int "n")"},
        {"int as null", "int", R"("n": null)", R"(int "n")"},
        {"float beyond float range", "float", R"("v": 1e39)", R"(float "v")"},
        {"float as other text", "float", R"("v": "loud")", R"(float "v")"},
        {"int under string", "string", R"("Language": 5)", R"(string "Language")"},
        {"object under string", "string", R"("Language": {"a": 1})", R"(string "Language")"},
        {"key in two sections", "string", R"("GoodInt": "7")", R"(string "GoodInt")"},
    };
    for (const BadEntryCase& c : cases) {
        SCOPED_TRACE(c.why);
        // Writes one section with its good entry and appends the bad one if it belongs there. For
        // section "int" and entry "n": 1.5 it gives "int": {"GoodInt": 7, "n": 1.5}. The
        // string_view makes the comparison one of text, not of pointers.
        const auto section = [&](const char* name, const char* good) {
            return "\"" + std::string(name) + "\": {" + good +
                   (std::string_view(c.section) == name ? std::string(", ") + c.entry : "") + "}";
        };
        const std::string contents = "{\"format\": 1, " + section("int", R"("GoodInt": 7)") + ", " +
                                     section("float", R"("GoodFloat": 0.5)") + ", " +
                                     section("string", R"("GoodString": "yes")") + "}";
        WriteText(File("prefs.json"), contents);
        std::filesystem::remove(File("prefs.json.corrupt-1"));
        log.lines.clear();

        PreferenceStore prefs(log.logger);
        // Loaded, not recovered: one bad entry must not throw away the newer file in favour of the
        // backup.
        EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::Loaded);
        EXPECT_EQ(prefs.GetInt("GoodInt"), 7);
        EXPECT_EQ(prefs.GetFloat("GoodFloat"), 0.5f);
        EXPECT_EQ(prefs.GetString("GoodString"), "yes");
        EXPECT_THAT(log.At(LogLevel::Error), IsEmpty());
        const std::vector<std::string> warnings = log.At(LogLevel::Warning);
        ASSERT_EQ(warnings.size(), 1u);
        EXPECT_THAT(warnings[0], HasSubstr(c.named));
        EXPECT_THAT(warnings[0], HasSubstr((dir.path() / "prefs.json").string()));
        EXPECT_THAT(warnings[0], HasSubstr((dir.path() / "prefs.json.corrupt-1").string()));
        // The next save drops the bad entry, so this copy is what preserves the original text.
        EXPECT_EQ(ReadText(File("prefs.json.corrupt-1")), contents);

        // The next end of frame writes the good entries alone; the backup stays as it was.
        prefs.EndOfFrame(0.0);
        // A separate log, so that the first store's warning does not hide whether the rewritten
        // file loads silently.
        CapturedLog readerLog;
        PreferenceStore reloaded(readerLog.logger);
        EXPECT_EQ(reloaded.Open(dir.path()), PreferenceLoad::Loaded);
        EXPECT_EQ(reloaded.GetInt("GoodInt"), 7);
        EXPECT_EQ(reloaded.GetString("GoodString"), "yes");
        EXPECT_THAT(readerLog.lines, IsEmpty());
        EXPECT_EQ(ReadText(File("prefs.json.bak")), backup);
    }
}

TEST_F(PreferenceFileTest, ManyBadEntriesGiveOneShortWarning) {
    std::string ints;
    // Each entry ends in a comma so that the good "n" can close the section.
    for (int i = 0; i < 12; ++i) ints += "\"bad" + std::to_string(i) + "\": \"x\", ";
    WriteText(File("prefs.json"), R"({"format": 1, "int": {)" + ints + R"("n": 3}})");
    PreferenceStore prefs(log.logger);
    EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::Loaded);
    EXPECT_EQ(prefs.GetInt("n"), 3);
    ASSERT_EQ(log.lines.size(), 1u);
    EXPECT_THAT(log.lines[0].text, HasSubstr("12 bad entries"));
    EXPECT_THAT(log.lines[0].text, HasSubstr(R"(int "bad0", int "bad1")"));
    // Ten entries are named and the rest only counted: 12 - 10 = 2.
    EXPECT_THAT(log.lines[0].text, HasSubstr("and 2 more"));
}

TEST_F(PreferenceFileTest, ASecondCorruptFileNeverReplacesTheFirstKeptAside) {
    SaveTwice(1, 2);
    WriteText(File("prefs.json"), "first {");
    PreferenceStore first(log.logger);
    first.Open(dir.path());
    // No frame has ended since the first open, so nothing has been saved and the backup still
    // holds the good value for the second recovery.
    WriteText(File("prefs.json"), "second {");
    PreferenceStore second(log.logger);
    EXPECT_EQ(second.Open(dir.path()), PreferenceLoad::RecoveredFromBackup);
    EXPECT_EQ(ReadText(File("prefs.json.corrupt-1")), "first {");
    EXPECT_EQ(ReadText(File("prefs.json.corrupt-2")), "second {");
}

TEST_F(PreferenceFileTest, WithNoUsableBackupACorruptFileGivesDefaults) {
    WriteText(File("prefs.json"), R"({"format": 1, "int": {"n": )");
    {
        PreferenceStore prefs(log.logger);
        // Differs from Fresh, the answer for an empty folder: here a file existed but nothing in
        // it could be used.
        EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::Defaults);
        EXPECT_FALSE(prefs.HasKey("n"));
        EXPECT_FALSE(log.At(LogLevel::Error).empty());
    }
    SaveTwice(1, 2);
    WriteText(File("prefs.json"), "{");
    // Now both files are corrupt, so the store has to try and reject each of them before it gives
    // up.
    WriteText(File("prefs.json.bak"), "[");
    PreferenceStore prefs(log.logger);
    EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::Defaults);
    EXPECT_FALSE(prefs.HasKey("n"));
    // The corrupt backup is kept aside as well, under a name of its own.
    EXPECT_EQ(ReadText(File("prefs.json.bak.corrupt-1")), "[");
}

TEST_F(PreferenceFileTest, AMissingFileWithABackupIsRestoredWithAWarning) {
    SaveTwice(1, 2);
    std::filesystem::remove(File("prefs.json"));
    PreferenceStore prefs(log.logger);
    EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::RecoveredFromBackup);
    EXPECT_EQ(prefs.GetInt("n"), 1);
    // Nothing was corrupt, so the missing file calls for a warning and not an error.
    EXPECT_THAT(log.At(LogLevel::Error), IsEmpty());
    EXPECT_EQ(log.At(LogLevel::Warning).size(), 1u);
}

// A store saving through a file layer that fails on demand and counts each kind of call.
class PreferenceSaveTest : public PreferenceFileTest {
protected:
    FaultyFileSystem files{LocalFileSystem()};
    // Declared after the log and the file layer because it is built from both. Members are
    // destroyed in reverse order, so they also outlive it.
    PreferenceStore prefs{log.logger, files};
};

TEST_F(PreferenceSaveTest, ASaveThatFailsAtAnyStepReportsFailureAndKeepsALoadableFile) {
    struct Step {
        FileOp op;
        int nth;                 // which call of the save fails
        int loadedAfterFailure;  // the value prefs.json holds after the failed save
    };
    // Every step before the rename of prefs.json leaves the old file; a failed directory sync comes
    // after it. The first rename gives the backup its name, the second prefs.json.
    const Step steps[] = {{FileOp::Write, 1, 1},        {FileOp::FileSync, 1, 1}, {FileOp::Unlink, 1, 1},
                          {FileOp::Link, 1, 1},         {FileOp::Rename, 1, 1},   {FileOp::Rename, 2, 1},
                          {FileOp::DirectorySync, 1, 2}};
    for (const Step& step : steps) {
        SCOPED_TRACE(std::string(ToString(step.op)) + " #" + std::to_string(step.nth));
        // The same store is opened again in each round, so it starts from what the previous round
        // left on disk.
        prefs.Open(dir.path());
        prefs.SetInt("n", 1);
        ASSERT_TRUE(prefs.Save());
        log.lines.clear();

        prefs.SetInt("n", 2);
        // Armed after the good save, so the count starts with the save under test. The failure
        // strikes once, which lets the later retry go through.
        files.FailNth(step.op, step.nth);
        EXPECT_FALSE(prefs.Save());
        ASSERT_EQ(log.At(LogLevel::Error).size(), 1u);
        EXPECT_THAT(log.At(LogLevel::Error)[0], HasSubstr((dir.path() / "prefs.json").string()));
        // Holds even when the directory sync is the step that fails. The new file is in place by
        // then, but its rename is not known to survive a power cut, so the change still counts as
        // unsaved.
        EXPECT_TRUE(prefs.hasUnsavedChanges());
        // A failed save has to clear away its temporary files, whichever step it stopped at.
        EXPECT_FALSE(std::filesystem::exists(File("prefs.json.tmp")));
        EXPECT_FALSE(std::filesystem::exists(File("prefs.json.bak.tmp")));

        CapturedLog readerLog;
        PreferenceStore reader(readerLog.logger);
        EXPECT_EQ(reader.Open(dir.path()), PreferenceLoad::Loaded);
        EXPECT_EQ(reader.GetInt("n"), step.loadedAfterFailure);
        EXPECT_THAT(readerLog.lines, IsEmpty());

        // Once the disk recovers the same changes save.
        EXPECT_TRUE(prefs.Save());
        PreferenceStore after(readerLog.logger);
        after.Open(dir.path());
        EXPECT_EQ(after.GetInt("n"), 2);
    }
}

TEST_F(PreferenceSaveTest, AFileThatCannotBeReadIsNeverReplacedAndNothingIsSavedThatRun) {
    struct Case {
        const char* why;
        const char* mainFile;  // nullptr: removed; else its contents
        int failingRead;       // 1: prefs.json, 2: the backup
        PreferenceLoad load;
        int loaded;              // the value of "n" the store starts with (0: none)
        const char* mainKeptAs;  // where prefs.json's contents are afterwards (nullptr: nowhere)
    };
    const Case cases[] = {
        {"prefs.json unreadable, backup good", "", 1, PreferenceLoad::RecoveredFromBackup, 1, "prefs.json"},
        {"prefs.json missing, backup unreadable", nullptr, 2, PreferenceLoad::Defaults, 0, nullptr},
        {"prefs.json corrupt, backup unreadable", "{", 2, PreferenceLoad::Defaults, 0,
         "prefs.json.corrupt-1"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SaveTwice(1, 2);
        // Three states are told apart: null removes the file, an empty text keeps the good one
        // from SaveTwice, and other text overwrites it.
        if (c.mainFile == nullptr) {
            std::filesystem::remove(File("prefs.json"));
        } else if (*c.mainFile != '\0') {
            WriteText(File("prefs.json"), c.mainFile);
        }
        std::filesystem::remove(File("prefs.json.corrupt-1"));
        const std::string mainBefore = ReadText(File("prefs.json"));
        const std::string backupBefore = ReadText(File("prefs.json.bak"));
        log.lines.clear();

        // The store reads prefs.json first and the backup second. A missing prefs.json still uses
        // up the first read, so 2 means the backup in that case too.
        files.FailNth(FileOp::Read, c.failingRead);
        EXPECT_EQ(prefs.Open(dir.path()), c.load);
        EXPECT_EQ(prefs.GetInt("n"), c.loaded);
        const int writesBefore = files.calls(FileOp::Write);
        prefs.SetInt("n", 5);
        // Two seconds of game time at 60 frames a second, four times the autosave interval, so a
        // store that was allowed to write would have done so.
        for (int frame = 0; frame < 120; ++frame) prefs.EndOfFrame(frame / 60.0);
        EXPECT_FALSE(prefs.Save());
        prefs.OnFocusLost();
        prefs.OnQuit();
        // Autosave, explicit save, focus loss and quit have all been tried by now, and none may
        // have reached the disk.
        EXPECT_EQ(files.calls(FileOp::Write), writesBefore);
        EXPECT_TRUE(prefs.hasUnsavedChanges());

        if (c.mainKeptAs != nullptr) {
            EXPECT_EQ(ReadText(File(c.mainKeptAs)), mainBefore);
        }
        EXPECT_EQ(ReadText(File("prefs.json.bak")), backupBefore);
        const auto linesSaying = [&](std::string_view text) {
            int count = 0;
            for (const auto& line : log.lines) count += line.text.find(text) != std::string::npos;
            return count;
        };
        // Told once, however many of the attempts above were refused.
        EXPECT_EQ(linesSaying("not be saved"), 1);
        EXPECT_EQ(linesSaying("Permission denied"), 1);

        // Opened again with the file readable, the store saves as before.
        if (c.mainFile != nullptr && *c.mainFile == '\0') {
            EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::Loaded);
            // The value 2 is from the original prefs.json and not the backup's 1, so the failed
            // read cost the player nothing.
            EXPECT_EQ(prefs.GetInt("n"), 2);
            prefs.SetInt("n", 6);
            EXPECT_TRUE(prefs.Save());
        }
    }
}

// What a path can name besides a file: the open neither blocks nor reads without end, the thing is
// left where it is, the backup is used and nothing replaces it this run.
TEST_F(PreferenceFileTest, APrefsJsonThatIsNoRegularFileIsLeftAloneAndTheBackupUsed) {
    struct Case {
        const char* why;
        // Called after prefs.json has been removed, so the path is free for whatever it creates.
        std::function<void(const std::filesystem::path&)> make;
        const char* reason;
    };
    const Case cases[] = {
        {"a FIFO", [](const auto& file) { ASSERT_EQ(::mkfifo(file.c_str(), 0600), 0); },
         "not a regular file"},
        {"a link to an endless device",
         [](const auto& file) { std::filesystem::create_symlink("/dev/zero", file); }, "not a regular file"},
        {"a folder", [](const auto& file) { std::filesystem::create_directory(file); }, "directory"},
        {"a file over the size limit",
         [](const auto& file) {
             WriteText(file, "");
             // Grows the empty file to one byte over the limit without the test having to write
             // out that much data.
             std::filesystem::resize_file(file, kMaxOutsideFileBytes + 1);
         },
         "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.why);
        SaveTwice(1, 2);
        std::filesystem::remove(File("prefs.json"));
        c.make(File("prefs.json"));
        // Looks at the link itself and does not follow it, so the link to the device is compared
        // as a link.
        const auto kind = std::filesystem::symlink_status(File("prefs.json")).type();
        log.lines.clear();

        PreferenceStore prefs(log.logger);
        EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::RecoveredFromBackup);
        EXPECT_EQ(prefs.GetInt("n"), 1);
        ASSERT_FALSE(log.At(LogLevel::Error).empty());
        EXPECT_THAT(log.At(LogLevel::Error)[0], HasSubstr(c.reason));
        prefs.SetInt("n", 5);
        // The backup is in use, but saving would replace something the store could not read, so it
        // is refused.
        EXPECT_FALSE(prefs.Save());
        EXPECT_EQ(std::filesystem::symlink_status(File("prefs.json")).type(), kind);
        // Also removes a folder, and takes away a link without touching its target. The next
        // round's SaveTwice needs the name free.
        std::filesystem::remove_all(File("prefs.json"));
    }
}

TEST_F(PreferenceSaveTest, ChangesSaveAtMostEveryHalfSecondOfGameTime) {
    prefs.Open(dir.path());
    const auto frameTime = [](int frame) { return frame / 60.0; };
    // With hard links the backup needs no write of its own, so one write call stands for one save.
    const auto saves = [&] { return files.calls(FileOp::Write); };

    // A change every frame for two seconds saves at 0, 0.5, 1 and 1.5 s.
    std::vector<int> savedAtFrames;
    for (int frame = 0; frame < 120; ++frame) {
        const int before = saves();
        prefs.SetInt("n", frame);
        prefs.EndOfFrame(frameTime(frame));
        if (saves() != before) savedAtFrames.push_back(frame);
    }
    // At 60 frames a second the half second is 30 frames, counted from the last save: 0, 30, 60,
    // 90. The next one falls on frame 120, just outside this loop.
    EXPECT_THAT(savedAtFrames, ElementsAre(0, 30, 60, 90));
    {
        PreferenceStore reader(log.logger);
        reader.Open(dir.path());
        // The changes of frames 91 to 119 are still in memory only.
        EXPECT_EQ(reader.GetInt("n"), 90);
    }

    // The change left over from frame 119 saves at frame 120; after that an unchanged store never
    // writes. A change long after the last save writes in its own frame; the next one waits.
    for (int frame = 120; frame < 200; ++frame) prefs.EndOfFrame(frameTime(frame));
    EXPECT_EQ(saves(), 5);
    prefs.SetInt("n", 200);
    prefs.EndOfFrame(frameTime(200));
    // The last save was at frame 120, 80 frames ago, so the interval is long over and this change
    // does not wait.
    EXPECT_EQ(saves(), 6);
    prefs.SetInt("n", 201);
    for (int frame = 201; frame < 230; ++frame) prefs.EndOfFrame(frameTime(frame));
    // Frame 229 is 29 frames after the save at 200, one short of the interval; frame 230 completes
    // it.
    EXPECT_EQ(saves(), 6);
    prefs.EndOfFrame(frameTime(230));
    EXPECT_EQ(saves(), 7);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(PreferenceSaveTest, FocusLossAndQuitSaveAtOnceOnlyWhenChanged) {
    prefs.Open(dir.path());
    prefs.EndOfFrame(0.0);
    prefs.OnFocusLost();
    prefs.OnQuit();
    // Without a change, none of the three calls may touch the disk.
    EXPECT_EQ(files.calls(FileOp::Write), 0);

    prefs.SetInt("n", 1);
    prefs.EndOfFrame(0.0);
    prefs.SetInt("n", 2);  // within the interval: the frame alone would not save it
    prefs.EndOfFrame(1 / 60.0);
    prefs.OnFocusLost();
    // One write from the first frame and one from the focus loss, which does not wait for the
    // interval.
    EXPECT_EQ(files.calls(FileOp::Write), 2);
    prefs.SetInt("n", 3);
    prefs.OnQuit();
    EXPECT_EQ(files.calls(FileOp::Write), 3);
    EXPECT_FALSE(prefs.hasUnsavedChanges());

    PreferenceStore reader(log.logger);
    reader.Open(dir.path());
    EXPECT_EQ(reader.GetInt("n"), 3);
}

TEST_F(PreferenceSaveTest, AFailedAutosaveIsLoggedAndRetriedAfterTheInterval) {
    prefs.Open(dir.path());
    prefs.SetInt("n", 1);
    files.FailNth(FileOp::Write, 1);
    prefs.EndOfFrame(0.0);
    EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
    EXPECT_TRUE(prefs.hasUnsavedChanges());

    prefs.EndOfFrame(0.25);
    // The failed attempt is the one counted. At 0.25 s the interval is only half over, so there is
    // no retry yet.
    EXPECT_EQ(files.calls(FileOp::Write), 1);
    prefs.EndOfFrame(0.5);
    EXPECT_EQ(files.calls(FileOp::Write), 2);
    EXPECT_FALSE(prefs.hasUnsavedChanges());

    PreferenceStore reader(log.logger);
    reader.Open(dir.path());
    EXPECT_EQ(reader.GetInt("n"), 1);
    EXPECT_EQ(log.At(LogLevel::Error).size(), 1u);
}

TEST_F(PreferenceSaveTest, SavesThatKeepFailingAreToldOnceAndRetriedLessAndLessOften) {
    prefs.Open(dir.path());
    files.FailAll(FileOp::Write, true);
    std::vector<int> attemptFrames;
    // Makes a change in every frame, so an attempt is due as soon as the wait is over, and notes
    // the frames in which a write was tried.
    const auto playFrames = [&](int from, int to) {
        for (int frame = from; frame < to; ++frame) {
            const int before = files.calls(FileOp::Write);
            prefs.SetInt("n", frame);
            prefs.EndOfFrame(frame / 60.0);
            if (files.calls(FileOp::Write) != before) attemptFrames.push_back(frame);
        }
    };
    // Two minutes: waits of 0.5, 1, 2, 4, 8, 16 s, then 30 s each.
    playFrames(0, 7200);
    // Waits in frames: 30, 60, 120, 240, 480, 960, then 1800 each. So 930 + 960 = 1890, then 3690
    // and 5490; the next, 7290, lies beyond the 7200 frames played.
    EXPECT_THAT(attemptFrames, ElementsAre(0, 30, 90, 210, 450, 930, 1890, 3690, 5490));
    // An explicit save ignores the wait but restarts it, which moves the next automatic attempt
    // from frame 7290 to 8999.
    EXPECT_FALSE(prefs.Save());  // asked for at once, still failing, still not told again
    const std::vector<std::string> errors = log.At(LogLevel::Error);
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_THAT(errors[0], HasSubstr("Progress cannot be saved"));
    EXPECT_THAT(log.At(LogLevel::Info), IsEmpty());

    // Once the disk recovers, the next attempt saves, says so, and the interval is short again;
    // a new failure after that is told again.
    files.FailAll(FileOp::Write, false);
    attemptFrames.clear();
    playFrames(7200, 9000);
    ASSERT_FALSE(attemptFrames.empty());
    EXPECT_EQ(attemptFrames[0], 7199 + 1800);  // 30 s after the Save, made at the last frame
    EXPECT_THAT(log.At(LogLevel::Info), ElementsAre(HasSubstr("saved again")));
    files.FailAll(FileOp::Write, true);
    // A hundred frames hold several attempts at the short interval, all failing, but they add just
    // one error to the one already logged.
    playFrames(9000, 9100);
    EXPECT_EQ(log.At(LogLevel::Error).size(), 2u);
    PreferenceStore reader(log.logger);
    reader.Open(dir.path());
    // The save at frame 8999 was the last to succeed before the disk began failing again.
    EXPECT_GE(reader.GetInt("n"), 8999);
}

// A disk whose writes wait at a gate until it opens (or a while passes), noting the threads that
// write and sync.
class GatedDisk final : public LocalDisk {
public:
    void Open() {
        {
            // The flag changes under the mutex so that a writer between testing it and going to
            // sleep cannot miss the notification.
            const std::lock_guard lock(mutex_);
            open_ = true;
        }
        opened_.notify_all();
    }
    [[nodiscard]] bool anyOnThread(std::thread::id thread) const {
        // The worker may be adding to the list at the same moment, so even reading it needs the
        // lock.
        const std::lock_guard lock(mutex_);
        return std::find(threads_.begin(), threads_.end(), thread) != threads_.end();
    }
    [[nodiscard]] int writes() const {
        const std::lock_guard lock(mutex_);
        return writes_;
    }

    [[nodiscard]] std::error_code WriteFileSynced(const Path& path, std::string_view contents) override {
        {
            std::unique_lock lock(mutex_);
            // Counted before the wait, so a test can see from writes() that the worker has arrived
            // at the gate.
            ++writes_;
            threads_.push_back(std::this_thread::get_id());
            // Waiting releases the mutex, so Open and writes() can still get in. The two-second
            // limit keeps a store that writes on the test's own thread from hanging for good, yet
            // is long enough to break the one-second bound the test sets.
            opened_.wait_for(lock, std::chrono::seconds(2), [this] { return open_; });
        }
        // The lock has been released by now, so the real write does not hold up the test's
        // queries.
        return LocalDisk::WriteFileSynced(path, contents);
    }
    [[nodiscard]] std::error_code SyncDirectory(const Path& directory) override {
        {
            const std::lock_guard lock(mutex_);
            threads_.push_back(std::this_thread::get_id());
        }
        return LocalDisk::SyncDirectory(directory);
    }

private:
    // Mutable so that the const queries can lock it.
    mutable std::mutex mutex_;
    std::condition_variable opened_;
    bool open_ = false;
    int writes_ = 0;
    std::vector<std::thread::id> threads_;
};

TEST_F(PreferenceFileTest, InTheBackgroundNoFrameWaitsForTheDiskAndTheLatestChangesAreWritten) {
    // Declared before the store so that it outlives the store's background worker, which calls
    // into it.
    GatedDisk disk;
    PreferenceStore prefs(log.logger, disk);
    prefs.Open(dir.path());
    prefs.SaveInBackground(true);
    const auto start = std::chrono::steady_clock::now();
    // Saves are asked for at frames 0 and 30 and at the focus loss. The first the worker takes
    // waits at the gate; one asked for meanwhile waits behind it and is replaced by the next, which
    // holds the same changes and more.
    for (int frame = 0; frame < 60; ++frame) {
        prefs.SetInt("n", frame);
        prefs.EndOfFrame(frame / 60.0);
    }
    prefs.OnFocusLost();
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(1)) << "a frame waited";
    // The gate is still shut, so handing a save to the worker must not be taken for having it on
    // disk.
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    while (disk.writes() == 0) std::this_thread::yield();  // the worker reaches the gate

    disk.Open();
    // Quitting has to wait for the worker, since the next line expects everything to be on disk
    // already.
    prefs.OnQuit();
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    EXPECT_LE(disk.writes(), 2);  // three saves asked for; a waiting one is replaced by the next
    // Covers directory syncs as well as writes: neither may run on the thread that plays the
    // frames.
    EXPECT_FALSE(disk.anyOnThread(std::this_thread::get_id()));
    PreferenceStore reader(log.logger);
    EXPECT_EQ(reader.Open(dir.path()), PreferenceLoad::Loaded);
    EXPECT_EQ(reader.GetInt("n"), 59);
    EXPECT_THAT(log.lines, IsEmpty());
}

TEST_F(PreferenceSaveTest, InTheBackgroundAFailedSaveIsToldAtALaterFrameAndRetried) {
    prefs.Open(dir.path());
    prefs.SaveInBackground(true);
    files.FailNth(FileOp::Rename, 1);
    prefs.SetInt("n", 1);
    // Only hands the save over; its failure is not known yet. The loop below repeats the same game
    // time, so no retry falls due while it waits for the error to be reported.
    prefs.EndOfFrame(0.0);
    while (log.lines.empty()) prefs.EndOfFrame(0.0);
    EXPECT_THAT(log.At(LogLevel::Error), ElementsAre(HasSubstr("Progress cannot be saved")));
    EXPECT_TRUE(prefs.hasUnsavedChanges());
    // Half a second has passed, so the retry is handed over, and quitting then waits for it to
    // finish.
    prefs.EndOfFrame(0.5);
    prefs.OnQuit();
    EXPECT_FALSE(prefs.hasUnsavedChanges());
    EXPECT_THAT(log.At(LogLevel::Info), ElementsAre(HasSubstr("saved again")));
    PreferenceStore reader(log.logger);
    reader.Open(dir.path());
    EXPECT_EQ(reader.GetInt("n"), 1);
}

}  // namespace
}  // namespace rollover::testing

// A process killed in the middle of saving never leaves a prefs.json that fails to load, nor takes
// away the backup once there is one. A child process saves increasing values as fast as it can and
// reports each completed save through a pipe; it is killed at a varying moment, and the file left
// behind must hold the last reported value or the one being saved when the kill landed, the backup
// the one before it (or the same, when the kill fell between the two renames). A second test stops
// a save after each of its steps in turn, so every moment a kill could land is tried.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <nlohmann/json.hpp>
#include <optional>
#include <random>

#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestSupport.h"

namespace rollover::testing {
namespace {

using ::testing::AnyOf;
using ::testing::Eq;
using ::testing::IsEmpty;

// The value of "n" in a saved file, or nothing when the file is missing or not a complete save.
std::optional<int> StoredN(const std::filesystem::path& file) {
    const nlohmann::json root = nlohmann::json::parse(ReadText(file), nullptr, false);
    if (!root.is_object() || root.value("format", 0) != 1) return std::nullopt;
    const auto ints = root.find("int");
    if (ints == root.end() || !ints->contains("n") || !(*ints)["n"].is_number_integer()) return std::nullopt;
    return (*ints)["n"].get<int>();
}

// Saves as fast as it can: each save made with Save, or handed to the background worker at an end of
// frame and reported once the store says it is on disk.
[[noreturn]] void SaveUntilKilled(const std::filesystem::path& directory, int reportFd, bool background) {
    ::alarm(10);  // never outlives a parent that failed to kill it
    Logger logger;
    logger.SetEchoToStderr(false, false);
    PreferenceStore prefs(logger);
    prefs.Open(directory);
    prefs.SaveInBackground(background);
    double gameTime = 0.0;
    for (int n = prefs.GetInt("n") + 1;; ++n) {
        prefs.SetInt("n", n);
        bool saved = true;
        if (background) {
            gameTime += PreferenceStore::kAutosaveInterval;
            prefs.EndOfFrame(gameTime);
            while (prefs.hasUnsavedChanges()) prefs.EndOfFrame(gameTime);
        } else {
            saved = prefs.Save();
        }
        if (saved && ::write(reportFd, &n, sizeof n) != sizeof n) break;
    }
    ::_exit(1);
}

// The last value the child reported as saved, or `otherwise` when it reported none.
int LastReported(int reportFd, int otherwise) {
    int value = 0;
    int last = otherwise;
    while (::read(reportFd, &value, sizeof value) == sizeof value) last = value;
    return last;
}

class PreferenceKillTest : public ::testing::TestWithParam<bool> {};

TEST_P(PreferenceKillTest, AKilledSaveAlwaysLeavesALoadableFileWithTheOldOrNewValue) {
    TempDirectory dir;
    {
        Logger logger;
        PreferenceStore prefs(logger);
        prefs.Open(dir.path());
        prefs.SetInt("n", -1);
        ASSERT_TRUE(prefs.Save());
        prefs.SetInt("n", 0);
        ASSERT_TRUE(prefs.Save());
    }
    std::minstd_rand random(20240611);  // fixed, so every run tries the same spread of kill delays
    int loaded = 0;
    int savesSeen = 0;
    for (int round = 0; round < 40; ++round) {
        int report[2];
        ASSERT_EQ(::pipe2(report, O_CLOEXEC), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(report[0]);
            SaveUntilKilled(dir.path(), report[1], GetParam());
        }
        ::close(report[1]);
        // The delay counts from the child's first completed save, so on a busy machine the kill
        // still lands among saves rather than before the child got going.
        int first = loaded;
        ASSERT_EQ(::read(report[0], &first, sizeof first), static_cast<ssize_t>(sizeof first))
            << "round " << round;
        ::usleep(static_cast<useconds_t>(random() % 4000));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        const int saved = LastReported(report[0], first);
        ::close(report[0]);
        savesSeen += saved - loaded;

        CapturedLog log;
        PreferenceStore prefs(log.logger);
        EXPECT_EQ(prefs.Open(dir.path()), PreferenceLoad::Loaded) << "round " << round;
        EXPECT_THAT(log.lines, IsEmpty()) << "round " << round;
        loaded = prefs.GetInt("n", -1);
        ASSERT_THAT(loaded, AnyOf(Eq(saved), Eq(saved + 1))) << "round " << round;
        EXPECT_THAT(StoredN(dir.path() / "prefs.json.bak"), AnyOf(Eq(loaded - 1), Eq(loaded)))
            << "round " << round;
    }
    // The kills must have landed among saves, not only before the first one.
    EXPECT_GT(savesSeen, 0);
}

INSTANTIATE_TEST_SUITE_P(OnTheCallerAndInTheBackground, PreferenceKillTest, ::testing::Bool());

// A disk that stops changing, as a killed process stops making calls, once a number of changes have
// gone through. The write the kill falls in is left half done.
class KilledAfterChanges final : public FileSystem {
public:
    explicit KilledAfterChanges(int changes) : left_(changes) {}
    [[nodiscard]] bool killed() const { return left_ < 0; }

    [[nodiscard]] std::error_code ReadFile(const Path& path, std::string& contents) override {
        return disk_.ReadFile(path, contents);
    }
    [[nodiscard]] std::error_code WriteFileSynced(const Path& path, std::string_view contents) override {
        if (Allowed()) return disk_.WriteFileSynced(path, contents);
        if (left_ == -1) (void)disk_.WriteFileSynced(path, contents.substr(0, contents.size() / 2));
        return Dead();
    }
    [[nodiscard]] std::error_code Link(const Path& existing, const Path& newName) override {
        return Allowed() ? disk_.Link(existing, newName) : Dead();
    }
    [[nodiscard]] std::error_code Rename(const Path& from, const Path& to) override {
        return Allowed() ? disk_.Rename(from, to) : Dead();
    }
    [[nodiscard]] std::error_code Unlink(const Path& path) override {
        return Allowed() ? disk_.Unlink(path) : Dead();
    }
    [[nodiscard]] std::error_code SyncDirectory(const Path& directory) override {
        return Allowed() ? disk_.SyncDirectory(directory) : Dead();
    }
    [[nodiscard]] bool Exists(const Path& path) override { return disk_.Exists(path); }
    [[nodiscard]] std::error_code MakeDirectories(const Path& directory) override {
        return disk_.MakeDirectories(directory);
    }

private:
    bool Allowed() { return --left_ >= 0; }
    static std::error_code Dead() { return std::make_error_code(std::errc::io_error); }

    FileSystem& disk_ = LocalFileSystem();
    int left_;
};

TEST(PreferenceCrashTest, AKillAtAnyStepOfASaveLeavesACompleteFileAndACompleteBackup) {
    for (int changes = 0; changes < 100; ++changes) {
        SCOPED_TRACE("killed after " + std::to_string(changes) + " changes");
        TempDirectory dir;
        Logger logger;
        logger.SetEchoToStderr(false, false);
        {
            PreferenceStore prefs(logger);
            prefs.Open(dir.path());
            prefs.SetInt("n", 1);
            ASSERT_TRUE(prefs.Save());
            prefs.SetInt("n", 2);
            ASSERT_TRUE(prefs.Save());
        }
        KilledAfterChanges files(changes);
        {
            PreferenceStore prefs(logger, files);
            prefs.Open(dir.path());
            prefs.SetInt("n", 3);
            (void)prefs.Save();
            prefs.OnQuit();
        }
        const std::optional<int> main = StoredN(dir.path() / "prefs.json");
        ASSERT_THAT(main, AnyOf(Eq(2), Eq(3)));
        EXPECT_THAT(StoredN(dir.path() / "prefs.json.bak"), AnyOf(Eq(*main - 1), Eq(2)));

        CapturedLog log;
        PreferenceStore reader(log.logger);
        EXPECT_EQ(reader.Open(dir.path()), PreferenceLoad::Loaded);
        EXPECT_THAT(log.lines, IsEmpty());
        if (!files.killed()) return;  // the whole save went through
    }
    ADD_FAILURE() << "the save never finished";
}

}  // namespace
}  // namespace rollover::testing

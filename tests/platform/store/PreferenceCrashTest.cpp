// A process killed in the middle of saving never leaves a prefs.json that fails to load. A child
// process saves increasing values as fast as it can and reports each completed save through a pipe;
// it is killed at a varying moment, and the file left behind must hold the last reported value or
// the one being saved when the kill landed.

#include <fcntl.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gmock/gmock.h>

#include <random>

#include "platform/store/PreferenceStore.h"
#include "platform/store/StoreTestSupport.h"

namespace rollover::testing {
namespace {

using ::testing::AnyOf;
using ::testing::Eq;
using ::testing::IsEmpty;

[[noreturn]] void SaveUntilKilled(const std::filesystem::path& directory, int reportFd) {
    ::alarm(10);  // never outlives a parent that failed to kill it
    Logger logger;
    logger.SetEchoToStderr(false, false);
    PreferenceStore prefs(logger);
    prefs.Open(directory);
    for (int n = prefs.GetInt("n") + 1;; ++n) {
        prefs.SetInt("n", n);
        if (prefs.Save() && ::write(reportFd, &n, sizeof n) != sizeof n) break;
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

TEST(PreferenceCrashTest, AKilledSaveAlwaysLeavesALoadableFileWithTheOldOrNewValue) {
    TempDirectory dir;
    {
        Logger logger;
        PreferenceStore prefs(logger);
        prefs.Open(dir.path());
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
            SaveUntilKilled(dir.path(), report[1]);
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
    }
    // The kills must have landed among saves, not only before the first one.
    EXPECT_GT(savesSeen, 0);
}

}  // namespace
}  // namespace rollover::testing

#pragma once
// Helpers for the preference store's tests: a fresh directory per test under $TMPDIR (else /tmp),
// removed with everything in it afterwards; a logger whose lines are kept for inspection; whole-file
// reads and writes that bypass the store.

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <ostream>
#include <string>
#include <vector>

#include "platform/log/Log.h"
#include "platform/store/PreferenceStore.h"

namespace rollover {

// So a failed expectation names the outcome.
inline void PrintTo(PreferenceLoad load, std::ostream* out) {
    constexpr const char* kNames[] = {"Fresh", "Loaded", "RecoveredFromBackup", "Defaults"};
    *out << kNames[static_cast<size_t>(load)];
}

}  // namespace rollover

namespace rollover::testing {

class TempDirectory {
public:
    TempDirectory() {
        const char* base = std::getenv("TMPDIR");
        std::string pattern =
            std::string(base != nullptr && *base != '\0' ? base : "/tmp") + "/rollover-store-XXXXXX";
        if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "mkdtemp failed for " << pattern;
        path_ = pattern;
    }
    ~TempDirectory() {
        std::error_code ignored;
        std::filesystem::remove_all(path_, ignored);
    }
    TempDirectory(const TempDirectory&) = delete;
    TempDirectory& operator=(const TempDirectory&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return path_; }

private:
    std::filesystem::path path_;
};

class CapturedLog {
public:
    struct Line {
        LogLevel level;
        std::string text;
    };

    CapturedLog() {
        logger.SetEchoToStderr(false, false);
        logger.AddSink([this](LogLevel level, std::string_view text) {
            lines.push_back({level, std::string(text)});
        });
    }
    CapturedLog(const CapturedLog&) = delete;
    CapturedLog& operator=(const CapturedLog&) = delete;

    // Texts of the lines at `level`.
    [[nodiscard]] std::vector<std::string> At(LogLevel level) const {
        std::vector<std::string> texts;
        for (const Line& line : lines) {
            if (line.level == level) texts.push_back(line.text);
        }
        return texts;
    }

    Logger logger;
    std::vector<Line> lines;
};

inline std::string ReadText(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline void WriteText(const std::filesystem::path& path, const std::string& text) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out << text;
    ASSERT_TRUE(out.good()) << path;
}

}  // namespace rollover::testing

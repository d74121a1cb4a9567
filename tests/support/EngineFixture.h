#pragma once
// A fresh headless engine per test, with a fixed frame time of 1/60 s and captured logs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/loop/Engine.h"

namespace rollover::testing {

inline constexpr double kFrame = 1.0 / 60.0;

struct LogLine {
    LogLevel level;
    std::string text;
};

class EngineFixture : public ::testing::Test {
protected:
    EngineFixture() {
        engine.log().SetEchoToStderr(false, false);
        engine.log().AddSink([this](LogLevel level, std::string_view text) {
            logs.push_back({level, std::string(text)});
        });
    }

    // Runs n frames of 1/60 s.
    void Frames(int n) {
        for (int i = 0; i < n; ++i) engine.Tick(kFrame);
    }
    [[nodiscard]] int CountLogs(LogLevel level, std::string_view text) const {
        int n = 0;
        for (const auto& l : logs) n += (l.level == level && l.text == text) ? 1 : 0;
        return n;
    }

    Engine engine;
    std::vector<LogLine> logs;
};

}  // namespace rollover::testing

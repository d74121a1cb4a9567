#pragma once
// A fresh headless engine per test, with a fixed frame time of 1/60 s and captured logs.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/input/Input.h"
#include "platform/input/UiAutomation.h"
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
    // A press and a release, a frame each, at the centre of the UI element at `path` (from its
    // canvas root), through the real hit test, as the bot and input scripts tap.
    void Tap(const std::string& path) {
        Vector2 centre;
        std::string error;
        ASSERT_TRUE(engine.State<UiAutomation>().locate(path, centre, error)) << error;
        ASSERT_EQ(engine.State<UiAutomation>().hitPath(centre), path);
        engine.input().InjectPointerDown(centre);
        Frames(1);
        engine.input().InjectPointerUp(centre);
        Frames(1);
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

#pragma once
// Static-style access to the thread's current engine's log and generator (see Engine.h), so that
// game and engine code can write Log::Warning(...) or Random::Range(...) without an engine at hand.

#include <cstdint>
#include <string_view>

namespace rollover {

// The current engine's log; without an engine, messages go to stderr.
struct Log {
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
};

// The current engine's generator; aborts with a message when there is no engine.
struct Random {
    static int Range(int min, int max);
    static float Range(float min, float max);
    static float Value();
    static void InitState(uint64_t seed);
};

}  // namespace rollover

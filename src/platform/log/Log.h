#pragma once
// The engine log: information, warnings and errors, delivered to every sink of a logger (stderr by
// default; tests capture; the trace records warnings and errors). Log::Info and the other
// shortcuts to the current engine's logger are in loop/EngineShortcuts.h.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rollover {

enum class LogLevel : uint8_t { Info, Warning, Error };

[[nodiscard]] std::string_view ToString(LogLevel level);
// Writes "[level] text" and a line break to stderr.
void EchoToStderr(LogLevel level, std::string_view text);

class Logger {
public:
    using Sink = std::function<void(LogLevel, std::string_view)>;

    // Returns an id for RemoveSink.
    int AddSink(Sink sink);
    void RemoveSink(int id);
    // Whether messages also go to stderr (warnings and errors always do unless turned off).
    void SetEchoToStderr(bool warnings, bool info) {
        echoWarnings_ = warnings;
        echoInfo_ = info;
    }

    void Write(LogLevel level, std::string_view text);

private:
    struct Entry {
        int id;
        Sink sink;
    };
    std::vector<Entry> sinks_;
    int nextId_ = 1;
    bool echoWarnings_ = true;
    bool echoInfo_ = false;
};

}  // namespace rollover

#pragma once
// The engine log: information, warnings and errors, delivered to every sink of the current engine
// (stderr by default; tests capture; the trace records warnings and errors).

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace rollover {

enum class LogLevel : uint8_t { Info, Warning, Error };

[[nodiscard]] std::string_view ToString(LogLevel level);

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

// Static-style access to the current engine's log; without an engine, messages go to stderr.
struct Log {
    static void Info(std::string_view text);
    static void Warning(std::string_view text);
    static void Error(std::string_view text);
};

}  // namespace rollover

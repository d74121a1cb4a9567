/*
 * Formats messages for stderr and hands each one to the registered sinks, in the order they were
 * added.
 */
#include "platform/log/Log.h"

#include <cstdio>

namespace rollover {

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info:
            return "info";
        case LogLevel::Warning:
            return "warning";
        case LogLevel::Error:
            return "error";
    }
    return "info";
}

void EchoToStderr(LogLevel level, std::string_view text) {
    // `%s` needs a terminated string, which ToString's literals are; `text` may not be, so its
    // length is passed.
    std::fprintf(stderr, "[%s] %.*s\n", ToString(level).data(), static_cast<int>(text.size()), text.data());
}

int Logger::AddSink(Sink sink) {
    const int id = nextId_++;
    sinks_.push_back({id, std::move(sink)});
    return id;
}

void Logger::RemoveSink(int id) {
    std::erase_if(sinks_, [id](const Entry& e) { return e.id == id; });
}

void Logger::Write(LogLevel level, std::string_view text) {
    if ((level == LogLevel::Info && echoInfo_) || (level != LogLevel::Info && echoWarnings_)) {
        EchoToStderr(level, text);
    }
    // A sink may add or remove sinks; iterate over a copy of the ids.
    const auto snapshot = sinks_;
    // The copy holds the callbacks too: a sink removed during this loop still gets this message,
    // one added gets the next.
    for (const auto& e : snapshot) e.sink(level, text);
}

}  // namespace rollover

#include "platform/log/Log.h"

#include <cstdio>

#include "platform/loop/Engine.h"

namespace rollover {

std::string_view ToString(LogLevel level) {
    switch (level) {
        case LogLevel::Info: return "info";
        case LogLevel::Warning: return "warning";
        case LogLevel::Error: return "error";
    }
    return "info";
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
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level).data(), static_cast<int>(text.size()), text.data());
    }
    // A sink may add or remove sinks; iterate over a copy of the ids.
    const auto snapshot = sinks_;
    for (const auto& e : snapshot) e.sink(level, text);
}

namespace {
void WriteCurrent(LogLevel level, std::string_view text) {
    if (Engine* e = Engine::CurrentOrNull()) {
        e->log().Write(level, text);
    } else {
        std::fprintf(stderr, "[%s] %.*s\n", ToString(level).data(), static_cast<int>(text.size()), text.data());
    }
}
}  // namespace

void Log::Info(std::string_view text) { WriteCurrent(LogLevel::Info, text); }
void Log::Warning(std::string_view text) { WriteCurrent(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { WriteCurrent(LogLevel::Error, text); }

}  // namespace rollover

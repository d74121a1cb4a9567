#pragma once
// The run trace: an append-only JSON-lines record of what happened, read by tests, the bot and tools.
// Every line has "frame", "t" (game seconds) and "event", plus the event's own fields. Events are
// only ever added, never renamed.

#include <cstdio>
#include <functional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rollover {

class Trace {
public:
    Trace() = default;
    Trace(const Trace&) = delete;
    Trace& operator=(const Trace&) = delete;
    ~Trace();

    // Appends to a file; false (and nothing traced to a file) when it cannot be opened. "-" is
    // standard output, each line after "trace " so that it stands out among other output (a
    // browser's console).
    [[nodiscard]] bool OpenFile(const std::string& path);
    // Also (or instead) hands every line to a callback, e.g. a test's recorder.
    void SetSink(std::function<void(const nlohmann::json&)> sink) { sink_ = std::move(sink); }
    [[nodiscard]] bool enabled() const { return file_ != nullptr || static_cast<bool>(sink_); }

    void Emit(int frame, double time, std::string_view event, nlohmann::json fields);
    void Flush();
    // Flushes and closes the file: false, with the system's reason, when any line could not be
    // written (a full disk). True when there is no file.
    [[nodiscard]] bool Close(std::string& error);

private:
    std::FILE* file_ = nullptr;
    bool toStdout_ = false;  // file_ is stdout, not ours to close
    std::function<void(const nlohmann::json&)> sink_;
};

}  // namespace rollover

/*
 * Turns each event into one JSON object, passed first to the callback and then written as a line
 * to the file or stdout.
 */
#include "platform/log/Trace.h"

#include <cerrno>
#include <cstring>

namespace rollover {

Trace::~Trace() {
    if (file_ && !toStdout_) std::fclose(file_);
}

bool Trace::OpenFile(const std::string& path) {
    if (file_ && !toStdout_) std::fclose(file_);
    toStdout_ = path == "-";
    file_ = toStdout_ ? stdout : std::fopen(path.c_str(), "a");
    return file_ != nullptr;
}

void Trace::Emit(int frame, double time, std::string_view event, nlohmann::json fields) {
    if (!enabled()) return;
    nlohmann::json line = nlohmann::json::object();
    line["frame"] = frame;
    line["t"] = time;
    line["event"] = event;
    if (fields.is_object()) {
        for (auto& [k, v] : fields.items()) line[k] = std::move(v);
    }
    if (sink_) sink_(line);
    if (file_) {
        // Indent -1 keeps the object on one line; `replace` substitutes invalid UTF-8, which would
        // otherwise throw.
        const std::string text = line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
        if (toStdout_) std::fputs("trace ", file_);
        std::fputs(text.c_str(), file_);
        std::fputc('\n', file_);
    }
}

void Trace::Flush() {
    if (file_) std::fflush(file_);
}

bool Trace::Close(std::string& error) {
    if (!file_) return true;
    errno = 0;
    // Emit ignores write results, but the stream's error flag stays set, so an earlier failure
    // shows here even if this flush succeeds.
    const bool written = std::fflush(file_) == 0 && !std::ferror(file_);
    const int writeErrno = errno;
    const bool closed = toStdout_ || std::fclose(file_) == 0;
    file_ = nullptr;
    toStdout_ = false;
    if (written && closed) return true;
    // The flush's reason wins over the close's; with errno 0 from both, as when only an earlier
    // write failed, it is EIO.
    error = std::strerror(writeErrno ? writeErrno : errno ? errno : EIO);
    return false;
}

}  // namespace rollover

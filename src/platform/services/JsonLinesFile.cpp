#include "platform/services/JsonLinesFile.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/store/FileSystem.h"

namespace rollover {

JsonLinesFile::JsonLinesFile(Engine& engine, const std::filesystem::path& directory,
                             std::string_view fileName, std::string what, uintmax_t rotateBytes)
    : engine_(engine), what_(std::move(what)), rotateBytes_(rotateBytes) {
    if (directory.empty()) return;
    path_ = directory / std::string(fileName);
    // The engine runs a phase's hooks from a copy of the list: the token guards against this file
    // being destroyed by an earlier hook of the same phase.
    hookId_ = engine_.AddPhaseHook(FramePhase::EndOfFrame, HookOrder::ServiceFiles,
                                   [this, alive = std::weak_ptr<int>(alive_)] {
                                       if (alive.lock()) Flush();
                                   });
}

JsonLinesFile::~JsonLinesFile() {
    if (hookId_ != 0) engine_.RemovePhaseHook(hookId_);
    Flush();
    if (file_) std::fclose(file_);
}

void JsonLinesFile::Append(const nlohmann::ordered_json& line) {
    if (path_.empty() || failed_) return;
    // Invalid UTF-8 in a string becomes U+FFFD rather than an exception.
    pending_ += line.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
    pending_ += '\n';
}

void JsonLinesFile::Flush() {
    if (pending_.empty() || failed_) return;
    if (!file_) {
        if (const std::error_code error = LocalFileSystem().MakeDirectories(path_.parent_path())) {
            Fail(error.message());
            return;
        }
        // Without O_NONBLOCK a FIFO of that name would block the open (and the game) until a
        // reader came; anything but a regular file is refused.
        const int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_NONBLOCK | O_CLOEXEC, 0666);
        if (fd < 0) {
            Fail(errno == ENXIO ? "not a regular file" : std::strerror(errno));  // ENXIO: a FIFO
            return;
        }
        struct stat info {};
        if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) {
            ::close(fd);
            Fail("not a regular file");
            return;
        }
        file_ = ::fdopen(fd, "a");
        if (!file_) {
            Fail(std::strerror(errno));
            ::close(fd);
            return;
        }
        size_ = static_cast<uintmax_t>(info.st_size);
    }
    const size_t written = std::fwrite(pending_.data(), 1, pending_.size(), file_);
    if (written != pending_.size() || std::fflush(file_) != 0) {
        Fail(std::strerror(errno));
        return;
    }
    size_ += pending_.size();
    pending_.clear();
    if (size_ >= rotateBytes_) Rotate();
}

void JsonLinesFile::Rotate() {
    std::fclose(file_);
    file_ = nullptr;
    size_ = 0;
    const auto numbered = [this](int n) {
        std::filesystem::path p = path_;
        p += "." + std::to_string(n);
        return p;
    };
    std::error_code error;
    std::filesystem::remove(numbered(kKeptOldFiles), error);
    for (int n = kKeptOldFiles - 1; n >= 1; --n) {
        if (std::filesystem::exists(numbered(n), error))
            std::filesystem::rename(numbered(n), numbered(n + 1), error);
        if (error) break;
    }
    if (!error) std::filesystem::rename(path_, numbered(1), error);
    if (error) Fail("rotating: " + error.message());
}

void JsonLinesFile::Fail(std::string_view reason) {
    failed_ = true;
    pending_.clear();
    engine_.log().Write(LogLevel::Warning, what_ + ": cannot write " + path_.string() + " (" +
                                               std::string(reason) + "); reports are no longer saved");
}

}  // namespace rollover

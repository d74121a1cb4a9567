// The size is checked on the open descriptor (fstat), not on the path, so a file swapped between the
// check and the read is still the one checked; the read also stops one byte past the limit in case
// the file grows meanwhile. Opening with O_NONBLOCK keeps a FIFO from blocking the open; it is then
// refused as not a regular file.

#include "platform/io/OutsideData.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

namespace rollover {

namespace {

std::string Megabytes(std::size_t bytes) {
    return std::to_string((bytes + (std::size_t{1} << 20) - 1) >> 20) + " MB";
}

// Depth of the deepest array or object, stopping as soon as it passes `limit`; strings (with their
// escapes) are skipped so brackets inside them do not count.
int NestingDepth(std::string_view text, int limit) {
    int depth = 0, deepest = 0;
    bool inString = false;
    for (std::size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        if (inString) {
            if (c == '\\') {
                ++i;
            } else if (c == '"') {
                inString = false;
            }
        } else if (c == '"') {
            inString = true;
        } else if (c == '[' || c == '{') {
            if (++depth > deepest) deepest = depth;
            if (deepest > limit) return deepest;
        } else if ((c == ']' || c == '}') && depth > 0) {
            --depth;
        }
    }
    return deepest;
}

}  // namespace

ReadStatus ReadOutsideFile(const std::filesystem::path& file, std::string& text, std::string& error,
                           std::size_t maxBytes) {
    const int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return ReadStatus::Missing;
        error = std::string("cannot be opened: ") + std::strerror(errno);
        return ReadStatus::Failed;
    }
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    struct stat info {};
    if (::fstat(fd, &info) != 0) {
        error = std::string("cannot be examined: ") + std::strerror(errno);
        return ReadStatus::Failed;
    }
    if (S_ISDIR(info.st_mode)) {
        error = "is a folder, not a file";
        return ReadStatus::Failed;
    }
    if (!S_ISREG(info.st_mode)) {
        error = "is not a regular file (a device, FIFO or socket)";
        return ReadStatus::Failed;
    }
    if (static_cast<std::uintmax_t>(info.st_size) > maxBytes) {
        error = "is larger than " + Megabytes(maxBytes);
        return ReadStatus::Failed;
    }
    std::string bytes;
    bytes.reserve(static_cast<std::size_t>(info.st_size));
    char chunk[1 << 16];
    for (;;) {
        const ssize_t n = ::read(fd, chunk, sizeof chunk);
        if (n < 0) {
            if (errno == EINTR) continue;
            error = std::string("cannot be read: ") + std::strerror(errno);
            return ReadStatus::Failed;
        }
        if (n == 0) break;
        bytes.append(chunk, static_cast<std::size_t>(n));
        if (bytes.size() > maxBytes) {
            error = "is larger than " + Megabytes(maxBytes);
            return ReadStatus::Failed;
        }
    }
    text = std::move(bytes);
    return ReadStatus::Ok;
}

bool ParseOutsideJson(std::string_view text, nlohmann::json& out, std::string& error, int maxDepth) {
    if (NestingDepth(text, maxDepth) > maxDepth) {
        error = "nests arrays and objects more than " + std::to_string(maxDepth) + " deep";
        return false;
    }
    // Besides syntax errors the parser throws for a number beyond a double's range (1e999).
    try {
        out = nlohmann::json::parse(text);
    } catch (const nlohmann::json::exception& e) {
        error = std::string("malformed JSON: ") + e.what();
        return false;
    }
    return true;
}

bool WriteOutsideFile(const std::filesystem::path& file, std::string_view bytes, std::string& error) {
    const int fd = ::open(file.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    std::size_t written = 0;
    while (written < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + written, bytes.size() - written);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            error = n < 0 ? std::strerror(errno) : "the write made no progress";
            ::close(fd);
            return false;
        }
        written += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0) {
        error = std::strerror(errno);
        return false;
    }
    return true;
}

}  // namespace rollover

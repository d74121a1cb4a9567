/*
 * Wraps POSIX calls so that each failure comes back as a std::error_code, with an empty code
 * meaning success. FileDescriptor owns every descriptor opened here, and NotAFileCategory words
 * the refusals that have no errno of their own. A durable replacement takes three calls in order:
 * WriteFileSynced on a temporary name, Rename over the real one, then SyncDirectory on the folder.
 */
#include "platform/store/FileSystem.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <string>

#include "platform/io/OutsideData.h"

namespace rollover {

namespace {

// Call this straight after the failing call, since a later library call may overwrite errno.
std::error_code LastError() {
    return {errno, std::generic_category()};
}

// Reasons a path that opens is still not read as a file.
enum class NotAFile : int { Special = 1, TooLarge };

class NotAFileCategory final : public std::error_category {
public:
    [[nodiscard]] const char* name() const noexcept override { return "rollover.file"; }
    [[nodiscard]] std::string message(int code) const override {
        switch (static_cast<NotAFile>(code)) {
            case NotAFile::Special:
                return "not a regular file (a device, FIFO or socket)";
            case NotAFile::TooLarge:
                return "larger than " + std::to_string(kMaxOutsideFileBytes >> 20) + " MB";
        }
        return "not a readable file";
    }
};

std::error_code Error(NotAFile reason) {
    // An error_code keeps a pointer to its category, and categories compare by address, so there
    // must be one instance that outlives the codes.
    static const NotAFileCategory category;
    return {static_cast<int>(reason), category};
}

// Closes the descriptor on every path out of a function.
class FileDescriptor {
public:
    explicit FileDescriptor(int fd) : fd_(fd) {}
    ~FileDescriptor() {
        if (fd_ >= 0) ::close(fd_);
    }
    FileDescriptor(const FileDescriptor&) = delete;
    FileDescriptor& operator=(const FileDescriptor&) = delete;

    [[nodiscard]] int get() const { return fd_; }
    [[nodiscard]] bool valid() const { return fd_ >= 0; }
    // Closes now, so the caller sees the error close may report (some file systems report write
    // errors only here).
    [[nodiscard]] std::error_code Close() {
        // The member is cleared first so the destructor cannot close the same number again, which
        // by then might belong to another open file.
        const int fd = fd_;
        fd_ = -1;
        return ::close(fd) == 0 ? std::error_code{} : LastError();
    }

private:
    int fd_;
};

}  // namespace

// Opening with O_NONBLOCK keeps a FIFO from blocking the open; only a regular file of bounded size
// is then read, so a link to an endless device or a file of gigabytes cannot exhaust memory.
std::error_code PosixFileSystem::ReadFile(const Path& path, std::string& contents) {
    contents.clear();
    FileDescriptor file(::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (!file.valid()) return LastError();
    struct stat info {};
    if (::fstat(file.get(), &info) != 0) return LastError();
    // A read-only open of a folder succeeds, so it has to be recognised here.
    if (S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::is_a_directory);
    if (!S_ISREG(info.st_mode)) return Error(NotAFile::Special);
    if (static_cast<std::uintmax_t>(info.st_size) > kMaxOutsideFileBytes) return Error(NotAFile::TooLarge);
    char buffer[16384];
    for (;;) {
        const ssize_t n = ::read(file.get(), buffer, sizeof buffer);
        if (n == 0) return {};
        if (n < 0) {
            // A signal interrupted the call before any data arrived, so it is simply repeated.
            if (errno == EINTR) continue;
            return LastError();
        }
        contents.append(buffer, static_cast<size_t>(n));
        // The size from fstat is only a snapshot; this check stops a file that grows while it is
        // read. On this or a read error, `contents` keeps the part already read.
        if (contents.size() > kMaxOutsideFileBytes) return Error(NotAFile::TooLarge);
    }
}

std::error_code PosixFileSystem::WriteFileSynced(const Path& path, std::string_view contents) {
    // The process umask narrows mode 0666 for a new file; an existing file keeps its mode.
    FileDescriptor file(::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666));
    if (!file.valid()) return LastError();
    while (!contents.empty()) {
        const ssize_t n = ::write(file.get(), contents.data(), contents.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            return LastError();
        }
        // Without this, a write that makes no progress would repeat forever.
        if (n == 0) return std::make_error_code(std::errc::no_space_on_device);
        // write may accept only part of the data: if 4096 of 10000 bytes go out, the next pass
        // offers the remaining 5904.
        contents.remove_prefix(static_cast<size_t>(n));
    }
    // The preference store renames this file over the live one next, so its data must reach the
    // disk before that.
    if (::fsync(file.get()) != 0) return LastError();
    return file.Close();
}

std::error_code PosixFileSystem::Link(const Path& existing, const Path& newName) {
    return ::link(existing.c_str(), newName.c_str()) == 0 ? std::error_code{} : LastError();
}

std::error_code PosixFileSystem::Rename(const Path& from, const Path& to) {
    return ::rename(from.c_str(), to.c_str()) == 0 ? std::error_code{} : LastError();
}

std::error_code PosixFileSystem::Unlink(const Path& path) {
    return ::unlink(path.c_str()) == 0 ? std::error_code{} : LastError();
}

std::error_code PosixFileSystem::SyncDirectory(const Path& directory) {
    FileDescriptor dir(::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC));
    if (!dir.valid()) return LastError();
    if (::fsync(dir.get()) != 0) return LastError();
    return dir.Close();
}

bool PosixFileSystem::Exists(const Path& path) {
    struct stat info {};
    // lstat does not follow links, so a dangling symlink counts as a taken name. Any failure,
    // including a denied lookup, answers false.
    return ::lstat(path.c_str(), &info) == 0;
}

std::error_code PosixFileSystem::MakeDirectories(const Path& directory) {
    Path partial;
    // Builds the path up one part at a time: /home/u tries /, then /home, then /home/u.
    for (const Path& part : directory) {
        partial /= part;
        if (::mkdir(partial.c_str(), 0700) == 0 || errno == EEXIST) continue;
        // An existing parent we may not write into can answer EACCES rather than EEXIST.
        const std::error_code error = LastError();
        struct stat info {};
        // A folder that is already there lets the loop go on; otherwise mkdir's own error is
        // returned, saved before stat could change errno.
        if (::stat(partial.c_str(), &info) != 0 || !S_ISDIR(info.st_mode)) return error;
    }
    // EEXIST is also the answer for a plain file of that name, so the final path is checked to be
    // a folder.
    struct stat info {};
    if (::stat(directory.c_str(), &info) != 0) return LastError();
    if (!S_ISDIR(info.st_mode)) return std::make_error_code(std::errc::not_a_directory);
    return {};
}

FileSystem& LocalFileSystem() {
    static PosixFileSystem files;
    return files;
}

}  // namespace rollover

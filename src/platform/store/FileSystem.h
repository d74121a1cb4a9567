#pragma once
// The few file operations the preference store needs, behind an interface so tests can make any one
// of them fail. Every operation reports failure through its return value and never throws.

#include <filesystem>
#include <string>
#include <string_view>
#include <system_error>

namespace rollover {

class FileSystem {
public:
    using Path = std::filesystem::path;

    virtual ~FileSystem() = default;

    // Reads the whole file into `contents`. A missing file answers errc::no_such_file_or_directory;
    // a folder, a FIFO, a device or a file over the outside-file size limit answers an error too.
    [[nodiscard]] virtual std::error_code ReadFile(const Path& path, std::string& contents) = 0;
    // Creates or truncates `path`, writes all of `contents` and fsyncs the file before closing it.
    // On failure the file may be left partly written.
    [[nodiscard]] virtual std::error_code WriteFileSynced(const Path& path, std::string_view contents) = 0;
    // Gives `existing` a second name. Fails with errc::file_exists if `newName` exists (never replaces).
    [[nodiscard]] virtual std::error_code Link(const Path& existing, const Path& newName) = 0;
    // Atomically replaces `to` with `from` (same directory).
    [[nodiscard]] virtual std::error_code Rename(const Path& from, const Path& to) = 0;
    [[nodiscard]] virtual std::error_code Unlink(const Path& path) = 0;
    // Makes the directory's entries (creations, renames, removals) durable.
    [[nodiscard]] virtual std::error_code SyncDirectory(const Path& directory) = 0;
    [[nodiscard]] virtual bool Exists(const Path& path) = 0;
    // Creates the directory and any missing parents (new ones with mode 0700); an existing one is fine.
    [[nodiscard]] virtual std::error_code MakeDirectories(const Path& directory) = 0;
};

// The local disk through POSIX calls.
class PosixFileSystem final : public FileSystem {
public:
    [[nodiscard]] std::error_code ReadFile(const Path& path, std::string& contents) override;
    [[nodiscard]] std::error_code WriteFileSynced(const Path& path, std::string_view contents) override;
    [[nodiscard]] std::error_code Link(const Path& existing, const Path& newName) override;
    [[nodiscard]] std::error_code Rename(const Path& from, const Path& to) override;
    [[nodiscard]] std::error_code Unlink(const Path& path) override;
    [[nodiscard]] std::error_code SyncDirectory(const Path& directory) override;
    [[nodiscard]] bool Exists(const Path& path) override;
    [[nodiscard]] std::error_code MakeDirectories(const Path& directory) override;
};

// A process-wide PosixFileSystem (it holds no state).
[[nodiscard]] FileSystem& LocalFileSystem();

}  // namespace rollover

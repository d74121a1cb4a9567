#pragma once
// A file layer that passes every call to a real one, counts the calls of each kind, and makes chosen
// calls fail the way a full or failing disk does: a write that stops half way, a sync, link or rename
// that answers ENOSPC, an unlink that answers EIO; or a read that answers EACCES, as a file the
// player may not read does.

#include <array>
#include <cstdint>
#include <string_view>
#include <system_error>

#include "platform/store/FileSystem.h"

namespace rollover::testing {

enum class FileOp : uint8_t { Read, Write, FileSync, Link, Rename, Unlink, DirectorySync, Count };

class FaultyFileSystem final : public FileSystem {
public:
    explicit FaultyFileSystem(FileSystem& inner) : inner_(inner) {}

    // The nth call of `op` from now (1 = the next one) fails. A failing Write leaves the first half
    // of the data in the file; a failing FileSync leaves all of it, unsynced as far as the caller knows.
    void FailNth(FileOp op, int n) { failAt_[Index(op)] = calls_[Index(op)] + n; }
    // Every call of `op` fails until `failing` is set false again, as on a folder made unwritable.
    void FailAll(FileOp op, bool failing) { failAll_[Index(op)] = failing; }
    [[nodiscard]] int calls(FileOp op) const { return calls_[Index(op)]; }

    [[nodiscard]] std::error_code ReadFile(const Path& path, std::string& contents) override {
        if (Fails(FileOp::Read)) return std::make_error_code(std::errc::permission_denied);
        return inner_.ReadFile(path, contents);
    }
    [[nodiscard]] std::error_code WriteFileSynced(const Path& path, std::string_view contents) override {
        if (Fails(FileOp::Write)) {
            (void)inner_.WriteFileSynced(path, contents.substr(0, contents.size() / 2));
            return NoSpace();
        }
        const std::error_code error = inner_.WriteFileSynced(path, contents);
        if (!error && Fails(FileOp::FileSync)) return NoSpace();
        return error;
    }
    [[nodiscard]] std::error_code Link(const Path& existing, const Path& newName) override {
        return Fails(FileOp::Link) ? NoSpace() : inner_.Link(existing, newName);
    }
    [[nodiscard]] std::error_code Rename(const Path& from, const Path& to) override {
        return Fails(FileOp::Rename) ? NoSpace() : inner_.Rename(from, to);
    }
    [[nodiscard]] std::error_code Unlink(const Path& path) override {
        return Fails(FileOp::Unlink) ? std::make_error_code(std::errc::io_error) : inner_.Unlink(path);
    }
    [[nodiscard]] std::error_code SyncDirectory(const Path& directory) override {
        return Fails(FileOp::DirectorySync) ? NoSpace() : inner_.SyncDirectory(directory);
    }
    [[nodiscard]] bool Exists(const Path& path) override { return inner_.Exists(path); }
    [[nodiscard]] std::error_code MakeDirectories(const Path& directory) override {
        return inner_.MakeDirectories(directory);
    }

private:
    static constexpr size_t Index(FileOp op) { return static_cast<size_t>(op); }
    static std::error_code NoSpace() { return std::make_error_code(std::errc::no_space_on_device); }

    // Counts the call and answers whether it is the one chosen to fail.
    bool Fails(FileOp op) { return ++calls_[Index(op)] == failAt_[Index(op)] || failAll_[Index(op)]; }

    FileSystem& inner_;
    std::array<int, static_cast<size_t>(FileOp::Count)> calls_{};
    std::array<int, static_cast<size_t>(FileOp::Count)> failAt_{};
    std::array<bool, static_cast<size_t>(FileOp::Count)> failAll_{};
};

[[nodiscard]] inline std::string_view ToString(FileOp op) {
    switch (op) {
        case FileOp::Read:
            return "Read";
        case FileOp::Write:
            return "Write";
        case FileOp::FileSync:
            return "FileSync";
        case FileOp::Link:
            return "Link";
        case FileOp::Rename:
            return "Rename";
        case FileOp::Unlink:
            return "Unlink";
        case FileOp::DirectorySync:
            return "DirectorySync";
        case FileOp::Count:
            break;
    }
    return "?";
}

}  // namespace rollover::testing

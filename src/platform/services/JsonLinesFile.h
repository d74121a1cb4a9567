#pragma once
// An append-only JSON-lines file for fire-and-forget reports. Lines are kept in memory and written
// at the end of each frame (and when the file is destroyed), so a report never waits for the disk.
// The file and its directory are created on the first write. If anything about the file fails, one
// warning is logged and later lines are dropped: reports are never worth stopping the game for.
//
// Once the file holds rotateBytes or more after a flush it is rotated: <name>.2 becomes <name>.3,
// <name>.1 becomes <name>.2, the file becomes <name>.1 and the next lines start a new file. The
// three newest old files are kept, so the reports take at most about four times rotateBytes.
// Must not outlive the engine it was made with.

#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rollover {

class Engine;

class JsonLinesFile {
public:
    static constexpr uintmax_t kRotateBytes = 4u << 20;
    static constexpr int kKeptOldFiles = 3;

    // `what` names the reports in the warning ("Analytics"). An empty `directory` keeps nothing.
    JsonLinesFile(Engine& engine, const std::filesystem::path& directory, std::string_view fileName,
                  std::string what, uintmax_t rotateBytes = kRotateBytes);
    ~JsonLinesFile();
    JsonLinesFile(const JsonLinesFile&) = delete;
    JsonLinesFile& operator=(const JsonLinesFile&) = delete;

    // Queues one line for the next flush.
    void Append(const nlohmann::ordered_json& line);
    // Writes the queued lines now.
    void Flush();

    // Empty when no directory was given.
    [[nodiscard]] const std::filesystem::path& path() const { return path_; }
    // True once a write failed; nothing is written after that.
    [[nodiscard]] bool failed() const { return failed_; }

private:
    void Fail(std::string_view reason);
    // Moves the full file and the older ones one number up.
    void Rotate();

    Engine& engine_;
    std::filesystem::path path_;
    std::string what_;
    std::string pending_;
    std::FILE* file_ = nullptr;
    uintmax_t rotateBytes_;
    uintmax_t size_ = 0;  // of the open file
    bool failed_ = false;
    int hookId_ = 0;
    std::shared_ptr<int> alive_ = std::make_shared<int>(0);
};

}  // namespace rollover

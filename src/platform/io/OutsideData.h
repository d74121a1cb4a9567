#pragma once
// Reading data that comes from outside the program: content, the data folder's files, scripts given
// on the command line. Such a file may be anything a path can name (a folder, a FIFO that never
// delivers, a link to an endless device, a file of gigabytes), and its JSON may nest deep enough to
// exhaust the stack of whatever walks it. These two calls are the one way in: they accept only a
// regular file of bounded size and JSON of bounded depth, and otherwise answer a one-line reason.
// Files the program writes for the person running it (screenshots, dumps) go out through the third.

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

namespace rollover {

// Largest outside file read whole: far above any content or save, far below what exhausts memory.
inline constexpr std::size_t kMaxOutsideFileBytes = std::size_t{64} << 20;
// Deepest nesting of arrays and objects accepted; the shipped content nests at most 14 levels.
inline constexpr int kMaxJsonDepth = 128;

enum class ReadStatus : std::uint8_t {
    Ok,
    Missing,  // nothing at the path (the usual case for optional files)
    Failed,   // there is something, but it cannot be read as a file: `error` says why
};

// Reads the whole of `file` into `text`. Follows links, then refuses anything but a regular file
// (without blocking on a FIFO) and any file over `maxBytes`. `error` is a reason without the path.
[[nodiscard]] ReadStatus ReadOutsideFile(const std::filesystem::path& file, std::string& text,
                                         std::string& error, std::size_t maxBytes = kMaxOutsideFileBytes);

// Parses `text` as JSON nested at most `maxDepth` arrays and objects deep. False, with a reason in
// `error` and `out` untouched, when it is malformed or nests deeper.
[[nodiscard]] bool ParseOutsideJson(std::string_view text, nlohmann::json& out, std::string& error,
                                    int maxDepth = kMaxJsonDepth);

// Writes `bytes` as the whole of `file` (created or truncated), checking every write and the close,
// so a full disk is a failure rather than a short file. `error` is the system's reason
// ("No space left on device").
[[nodiscard]] bool WriteOutsideFile(const std::filesystem::path& file, std::string_view bytes,
                                    std::string& error);

}  // namespace rollover

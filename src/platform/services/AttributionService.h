#pragma once
// Install attribution: the game tracks milestones and finished reward videos as events identified by
// a token (six lowercase letters or digits, a deployment setting). Fire-and-forget. The local
// service appends {"t": game seconds, "event": token} lines to attribution.jsonl in the data
// directory and traces an "attribution" event with the token as "token" (the trace's own "event"
// field holds the event kind).

#include <filesystem>
#include <string_view>

#include "platform/services/JsonLinesFile.h"

namespace rollover {

class Engine;

// Six characters, each a lowercase ASCII letter or a digit.
[[nodiscard]] bool IsAttributionToken(std::string_view token);

class AttributionService {
public:
    virtual ~AttributionService() = default;

    // Tracks one event. A token that is not six lowercase letters or digits is refused with a
    // warning and not sent.
    virtual void TrackEvent(std::string_view token) = 0;

    // The current engine's service. Where none was set, a FileAttributionService on the preference
    // store's directory is installed (trace only when the store is in memory, as in tests).
    [[nodiscard]] static AttributionService& Current();
};

// Must not outlive `engine`. An empty dataDirectory writes no file.
class FileAttributionService : public AttributionService {
public:
    static constexpr std::string_view kFileName = "attribution.jsonl";

    FileAttributionService(Engine& engine, const std::filesystem::path& dataDirectory);
    void TrackEvent(std::string_view token) override;
    void Flush() { file_.Flush(); }
    [[nodiscard]] const std::filesystem::path& path() const { return file_.path(); }

private:
    Engine& engine_;
    JsonLinesFile file_;
};

}  // namespace rollover

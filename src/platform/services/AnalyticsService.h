#pragma once
// Analytics: level starts, completions and failures, and named events, each with a level number and
// a parameter set. Reports are fire-and-forget: sending never fails, throws or waits, and nothing
// comes back. The local service appends each report as one JSON line to analytics.jsonl in the data
// directory and traces it as an "analytics" event.

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <variant>

#include <nlohmann/json.hpp>

#include "platform/services/JsonLinesFile.h"

namespace rollover {

class Engine;

// Parameter values are strings or 32-bit integers. Keys are unique; the map keeps them sorted.
using AnalyticsValue = std::variant<std::string, int32_t>;
using AnalyticsParameters = std::map<std::string, AnalyticsValue, std::less<>>;

enum class AnalyticsKind : uint8_t { LevelStarted, LevelCompleted, LevelFailed, Event };

// "level_started", "level_completed", "level_failed", "event".
[[nodiscard]] std::string_view ToString(AnalyticsKind kind);

struct AnalyticsReport {
    AnalyticsKind kind = AnalyticsKind::Event;
    int32_t level = 0;
    std::string name;  // named events only
    AnalyticsParameters parameters;

    // {"kind": ..., "level": n, "name": ... (events only), "params": {...}}
    [[nodiscard]] nlohmann::ordered_json ToJson() const;
    bool operator==(const AnalyticsReport&) const = default;
};

class AnalyticsService {
public:
    virtual ~AnalyticsService() = default;

    virtual void Send(const AnalyticsReport& report) = 0;

    void LevelStarted(int32_t level, AnalyticsParameters parameters = {}) {
        Send({AnalyticsKind::LevelStarted, level, {}, std::move(parameters)});
    }
    void LevelCompleted(int32_t level, AnalyticsParameters parameters = {}) {
        Send({AnalyticsKind::LevelCompleted, level, {}, std::move(parameters)});
    }
    void LevelFailed(int32_t level, AnalyticsParameters parameters = {}) {
        Send({AnalyticsKind::LevelFailed, level, {}, std::move(parameters)});
    }
    void Event(std::string name, int32_t level, AnalyticsParameters parameters = {}) {
        Send({AnalyticsKind::Event, level, std::move(name), std::move(parameters)});
    }

    // The current engine's service. Where none was set, a FileAnalyticsService on the preference
    // store's directory is installed (trace only when the store is in memory, as in tests).
    [[nodiscard]] static AnalyticsService& Current();
};

// Writes {"t": the frame's game seconds, ...the report} lines to <dataDirectory>/analytics.jsonl, and traces
// every report. An empty dataDirectory writes no file. Must not outlive `engine`.
class FileAnalyticsService : public AnalyticsService {
public:
    static constexpr std::string_view kFileName = "analytics.jsonl";

    FileAnalyticsService(Engine& engine, const std::filesystem::path& dataDirectory);
    void Send(const AnalyticsReport& report) override;
    // Writes what is queued now (otherwise done at the end of every frame and on destruction).
    void Flush() { file_.Flush(); }
    [[nodiscard]] const std::filesystem::path& path() const { return file_.path(); }

private:
    Engine& engine_;
    JsonLinesFile file_;
};

}  // namespace rollover

/*
 * Turns analytics reports into JSON and records each one twice: as a timed line for a file in the
 * data directory and as an "analytics" trace event. Send builds the fields once through ToJson and
 * uses them for both records, so the two agree. Current installs this file-backed service when the
 * engine has none, using the directory that Prefs reports.
 */
#include "platform/services/AnalyticsService.h"

#include "platform/loop/Engine.h"
#include "platform/store/Prefs.h"

namespace rollover {

std::string_view ToString(AnalyticsKind kind) {
    switch (kind) {
        case AnalyticsKind::LevelStarted:
            return "level_started";
        case AnalyticsKind::LevelCompleted:
            return "level_completed";
        case AnalyticsKind::LevelFailed:
            return "level_failed";
        case AnalyticsKind::Event:
            return "event";
    }
    return "event";
}

nlohmann::ordered_json AnalyticsReport::ToJson() const {
    nlohmann::ordered_json out = nlohmann::ordered_json::object();
    out["kind"] = ToString(kind);
    out["level"] = level;
    if (kind == AnalyticsKind::Event) out["name"] = name;
    nlohmann::ordered_json params = nlohmann::ordered_json::object();
    for (const auto& [key, value] : parameters) {
        // The visit stores each value under its own JSON type, so a number stays a number rather
        // than becoming text.
        std::visit([&params, &name = key](const auto& v) { params[name] = v; }, value);
    }
    out["params"] = std::move(params);
    return out;
}

AnalyticsService& AnalyticsService::Current() {
    Engine& engine = Engine::Current();
    if (auto* service = engine.Service<AnalyticsService>()) return *service;
    engine.SetService<AnalyticsService>(std::make_shared<FileAnalyticsService>(engine, Prefs().directory()));
    return *engine.Service<AnalyticsService>();
}

FileAnalyticsService::FileAnalyticsService(Engine& engine, const std::filesystem::path& dataDirectory)
    : engine_(engine), file_(engine, dataDirectory, kFileName, "Analytics") {}

void FileAnalyticsService::Send(const AnalyticsReport& report) {
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["t"] = engine_.frameTime();  // the same clock as the trace line
    const nlohmann::ordered_json fields = report.ToJson();
    // Copied after "t" because ordered_json keeps insertion order, which puts the time first on
    // the line.
    for (auto it = fields.begin(); it != fields.end(); ++it) line[it.key()] = it.value();
    file_.Append(line);
    engine_.TraceEvent("analytics", nlohmann::json(fields));
}

}  // namespace rollover

#include "platform/services/AttributionService.h"

#include <algorithm>
#include <string>

#include "platform/loop/Engine.h"
#include "platform/store/Prefs.h"

namespace rollover {

bool IsAttributionToken(std::string_view token) {
    return token.size() == 6 && std::all_of(token.begin(), token.end(), [](char c) {
               return (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9');
           });
}

AttributionService& AttributionService::Current() {
    Engine& engine = Engine::Current();
    if (auto* service = engine.Service<AttributionService>()) return *service;
    engine.SetService<AttributionService>(
        std::make_shared<FileAttributionService>(engine, Prefs().directory()));
    return *engine.Service<AttributionService>();
}

FileAttributionService::FileAttributionService(Engine& engine, const std::filesystem::path& dataDirectory)
    : engine_(engine), file_(engine, dataDirectory, kFileName, "Attribution") {}

void FileAttributionService::TrackEvent(std::string_view token) {
    if (!IsAttributionToken(token)) {
        // The value is left out on purpose: a mistyped setting may hold something that is not
        // meant to be seen, such as an account key pasted into the wrong field.
        engine_.log().Write(LogLevel::Warning,
                            "Attribution: refused an event token that is not six lowercase "
                            "letters or digits (" +
                                std::to_string(token.size()) + " characters)");
        return;
    }
    nlohmann::ordered_json line = nlohmann::ordered_json::object();
    line["t"] = engine_.frameTime();
    line["event"] = token;
    file_.Append(line);
    engine_.TraceEvent("attribution", {{"token", std::string(token)}});
}

}  // namespace rollover

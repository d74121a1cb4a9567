/*
 * Merges the JSON layers into one object at construction, then answers reads from memory. The
 * typed getters share one path: Find looks the key up, a missing key silently gives the caller's
 * default, and a value of the wrong type gives the default by way of WarnWrongType. GetIntInRange
 * builds on the virtual GetInt and adds the clamp. The records of warnings already given are
 * mutable, so even the const getters change state.
 */
#include "platform/services/RemoteConfigService.h"

#include <algorithm>
#include <limits>

#include "platform/content/TemplateLibrary.h"
#include "platform/io/OutsideData.h"
#include "platform/loop/Engine.h"
#include "platform/store/Prefs.h"

namespace rollover {

namespace {

using Json = nlohmann::json;

// Adds an object's keys over `into`; anything else is reported as malformed and ignored.
void AddLayer(Json& into, const Json& layer, const std::string& file) {
    // Returning before any write keeps the keys already merged, so a malformed override cannot
    // cost the content's defaults.
    if (!layer.is_object()) {
        Log::Error(file + ": expected an object of key -> value; the file is ignored");
        return;
    }
    // Assignment replaces a key's whole value: a=1, b=2 with b=3 laid over it gives a=1, b=3, and
    // nested objects are not merged.
    for (const auto& [key, value] : layer.items()) into[key] = value;
}

std::string_view TypeOf(const Json& value) {
    if (value.is_boolean()) return "a bool";
    // Tested before is_number, which is also true for integers.
    if (value.is_number_integer()) return "an integer";
    if (value.is_number()) return "a number";
    if (value.is_string()) return "a string";
    if (value.is_null()) return "null";
    if (value.is_array()) return "an array";
    return "an object";
}

}  // namespace

RemoteConfigService& RemoteConfigService::Current() {
    Engine& engine = Engine::Current();
    if (auto* service = engine.Service<RemoteConfigService>()) return *service;
    // The constructor reads the files, so the disk is touched only by a call that finds no service
    // set.
    engine.SetService<RemoteConfigService>(
        std::make_shared<LocalRemoteConfigService>(TemplateLibrary::Current(), Prefs().directory()));
    return *engine.Service<RemoteConfigService>();
}

int32_t RemoteConfigService::GetIntInRange(std::string_view key, int32_t defaultValue, int32_t min,
                                           int32_t max) const {
    const int32_t value = GetInt(key, defaultValue);
    // The caller's default is clamped too, and min must not exceed max. A stored 500 with the
    // range 1 to 60 gives 60.
    const int32_t bounded = std::clamp(value, min, max);
    // The key is recorded only when its value is out of range, and emplace reports true only the
    // first time.
    if (bounded != value && warnedOutOfRange_.emplace(key).second) {
        Log::Warning("Remote config: '" + std::string(key) + "' is " + std::to_string(value) + ", outside " +
                     std::to_string(min) + " to " + std::to_string(max) + "; using " +
                     std::to_string(bounded));
    }
    return bounded;
}

LocalRemoteConfigService::LocalRemoteConfigService(const TemplateLibrary& content,
                                                   const std::filesystem::path& dataDirectory) {
    Json defaults;
    ContentError error;
    if (content.ReadJson(kResourcePath, defaults, error)) {
        AddLayer(values_, defaults, content.FileOf(kResourcePath));
    } else if (content.Exists(kResourcePath)) {
        // The content file is there but could not be read, which is an error rather than the
        // warning for a missing one.
        Log::Error(error.ToString() + "; the file is ignored");
    } else {
        Log::Warning(error.ToString() + "; every remote config key reads as its default");
    }

    if (dataDirectory.empty()) return;
    const std::filesystem::path overridePath = dataDirectory / std::string(kOverrideFileName);
    std::string text, why;
    const ReadStatus read = ReadOutsideFile(overridePath, text, why);
    if (read == ReadStatus::Missing) return;  // no override: the usual case
    Json layer;
    if (read == ReadStatus::Failed || !ParseOutsideJson(text, layer, why)) {
        Log::Error(overridePath.string() + ": " + why + "; the file is ignored");
        return;
    }
    AddLayer(values_, layer, overridePath.string());
}

LocalRemoteConfigService::LocalRemoteConfigService(const Json& values) {
    AddLayer(values_, values, "<remote config values>");
}

const Json* LocalRemoteConfigService::Find(std::string_view key) const {
    // The returned pointer refers into values_, so it holds only while values_ is alive and
    // unchanged.
    auto it = values_.find(key);
    return it == values_.end() ? nullptr : &*it;
}

void LocalRemoteConfigService::WarnWrongType(std::string_view key, const Json& value,
                                             std::string_view wanted) const {
    // The wanted type is part of the entry, so a string read through both GetBool and GetInt warns
    // once for each.
    if (!warned_.emplace(std::string(key), std::string(wanted)).second) return;
    Log::Warning("Remote config: '" + std::string(key) + "' is " + std::string(TypeOf(value)) + ", not " +
                 std::string(wanted) + "; using the default");
}

bool LocalRemoteConfigService::GetBool(std::string_view key, bool defaultValue) const {
    const Json* value = Find(key);
    if (!value) return defaultValue;
    if (value->is_boolean()) return value->get<bool>();
    WarnWrongType(key, *value, "a bool");
    return defaultValue;
}

int32_t LocalRemoteConfigService::GetInt(std::string_view key, int32_t defaultValue) const {
    const Json* value = Find(key);
    if (!value) return defaultValue;
    // Parsed non-negative integers are stored as unsigned and must be compared as such:
    // 18446744073709551615 taken as int64_t would become -1 and pass the range test. A value such
    // as 3000000000 falls through to the warning and the default.
    if (value->is_number_unsigned()) {
        const auto v = value->get<uint64_t>();
        if (v <= static_cast<uint64_t>(std::numeric_limits<int32_t>::max())) return static_cast<int32_t>(v);
    } else if (value->is_number_integer()) {
        const auto v = value->get<int64_t>();
        if (v >= std::numeric_limits<int32_t>::min() && v <= std::numeric_limits<int32_t>::max()) {
            return static_cast<int32_t>(v);
        }
    }
    WarnWrongType(key, *value, "a 32-bit integer");
    return defaultValue;
}

float LocalRemoteConfigService::GetFloat(std::string_view key, float defaultValue) const {
    const Json* value = Find(key);
    if (!value) return defaultValue;
    // Integers count as numbers here, so a stored 2 reads as 2.0f.
    if (value->is_number()) return value->get<float>();
    WarnWrongType(key, *value, "a number");
    return defaultValue;
}

std::string LocalRemoteConfigService::GetString(std::string_view key, std::string_view defaultValue) const {
    const Json* value = Find(key);
    if (!value) return std::string(defaultValue);
    if (value->is_string()) return value->get<std::string>();
    WarnWrongType(key, *value, "a string");
    return std::string(defaultValue);
}

}  // namespace rollover

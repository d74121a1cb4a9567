#pragma once
// Remote configuration: a few behaviour switches read by key, each with the caller's default for a
// key that is absent. The local service layers two flat JSON objects of key -> value: the content's
// defaults (content/config/remote_config.json) and, over them key by key, the data directory's
// remote_config.json (absent on a normal install). A value of the wrong type for the getter answers
// the default and logs a warning naming the key (once per key and type).

#include <cstdint>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include <nlohmann/json.hpp>

namespace rollover {

class TemplateLibrary;

class RemoteConfigService {
public:
    virtual ~RemoteConfigService() = default;

    [[nodiscard]] virtual bool GetBool(std::string_view key, bool defaultValue) const = 0;
    // A JSON integer within the 32-bit range.
    [[nodiscard]] virtual int32_t GetInt(std::string_view key, int32_t defaultValue) const = 0;
    // Any JSON number.
    [[nodiscard]] virtual float GetFloat(std::string_view key, float defaultValue) const = 0;
    [[nodiscard]] virtual std::string GetString(std::string_view key,
                                                std::string_view defaultValue) const = 0;
    // GetInt brought into [min, max]: a value outside is clamped to the nearer end, with one
    // warning per key naming the value and the range.
    [[nodiscard]] int32_t GetIntInRange(std::string_view key, int32_t defaultValue, int32_t min,
                                        int32_t max) const;

    // The current engine's service. Where none was set, a LocalRemoteConfigService over the current
    // template library and the preference store's directory is installed.
    [[nodiscard]] static RemoteConfigService& Current();

private:
    mutable std::set<std::string, std::less<>> warnedOutOfRange_;
};

class LocalRemoteConfigService : public RemoteConfigService {
public:
    static constexpr std::string_view kResourcePath = "config/remote_config";
    static constexpr std::string_view kOverrideFileName = "remote_config.json";

    // Reads both layers now. A malformed layer (bad JSON, or not an object) is an error in the log
    // naming its file, and is ignored; a missing content layer is a warning; a missing override is
    // normal. An empty dataDirectory has no override layer.
    LocalRemoteConfigService(const TemplateLibrary& content, const std::filesystem::path& dataDirectory);
    // A service over values already in hand (tools and tests).
    explicit LocalRemoteConfigService(const nlohmann::json& values);

    [[nodiscard]] bool GetBool(std::string_view key, bool defaultValue) const override;
    [[nodiscard]] int32_t GetInt(std::string_view key, int32_t defaultValue) const override;
    [[nodiscard]] float GetFloat(std::string_view key, float defaultValue) const override;
    [[nodiscard]] std::string GetString(std::string_view key, std::string_view defaultValue) const override;

    // The merged values.
    [[nodiscard]] const nlohmann::json& values() const { return values_; }

private:
    // The value of `key`, or nullptr when absent.
    [[nodiscard]] const nlohmann::json* Find(std::string_view key) const;
    void WarnWrongType(std::string_view key, const nlohmann::json& value, std::string_view wanted) const;

    nlohmann::json values_ = nlohmann::json::object();
    mutable std::set<std::pair<std::string, std::string>> warned_;
};

}  // namespace rollover

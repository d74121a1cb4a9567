/*
 * Reads the deployment settings from JSON and keeps whatever is valid. Current loads them once per
 * engine through Load, which fetches the JSON from the template library and hands it to Parse.
 * Parse walks the sections with a Reader, which adds each problem to a shared error list and
 * leaves the affected setting at its default or out of its list or map. The lookups then answer
 * from the parsed maps.
 */
#include "platform/services/Deployment.h"

#include <algorithm>

#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/services/AttributionService.h"

namespace rollover {

namespace {

using Json = nlohmann::json;

// Uppercase hex digits are refused, as is any other length.
bool IsAdUnit(const std::string& unit) {
    return unit.size() == 32 && std::all_of(unit.begin(), unit.end(), [](char c) {
               return (c >= '0' && c <= '9') || (c >= 'a' && c <= 'f');
           });
}

// Reports problems with their JSON path; values are never quoted, since they may be identifiers.
struct Reader {
    // Both members refer to the arguments of Parse, so a Reader must not be kept beyond that call.
    const std::string& file;
    std::vector<ContentError>& errors;

    void Error(const std::string& path, std::string message) const {
        errors.push_back({file, path, std::move(message)});
    }

    // Reports keys of `object` that are not in `known`.
    void RejectUnknown(const Json& object, const std::string& path,
                       std::initializer_list<std::string_view> known) const {
        for (const auto& [key, value] : object.items()) {
            if (std::find(known.begin(), known.end(), key) == known.end())
                Error(JoinPath(path, key), "unknown key");
        }
    }

    // The member `key` of `object` when it is an object; nullptr (and an error when required).
    const Json* Object(const Json& object, const std::string& path, const char* key, bool required) const {
        // A missing optional section gives nullptr silently, but one of the wrong type is an error
        // even when optional. The pointer refers into `object` and is valid as long as that JSON
        // is.
        auto it = object.find(key);
        if (it == object.end()) {
            if (required) Error(JoinPath(path, key), "missing");
            return nullptr;
        }
        if (!it->is_object()) {
            Error(JoinPath(path, key), "expected an object");
            return nullptr;
        }
        return &*it;
    }

    // Appends the valid units in file order. The key itself is required, so a deployment without
    // such ads has to say so with an empty array.
    void AdUnitList(const Json& units, const std::string& path, const char* key,
                    std::vector<std::string>& out) const {
        const std::string at = JoinPath(path, key);
        auto it = units.find(key);
        if (it == units.end()) {
            Error(at, "missing (an array of ad units, which may be empty)");
            return;
        }
        if (!it->is_array()) {
            Error(at, "expected an array of ad units");
            return;
        }
        for (size_t i = 0; i < it->size(); ++i) {
            const Json& unit = (*it)[i];
            // The type is tested first because get_ref throws when the value is not a string.
            if (!unit.is_string() || !IsAdUnit(unit.get_ref<const std::string&>())) {
                // The index is the position in the file, not in `out`: for [bad, good] the error
                // names 0, and the good unit becomes the first entry of `out`.
                Error(JoinPath(at, i), "expected an ad unit of 32 lowercase hexadecimal digits");
                continue;
            }
            out.push_back(unit.get<std::string>());
        }
    }

    // Copies the string members of `object`, also checking the token format when `tokens` is set.
    // A refused entry stays out of the map, so a later lookup finds it as absent.
    void StringMap(const Json& object, const std::string& path, bool tokens,
                   std::map<std::string, std::string, std::less<>>& out) const {
        for (const auto& [key, value] : object.items()) {
            if (!value.is_string()) {
                Error(JoinPath(path, key), "expected a string");
            } else if (tokens && !IsAttributionToken(value.get_ref<const std::string&>())) {
                Error(JoinPath(path, key), "expected a token of six lowercase letters or digits");
            } else {
                out[key] = value.get<std::string>();
            }
        }
    }

    // Leaves `out` untouched when the key is missing or its value is refused, so the caller's
    // default stands. Zero and whole numbers are accepted.
    void Number(const Json& object, const std::string& path, const char* key, double& out) const {
        auto it = object.find(key);
        if (it == object.end()) return;
        // The order matters: get<double> throws on a value that is not a number, such as a string.
        if (!it->is_number() || it->get<double>() < 0) {
            Error(JoinPath(path, key), "expected a number of at least 0");
            return;
        }
        out = it->get<double>();
    }
};

}  // namespace

std::string_view Deployment::AttributionToken(std::string_view eventName) const {
    // The map's std::less<> comparator lets find take a string_view without building a
    // std::string.
    auto it = attributionTokens.find(eventName);
    // The view points into the map's string, so it must not be used after the Deployment is
    // changed or destroyed.
    return it == attributionTokens.end() ? std::string_view{} : std::string_view(it->second);
}

std::string_view Deployment::Account(std::string_view service) const {
    auto it = accounts.find(service);
    return it == accounts.end() ? std::string_view{} : std::string_view(it->second);
}

// Starts from the defaults and overwrites what the JSON supplies validly. A root that is not an
// object returns those defaults with one error, whose path is empty.
Deployment Deployment::Parse(const Json& root, const std::string& file, std::vector<ContentError>& errors) {
    Deployment out;
    const Reader read{file, errors};
    if (!root.is_object()) {
        read.Error("", "expected an object");
        return out;
    }
    // Unknown keys are errors but do not stop the parsing, so a misspelt "adUnit" is reported both
    // as unknown and as a missing "adUnits".
    read.RejectUnknown(root, "", {"adUnits", "attributionTokens", "accounts", "localAds"});

    if (const Json* units = read.Object(root, "", "adUnits", true)) {
        read.RejectUnknown(*units, "/adUnits", {"rewardedVideo", "banner", "interstitial"});
        read.AdUnitList(*units, "/adUnits", "rewardedVideo", out.adUnits.rewardedVideo);
        read.AdUnitList(*units, "/adUnits", "banner", out.adUnits.banner);
        read.AdUnitList(*units, "/adUnits", "interstitial", out.adUnits.interstitial);
    }
    // Ad units and tokens are required sections; the accounts and local ad settings below may be
    // left out.
    if (const Json* tokens = read.Object(root, "", "attributionTokens", true)) {
        read.StringMap(*tokens, "/attributionTokens", true, out.attributionTokens);
    }
    if (const Json* accounts = read.Object(root, "", "accounts", false)) {
        read.StringMap(*accounts, "/accounts", false, out.accounts);
    }
    if (const Json* ads = read.Object(root, "", "localAds", false)) {
        read.RejectUnknown(*ads, "/localAds",
                           {"initialiseDelay", "videoSeconds", "rewardedAvailable", "bannerHeight"});
        read.Number(*ads, "/localAds", "initialiseDelay", out.localAds.initialiseDelay);
        read.Number(*ads, "/localAds", "videoSeconds", out.localAds.videoSeconds);
        // Number writes a double while the setting is a float. Starting from the current value
        // keeps the default 150 when the key is absent or refused.
        double height = out.localAds.bannerHeight;
        read.Number(*ads, "/localAds", "bannerHeight", height);
        out.localAds.bannerHeight = static_cast<float>(height);
        if (auto it = ads->find("rewardedAvailable"); it != ads->end()) {
            if (it->is_boolean()) {
                out.localAds.rewardedAvailable = it->get<bool>();
            } else {
                read.Error("/localAds/rewardedAvailable", "expected true or false");
            }
        }
    }
    return out;
}

// When the content cannot be read, the result is the default settings: no ad units, tokens or
// accounts.
Deployment Deployment::Load(const TemplateLibrary& content, std::vector<ContentError>& errors) {
    Json root;
    ContentError error;
    if (!content.ReadJson(kResourcePath, root, error)) {
        errors.push_back(error);
        return {};
    }
    return Parse(root, content.FileOf(kResourcePath), errors);
}

const Deployment& Deployment::Current() {
    // Kept as engine state, so each engine has its own settings and the returned reference stays
    // usable between calls.
    struct Loaded {
        bool done = false;
        Deployment settings;
    };
    Engine& engine = Engine::Current();
    Loaded& loaded = engine.State<Loaded>();
    if (!loaded.done) {
        // Marks the attempt, not its success: a failed load leaves the defaults in place, and
        // later calls neither read the file again nor repeat its errors in the log.
        loaded.done = true;
        std::vector<ContentError> errors;
        loaded.settings = Load(TemplateLibrary::Current(), errors);
        for (const ContentError& e : errors) engine.log().Write(LogLevel::Error, e.ToString());
    }
    return loaded.settings;
}

}  // namespace rollover

#pragma once
// Deployment settings: the ad units, the attribution event tokens and the account identifiers of
// the outside services, plus the behaviour of the local ad service. They are content
// (content/config/deployment.json, format in content/README.md) so that no identifier is ever
// written in code. Values are never logged: errors name the file and the JSON path only.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"

namespace rollover {

class TemplateLibrary;

// Ad units in the order the ad service is initialised with them. Each is 32 lowercase hex digits.
struct AdUnits {
    std::vector<std::string> rewardedVideo;
    std::vector<std::string> banner;
    std::vector<std::string> interstitial;
};

// How the local ad service behaves (the desktop and headless builds show no real advertising).
struct LocalAdSettings {
    double initialiseDelay = 1.0;   // game seconds from Initialize to the "initialised" notification
    double videoSeconds = 5.0;      // length of a rewarded video's countdown, game seconds
    bool rewardedAvailable = true;  // whether a rewarded video is available once initialised
    float bannerHeight = 150;       // height reported for a loaded banner, reference-canvas pixels
};

struct Deployment {
    static constexpr std::string_view kResourcePath = "config/deployment";

    AdUnits adUnits;
    // Attribution event tokens by the game's event name ("second_chance" -> six letters/digits).
    std::map<std::string, std::string, std::less<>> attributionTokens;
    // Account identifiers by service name; none is needed by the local implementations.
    std::map<std::string, std::string, std::less<>> accounts;
    LocalAdSettings localAds;

    // The token of an attribution event, or empty when the file names no such event.
    [[nodiscard]] std::string_view AttributionToken(std::string_view eventName) const;
    // An account identifier, or empty.
    [[nodiscard]] std::string_view Account(std::string_view service) const;

    // Reads settings from parsed JSON. Every problem is added to `errors` (naming `file` and the JSON
    // path); the entries that are valid are kept, so one bad token does not lose the others.
    [[nodiscard]] static Deployment Parse(const nlohmann::json& root, const std::string& file,
                                          std::vector<ContentError>& errors);
    // Reads kResourcePath from the content; a missing or malformed file is one error.
    [[nodiscard]] static Deployment Load(const TemplateLibrary& content, std::vector<ContentError>& errors);
    // The current engine's settings, loaded from its template library on first use, with every
    // problem logged as an error.
    [[nodiscard]] static const Deployment& Current();
};

}  // namespace rollover

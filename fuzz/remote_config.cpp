// The data folder's remote_config.json as a layer of values, then every key it holds
// read as each type and the bounded keys the game reads through their ranges.

#include "FuzzSupport.h"
#include "platform/services/RemoteConfigService.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json j;
    if (!rollover::fuzz::ParseJson(data, size, j)) return 0;
    const rollover::LocalRemoteConfigService config(j);
    if (!j.is_object()) return 0;
    for (const auto& [key, value] : j.items()) {
        (void)config.GetBool(key, false);
        (void)config.GetInt(key, 0);
        (void)config.GetFloat(key, 0.0f);
        (void)config.GetString(key, "");
        (void)config.GetIntInRange(key, 5, 1, 50);
    }
    return 0;
}

// The data folder's ad_script.json.

#include <vector>

#include "FuzzSupport.h"
#include "platform/services/AdService.h"

// Input that is not acceptable JSON ends early; the rest goes to ParseAdScript, whose answers and
// error are discarded.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json j;
    if (!rollover::fuzz::ParseJson(data, size, j)) return 0;
    std::vector<rollover::ScriptedAnswer> answers;
    std::string error;
    (void)rollover::ParseAdScript(j, answers, error);
    return 0;
}

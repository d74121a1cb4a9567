// An --input script.

#include <vector>

#include "FuzzSupport.h"
#include "app/InputScript.h"

// Hands over the raw text without parsing it as JSON first, under a made-up file name, and ignores
// the outcome.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<rollover::app::ScriptedEvent> events;
    std::string error;
    (void)rollover::app::ParseInputScript(std::string(rollover::fuzz::Text(data, size)), "fuzz.jsonl", events,
                                          error);
    return 0;
}

// A sound descriptor of content/Sounds, synthesised.

#include "FuzzSupport.h"
#include "platform/audio/AudioClip.h"

// Hands input that parses as JSON to ParseAudioClip and drops the result, so only crashes count.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json j;
    if (!rollover::fuzz::ParseJson(data, size, j)) return 0;
    (void)rollover::ParseAudioClip(j, "fuzz.json");
    return 0;
}

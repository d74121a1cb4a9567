// A material descriptor of content/Materials, with its generated or looked-up textures.

#include "platform/render/Material.h"
#include "FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    rollover::fuzz::SharedEngine();  // the texture library lives on it
    nlohmann::json j;
    if (!rollover::fuzz::ParseJson(data, size, j)) return 0;
    (void)rollover::ParseMaterial(j, "fuzz.json");
    return 0;
}

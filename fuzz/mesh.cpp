// A mesh descriptor of content/Meshes.

#include "FuzzSupport.h"
#include "platform/render/MeshDescriptor.h"

// Only input that parses as JSON reaches ParseMesh; no shared engine is created first.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    nlohmann::json j;
    if (!rollover::fuzz::ParseJson(data, size, j)) return 0;
    (void)rollover::ParseMesh(j, "fuzz.json");
    return 0;
}

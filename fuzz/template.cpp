// A template (prefab or level) as the game loads it: parsed, its nested prefabs expanded from the
// shipped content, built into live objects (every component reads its fields then), run for a
// frame and destroyed.

#include "FuzzSupport.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rollover;
    fuzz::SharedEngine();
    nlohmann::json j;
    if (!fuzz::ParseJson(data, size, j)) return 0;
    Template t;
    ContentError error;
    if (!ParseTemplate(j, "fuzz.json", TemplateLibrary::Current(), t, error)) return 0;
    fuzz::PlayAFrameAndDestroy({Instantiate(t)});
    return 0;
}

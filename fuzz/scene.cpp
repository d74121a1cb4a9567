// A scene file as the build list reads it: parsed with its settings checked, its roots built into
// the current scene, run for a frame and destroyed.

#include "FuzzSupport.h"
#include "platform/content/Instantiate.h"
#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    using namespace rollover;
    fuzz::SharedEngine();
    nlohmann::json j;
    if (!fuzz::ParseJson(data, size, j)) return 0;
    SceneFile scene;
    ContentError error;
    if (!ParseSceneFile(j, "fuzz.json", TemplateLibrary::Current(), scene, error)) return 0;
    std::vector<const TemplateNode*> roots;
    for (const TemplateNode& node : scene.roots) roots.push_back(&node);
    fuzz::PlayAFrameAndDestroy(BuildRoots(roots, nullptr, "fuzz.json"));
    return 0;
}

/*
 * Keeps one engine alive across inputs and gives targets a way to parse JSON and to run built
 * objects. The engine is set up inside a static initialiser, so its settings and type
 * registrations happen once, on the first call.
 */
#include "FuzzSupport.h"

#include <cstdlib>

#include "app/demo/DemoComponents.h"
#include "core/GameTypes.h"
#include "platform/audio/AudioSystem.h"
#include "platform/content/Registry.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/io/OutsideData.h"

namespace rollover::fuzz {

Engine& SharedEngine() {
    static Engine* engine = [] {
        auto* made = new Engine();  // never destroyed: the fuzzer ends the process
        made->log().SetEchoToStderr(false, false);
        AudioSystem::Get(*made).SetDeviceAllowed(false);
        demo::RegisterDemoTypes(Registry());
        RegisterGameTypes(Registry());
        const char* content = std::getenv("ROLLOVER_CONTENT_DIR");
        // The environment variable, when set, replaces the folder fixed at build time.
        TemplateLibrary::Current().SetRoot(content != nullptr ? content : ROLLOVER_FUZZ_CONTENT_DIR);
        return made;
    }();
    return *engine;
}

bool ParseJson(const uint8_t* data, size_t size, nlohmann::json& out) {
    std::string error;
    // The reason for a refusal is dropped; callers get only the result.
    return ParseOutsideJson(Text(data, size), out, error);
}

void PlayAFrameAndDestroy(const std::vector<Object*>& built) {
    Engine& engine = SharedEngine();
    engine.Tick(1.0 / 60.0);
    for (Object* object : built) {
        if (object != nullptr) Object::Destroy(object);
    }
    engine.Tick(1.0 / 60.0);
}

}  // namespace rollover::fuzz

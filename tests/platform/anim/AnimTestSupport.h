#pragma once
// Shared set-up of the animation tests: clips and templates defined in memory, and a component
// whose bound operations record when animation events call them.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/anim/AnimTypes.h"
#include "platform/anim/Animator.h"
#include "platform/content/Instantiate.h"
#include "platform/content/Registry.h"
#include "platform/content/TemplateLibrary.h"
#include "support/EngineFixture.h"

namespace rollover::testing {

// Every probe's calls, in order, as "text@frame", so tests see both the order and the frame.
struct AnimEventLog {
    std::vector<std::string> notes;
};

struct AnimEventProbe : Component {
    void Note(std::string text) {
        Engine& engine = object().engine();
        engine.State<AnimEventLog>().notes.push_back(text + "@" + std::to_string(engine.currentFrame()));
    }
};

inline void RegisterAnimTestTypes() {
    ComponentRegistry& r = Registry();
    RegisterAnimTypes(r);
    r.Add<AnimEventProbe>("AnimEventProbe").Operation("Note", &AnimEventProbe::Note);
}

class AnimFixture : public EngineFixture {
protected:
    AnimFixture() {
        RegisterAnimTestTypes();
        library.SetRoot("/nonexistent-content-root");
    }

    void DefineClip(const std::string& path, const char* text) { library.Define(path, json::parse(text)); }

    // Instantiates a template given as JSON text (defined under a fresh path).
    Object* Spawn(const char* text) {
        const std::string path = "Prefabs/AnimTest/" + std::to_string(spawned_++);
        library.Define(path, json::parse(text));
        ContentError error;
        auto t = library.Load(path, error);
        EXPECT_NE(t, nullptr) << error.ToString();
        return t ? Instantiate(*t) : nullptr;
    }

    [[nodiscard]] const std::vector<std::string>& notes() { return engine.State<AnimEventLog>().notes; }

    TemplateLibrary& library = TemplateLibrary::Current();

private:
    int spawned_ = 0;
};

}  // namespace rollover::testing

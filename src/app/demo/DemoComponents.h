#pragma once
// Components of the engine demo scene: small pieces that show the engine's parts working (tweens,
// sequences, the preference store) without any game code.

#include <string>

#include "platform/content/Registry.h"
#include "platform/loop/Engine.h"

namespace rollover::demo {

// Turns its object about an axis forever, with a looping relative rotation tween.
class DemoSpinner : public Component {
public:
    Vector3 axis{0, 1, 0};
    float degreesPerSecond = 90;
    void Start() override;
};

// Shows and hides a target object every `interval` seconds, with a timed sequence.
class DemoBlinker : public Component {
public:
    Ref<Object> target;
    float interval = 0.5f;
    int blinks = 0;
    void Start() override;

private:
    Sequence Blink();
};

// Counts the runs of the demo in the preference store ("DemoRuns" by default) and logs the count.
class DemoRunCounter : public Component {
public:
    std::string key = "DemoRuns";
    int runs = 0;
    void Awake() override;
};

void RegisterDemoTypes(ComponentRegistry& registry);

}  // namespace rollover::demo

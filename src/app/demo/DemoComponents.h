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

// Counts the runs of the demo in the preference store ("DemoRuns" by default), logs the count and
// shows it on a label when one is set.
class DemoRunCounter : public Component {
public:
    std::string key = "DemoRuns";
    Ref<Object> label;
    int runs = 0;
    void Awake() override;
};

// Squashes and releases the first blend shape of the skinned mesh on its object, `speed` times a
// second; the demo's slider sets the speed.
class DemoSquasher : public Component {
public:
    float speed = 0.5f;
    void SetSpeed(float value) { speed = value; }
    void Update() override;

private:
    double phase_ = 0;
};

// Starts a camera shake (the demo's button calls it).
class DemoShaker : public Component {
public:
    float magnitude = 2;
    float roughness = 8;
    void Shake();
};

// Gives a renderer's own material one of a list of colours (the demo's drop-down picks).
class DemoTint : public Component {
public:
    Ref<Object> target;
    std::vector<Color> colors;
    void SetIndex(int index);
};

void RegisterDemoTypes(ComponentRegistry& registry);

}  // namespace rollover::demo

/*
 * Drives small independent scene behaviours that share no state with one another. Two are set
 * going once in Start, by a looping tween and an endless sequence, one counts in Awake, and one
 * works per frame in Update. The rest act only when called. RegisterDemoTypes ties each class to a
 * name, along with its fields and callable operations.
 */
#include "app/demo/DemoComponents.h"

#include <cmath>

#include "platform/render/MeshRenderer.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/services/CameraShake.h"
#include "platform/store/Prefs.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Text.h"

namespace rollover::demo {

void DemoSpinner::Start() {
    // One turn per loop; the tween's duration sets the speed.
    if (degreesPerSecond == 0) return;
    // Direction is carried by the sign of the angle, so the duration uses the absolute speed: 90
    // or -90 gives 4 seconds a turn. The early return keeps zero out of this division.
    const double seconds = 360.0 / std::abs(degreesPerSecond);
    Engine::Current()
        .tweens()
        .RotateAround(object(), axis, degreesPerSecond > 0 ? 360.0f : -360.0f, seconds)
        .SetLoop();
}

void DemoBlinker::Start() {
    StartSequence(Blink());
}

Sequence DemoBlinker::Blink() {
    while (true) {
        // Waiting first leaves the target in its initial state for one interval.
        co_await Wait(interval);
        // Looked up again after every wait, so an unset target skips the toggle and the count
        // while the loop goes on.
        if (Object* o = target.get()) {
            o->SetActive(!o->activeSelf());
            ++blinks;
        }
    }
}

void DemoRunCounter::Awake() {
    PreferenceStore& store = Prefs();
    runs = store.GetInt(key) + 1;
    store.SetInt(key, runs);
    if (!store.Save()) Log::Warning("The demo's run counter could not be saved");
    Log::Info("Engine demo run " + std::to_string(runs));
    if (Object* o = label.get()) {
        if (auto* text = o->GetComponent<Text>()) text->text = "Run " + std::to_string(runs);
    }
}

void DemoSquasher::Update() {
    auto* skinned = GetComponent<SkinnedMeshRenderer>();
    if (!skinned || skinned->blendShapeCount() == 0) return;
    // Accumulating the phase lets a speed change alter only later frames, without a jump in the
    // shape.
    phase_ += static_cast<double>(Time::deltaTime()) * speed;
    // Maps phase 0 to 0, 0.5 to 1 and 1 back to 0, so the weight stays within 0 to 100.
    const float wave = 0.5f - 0.5f * static_cast<float>(std::cos(phase_ * 2.0 * math::kPi));
    skinned->SetBlendShapeWeight(0, 100.0f * wave);
}

void DemoShaker::Shake() {
    CameraShakeService::Current().ShakeOnce(magnitude, roughness, 0.1f, 0.6f);
}

void DemoTint::SetIndex(int index) {
    Object* o = target.get();
    // An empty list rejects every index, and a rejected index leaves the colour as it was.
    if (!o || index < 0 || index >= static_cast<int>(colors.size())) return;
    if (auto* renderer = o->GetComponent<Renderer>())
        renderer->material()->SetColor(colors[static_cast<size_t>(index)]);
}

void RegisterDemoTypes(ComponentRegistry& registry) {
    registry.Add<DemoSpinner>("DemoSpinner")
        .Field("axis", &DemoSpinner::axis)
        .Field("degreesPerSecond", &DemoSpinner::degreesPerSecond);
    registry.Add<DemoBlinker>("DemoBlinker")
        .Field("target", &DemoBlinker::target)
        .Field("interval", &DemoBlinker::interval);
    registry.Add<DemoRunCounter>("DemoRunCounter")
        .Field("key", &DemoRunCounter::key)
        .Field("label", &DemoRunCounter::label);
    registry.Add<DemoSquasher>("DemoSquasher")
        .Field("speed", &DemoSquasher::speed)
        .Operation("SetSpeed", &DemoSquasher::SetSpeed);
    registry.Add<DemoShaker>("DemoShaker")
        .Field("magnitude", &DemoShaker::magnitude)
        .Field("roughness", &DemoShaker::roughness)
        .Operation("Shake", &DemoShaker::Shake);
    registry.Add<DemoTint>("DemoTint")
        .Field("target", &DemoTint::target)
        .Field("colors", &DemoTint::colors)
        .Operation("SetIndex", &DemoTint::SetIndex);
}

}  // namespace rollover::demo

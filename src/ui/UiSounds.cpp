/*
 * Keeps the scene's current set of interface sounds in per-engine state. Awake resolves one audio
 * source for each sound name, OnEnable makes the object current and hooks button taps to it, and
 * the static Play looks the current object up again on every call.
 */
#include "ui/UiSounds.h"

#include <string>

#include "platform/loop/Engine.h"
#include "platform/scene/Transform.h"
#include "platform/ui/Button.h"

namespace rollover {

namespace {
struct CurrentSounds {
    Ref<UiSounds> sounds;
};
}  // namespace

UiSounds* UiSounds::Instance() {
    return Engine::Current().State<CurrentSounds>().sounds.get();
}

void UiSounds::Play(UiSound sound) {
    const UiSounds* sounds = Instance();
    AudioSource* source = sounds ? sounds->Source(sound) : nullptr;
    if (source && source->isActiveAndEnabled()) source->Play();
}

// The enum value is the index, so kUiSoundNames must keep the order of UiSound.
AudioSource* UiSounds::Source(UiSound sound) const {
    return sources_[static_cast<size_t>(sound)].get();
}

void UiSounds::Awake() {
    for (size_t i = 0; i < kUiSoundNames.size(); ++i) {
        const Transform* child = transform().Find(std::string(kUiSoundNames[i]));
        AudioSource* source = child ? child->object().GetComponent<AudioSource>() : nullptr;
        if (!source)
            Log::Warning("UiSounds: no audio source on a child named " + std::string(kUiSoundNames[i]));
        sources_[i] = source;
    }
}

void UiSounds::OnEnable() {
    Engine::Current().State<CurrentSounds>().sounds = this;
    Button::SetTapFeedback([](const Button&) { Play(UiSound::Tap); });
}

void UiSounds::OnDisable() {
    auto& current = Engine::Current().State<CurrentSounds>();
    // When another UiSounds was enabled later, it owns both the state and the tap hook, so
    // disabling this one leaves them alone.
    if (current.sounds.get() != this) return;
    current.sounds = nullptr;
    Button::SetTapFeedback(nullptr);
}

void RegisterUiSounds(ComponentRegistry& registry) {
    registry.Add<UiSounds>("UiSounds");
}

}  // namespace rollover

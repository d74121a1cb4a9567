#pragma once
// The game's short interface sounds: a button tap, a coin reaching the counter, a key picked up and a
// chest opening. Each plays on its own audio source, on a child of the UiSounds object named after
// it ("Tap", "Coin", ...), so they overlap one another and the smashes; the listener volume (the sound
// setting) applies to them like to every sound. While enabled, the object's sounds are the scene's:
// Play finds them, and every button tap plays "Tap".

#include <array>
#include <string_view>

#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

enum class UiSound : uint8_t { Tap, Coin, Key, Chest };
inline constexpr std::array<std::string_view, 4> kUiSoundNames = {"Tap", "Coin", "Key", "Chest"};

class UiSounds : public Component {
public:
    // Plays a sound of the scene's UiSounds; nothing without one (tests, other scenes).
    static void Play(UiSound sound);
    // The scene's UiSounds, or nullptr.
    [[nodiscard]] static UiSounds* Instance();

    // The source of a sound, or nullptr when its child or the child's source is missing.
    [[nodiscard]] AudioSource* Source(UiSound sound) const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

private:
    std::array<Ref<AudioSource>, kUiSoundNames.size()> sources_;
};

void RegisterUiSounds(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// The game scene's background music: one loop per environment, started when a level takes its
// environment and kept playing across levels of the same one. A loop is synthesised on a worker
// thread (in a browser, a slice each frame), so a level load never waits for it; it starts as soon
// as it is ready, and only the loop playing is held in memory. It plays quieter while other sounds play
// (smashes, the failure, the panels), and the listener volume (the sound setting) applies to it like to
// everything else.

#include <memory>
#include <string>
#include <vector>

#include "levels/Environment.h"
#include "platform/audio/AudioClip.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"

namespace rollover {

class MusicPlayer : public Component {
public:
    // Resource paths of the loops, in Environment order from City; read when first needed.
    std::vector<std::string> tracks;
    // The music's volume, and the share of it left while other sounds play.
    float volume = 0.4f;
    float duckedShare = 0.45f;

    // The scene's player, or nullptr.
    [[nodiscard]] static MusicPlayer* Instance();

    void Awake() override;
    void Start() override;
    void OnDestroy() override;
    // Starts a loop once it is ready, and ducks the music under other sounds.
    void Update() override;

    // Starts the loop of `environment` (once it is synthesised) unless it is already the one playing
    // or coming; no environment (or one without a loop) stops the music. A loop that cannot be read
    // is one warning.
    void PlayFor(Environment environment);
    // The loop playing or being prepared; empty for silence.
    [[nodiscard]] const std::string& playingPath() const { return playingPath_; }
    // Whether a loop is still being synthesised.
    [[nodiscard]] bool preparing() const { return pending_.valid(); }
    [[nodiscard]] AudioSource* source() const { return source_.get(); }

private:
    Ref<AudioSource> source_;
    std::string playingPath_;
    PendingAudioClip pending_;
    float duck_ = 1;  // the share of `volume` now, easing towards its target
};

void RegisterMusicPlayer(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// AudioSource plays one clip at a time on its object; AudioListener holds the global volume and the
// pause of all sound. Positions advance in game time (see AudioSystem).

#include <cstdint>
#include <memory>

#include "platform/audio/AudioClip.h"
#include "platform/scene/Component.h"

namespace rollover {

class AudioSource : public Component {
public:
    std::shared_ptr<const AudioClip> clip;
    float volume = 1;  // 0 to 1; read every frame, so changes apply while playing
    bool loop = false;
    bool playOnAwake = true;  // play `clip` whenever the source becomes active and enabled

    // Starts `clip` from the beginning; on a source that is already playing, restarts it with the
    // current clip. Does nothing (with a warning) on a disabled source or an inactive object, and
    // nothing without a clip.
    void Play();
    // Sets `clip`, then plays it.
    void Play(std::shared_ptr<const AudioClip> newClip);
    void Stop();

    // True from Play until the clip's length has elapsed in game time (forever when looping), or
    // until Stop, disabling or deactivation.
    [[nodiscard]] bool isPlaying() const { return playing_ != nullptr; }
    // Playback position in seconds (0 when not playing).
    [[nodiscard]] double time() const { return playing_ ? position_ : 0.0; }
    // The clip being played (it stays the same if `clip` is changed during playback).
    [[nodiscard]] const std::shared_ptr<const AudioClip>& playingClip() const { return playing_; }

    void OnEnable() override;
    void OnDisable() override;
    void OnDestroy() override;

private:
    friend class AudioSystem;
    std::shared_ptr<const AudioClip> playing_;
    double position_ = 0;
    double advancedTo_ = 0;  // the game time up to which position_ has been advanced
    uint64_t voiceId_ = 0;
};

// Marks the object that hears the scene (the main camera). The volume and the pause apply to all
// sound of the current engine, whether or not a listener exists.
class AudioListener : public Component {
public:
    [[nodiscard]] static float volume();
    static void SetVolume(float volume);  // clamped to 0..1
    [[nodiscard]] static bool pause();
    static void SetPause(bool paused);
};

}  // namespace rollover

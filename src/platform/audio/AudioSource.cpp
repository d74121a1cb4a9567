/*
 * Play and Stop hand the source to the AudioSystem, which moves the position and clears playing_
 * when the clip runs out; enabling, disabling and destruction go through the same calls.
 */
#include "platform/audio/AudioSource.h"

#include "platform/audio/AudioSystem.h"
#include "platform/loop/Engine.h"

namespace rollover {

void AudioSource::Play() {
    if (!isActiveAndEnabled()) {
        Log::Warning("AudioSource on '" + name() + "' cannot play while disabled or inactive");
        return;
    }
    auto& system = AudioSystem::Get(object().engine());
    // Playing with no clip also ends whatever this source was sounding.
    if (!clip) {
        system.StopVoice(*this);
        return;
    }
    // Must be set before StartVoice, whose Publish reads the sample rate through playing_.
    playing_ = clip;
    system.StartVoice(*this);
}

void AudioSource::Play(std::shared_ptr<const AudioClip> newClip) {
    clip = std::move(newClip);
    Play();
}

void AudioSource::Stop() {
    if (!playing_) return;
    AudioSystem::Get(object().engine()).StopVoice(*this);
}

void AudioSource::OnEnable() {
    if (playOnAwake && clip) Play();
}

void AudioSource::OnDisable() {
    Stop();
}

void AudioSource::OnDestroy() {
    Stop();
}

float AudioListener::volume() {
    return AudioSystem::Get().listenerVolume();
}
void AudioListener::SetVolume(float volume) {
    AudioSystem::Get().SetListenerVolume(volume);
}
bool AudioListener::pause() {
    return AudioSystem::Get().paused();
}
void AudioListener::SetPause(bool paused) {
    AudioSystem::Get().SetPaused(paused);
}

}  // namespace rollover

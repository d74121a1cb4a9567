/*
 * Keeps two positions for a voice: the game-time one that EndOfFrame advances, and the sample
 * cursor that the SDL callback advances as it mixes. Publish links them by swapping a fresh voice
 * list in under mutex_ and raising a generation number; the callback adopts the list when that
 * number has changed. The callback reads only what Publish left and its own mixing state, so a
 * change to playing_, a volume or the pause is heard only after a Publish.
 */
#include "platform/audio/AudioSystem.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>

#include "platform/audio/AudioSource.h"
#include "platform/loop/Engine.h"
#include "platform/web/Page.h"

namespace rollover {

namespace {
// A voice the audio thread already mixes keeps its own cursor unless it has drifted further than
// this from the game-time position (a pause, a stall): small differences would only add jitter.
constexpr double kResyncSeconds = 0.1;
}  // namespace

AudioSystem& AudioSystem::Get() {
    return Get(Engine::Current());
}

AudioSystem& AudioSystem::Get(Engine& engine) {
    return engine.Module<AudioSystem>();
}

AudioSystem::AudioSystem(Engine& engine) : engine_(&engine) {
    hookId_ = engine.AddPhaseHook(FramePhase::EndOfFrame, HookOrder::Audio, [this] { EndOfFrame(); });
}

AudioSystem::~AudioSystem() {
    // The callback holds a raw pointer to this object, so the device has to be closed before the
    // mutex and voice lists are destroyed.
    CloseDevice();
    engine_->RemovePhaseHook(hookId_);
}

void AudioSystem::SetListenerVolume(float volume) {
    // clamp lets NaN through, so NaN is turned into silence first.
    listenerVolume_ = std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f);
    Publish();
}

void AudioSystem::SetPaused(bool paused) {
    paused_ = paused;
    Publish();
}

void AudioSystem::EnsureOutput() {
    if (output_ != Output::Closed) return;
    if (!deviceAllowed_) {
        output_ = Output::Silent;
        return;
    }
    std::string error;
    if (OpenDevice(error)) {
        output_ = Output::Device;
        return;
    }
    // No device (a server without sound, a container): the dummy driver keeps the callback running.
    const char* previous = SDL_GetHint(SDL_HINT_AUDIODRIVER);
    // A copy, because SDL owns the string and may free it when the hint is set below.
    const std::string restore = previous ? previous : "";
    SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
    std::string dummyError;
    const bool dummy = OpenDevice(dummyError);
    if (previous) {
        SDL_SetHint(SDL_HINT_AUDIODRIVER, restore.c_str());
    } else {
        SDL_ResetHint(SDL_HINT_AUDIODRIVER);
    }
    output_ = dummy ? Output::DummyDriver : Output::Silent;
    Log::Info("Audio: no output device (" + error + "); " +
              (dummy ? std::string("using the dummy driver, sound is silent") : "sound is silent"));
}

bool AudioSystem::OpenDevice(std::string& error) {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
        error = SDL_GetError();
        return false;
    }
    SDL_AudioSpec want{};
    want.freq = kOutputRate;
    want.format = AUDIO_F32SYS;
    want.channels = 1;
    want.samples = 1024;
    want.callback = &AudioSystem::Callback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // No changes allowed: SDL converts our mono float stream to whatever the device wants.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, 0);
    if (device_ == 0) {
        error = SDL_GetError();
        // Undoes the init so that the second attempt in EnsureOutput starts the subsystem anew and
        // reads the changed driver hint.
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        return false;
    }
    sdlAudioInit_ = true;
    // SDL opens a device paused; the callback begins to run here.
    SDL_PauseAudioDevice(device_, 0);
#ifdef __EMSCRIPTEN__
    page::ResumeAudioOnTouch();  // the browser holds the output silent until then
#endif
    return true;
}

void AudioSystem::CloseDevice() {
    if (device_ != 0) {
        SDL_CloseAudioDevice(device_);  // waits for the callback to return
        device_ = 0;
    }
    if (sdlAudioInit_) {
        SDL_QuitSubSystem(SDL_INIT_AUDIO);
        sdlAudioInit_ = false;
    }
}

void AudioSystem::StartVoice(AudioSource& source) {
    EnsureOutput();
    // A restart needs a new id too: the callback matches voices by id, and with the old one it
    // could keep the old cursor or finished flag.
    source.voiceId_ = nextVoiceId_++;
    source.position_ = 0;
    source.advancedTo_ = engine_->frameTime();
    if (std::find(playing_.begin(), playing_.end(), &source) == playing_.end()) playing_.push_back(&source);
    Publish();
}

void AudioSystem::StopVoice(AudioSource& source) {
    const auto before = playing_.size();
    std::erase(playing_, &source);
    source.playing_.reset();
    source.position_ = 0;
    if (playing_.size() != before) Publish();
}

void AudioSystem::EndOfFrame() {
    const double now = engine_->frameTime();
    // Gathered first, since erasing from playing_ inside the loop would invalidate its iterators.
    std::vector<AudioSource*> finished;
    for (AudioSource* s : playing_) {
        if (!paused_) s->position_ += now - s->advancedTo_;
        // Moves on even while paused, otherwise the whole pause would be added in one jump on
        // resuming.
        s->advancedTo_ = now;
        const double length = s->playing_->length();
        if (s->position_ >= length - kTimeEpsilon) {
            // A looping clip of practically no length ends as well, which keeps a zero divisor out
            // of the fmod below.
            if (!s->loop || length <= kTimeEpsilon) {
                finished.push_back(s);
                continue;
            }
            // The epsilon goes on before fmod and off after it, so a position a hair short of the
            // end wraps to the start. With length 2, position 4.5 becomes 0.5, and 2 less a tiny
            // rounding error becomes 0.
            s->position_ = std::max(0.0, std::fmod(s->position_ + kTimeEpsilon, length) - kTimeEpsilon);
        }
    }
    for (AudioSource* s : finished) {
        std::erase(playing_, s);
        s->playing_.reset();
        s->position_ = 0;
    }
    Publish();
}

void AudioSystem::Publish() {
    if (device_ == 0) return;  // nothing reads the voices without a callback
    std::vector<MixVoice> voices;
    voices.reserve(playing_.size());
    for (const AudioSource* s : playing_) {
        MixVoice v;
        v.id = s->voiceId_;
        v.clip = s->playing_;
        // Seconds to clip samples: 0.5 s into a 44100 Hz clip is cursor 22050.
        v.cursor = s->position_ * s->playing_->sampleRate();
        v.gain = std::isnan(s->volume) ? 0.0f : std::clamp(s->volume, 0.0f, 1.0f);
        v.loop = s->loop;
        voices.push_back(std::move(v));
    }
    std::lock_guard lock(mutex_);
    published_.swap(voices);
    publishedVolume_ = listenerVolume_;
    publishedPaused_ = paused_;
    ++publishedGeneration_;
    // The old voices are released here, on the main thread, after the lock is dropped.
}

void AudioSystem::Callback(void* self, uint8_t* stream, int bytes) {
    auto& system = *static_cast<AudioSystem*>(self);
    const std::span<float> out(reinterpret_cast<float*>(stream), static_cast<size_t>(bytes) / sizeof(float));
    std::lock_guard lock(system.mutex_);
    if (system.mixingGeneration_ != system.publishedGeneration_) {
        system.mixingGeneration_ = system.publishedGeneration_;
        for (MixVoice& v : system.published_) {
            auto it = std::find_if(system.mixing_.begin(), system.mixing_.end(),
                                   [&](const MixVoice& m) { return m.id == v.id; });
            if (it == system.mixing_.end()) continue;
            // Distance in seconds at the clip's rate: 2205 samples at 44100 Hz is 0.05 s, so the
            // audio cursor stays; at 0.2 s the game-time position would replace it.
            const double drift = std::abs(it->cursor - v.cursor) / v.clip->sampleRate();
            if (drift <= kResyncSeconds) v.cursor = it->cursor;
            // Published voices arrive unfinished, so without this one that ended ahead of game
            // time could sound its tail again.
            v.finished = it->finished;
        }
        // Copy rather than move: the published list is compared again on the next publish.
        system.mixing_ = system.published_;
    }
    // Returns before MixVoices, so the cursors stand still during a pause.
    if (system.publishedPaused_) {
        std::fill(out.begin(), out.end(), 0.0f);
        return;
    }
    MixVoices(out, kOutputRate, system.mixing_, system.publishedVolume_);
}

}  // namespace rollover

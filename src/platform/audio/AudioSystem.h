#pragma once
// The engine's sound output (one per engine, as engine state). Playback positions are kept in game
// time: at the end of every frame each playing source advances by the frame's delta (unless sound is
// paused) and stops once its clip has run out, so headless runs are deterministic and isPlaying
// follows game time exactly. The output device is opened the first time something plays; the SDL
// callback mixes from a lock-protected copy of the voices published each frame and never touches
// engine objects. With no usable device the system falls back to SDL's dummy driver, and failing
// that to a silent clock; timing is the same either way.

#include <cstdint>
#include <mutex>
#include <string>
#include <vector>

#include "platform/audio/AudioMixer.h"
#include "platform/loop/EngineModule.h"

namespace rollover {

class Engine;
class AudioSource;

class AudioSystem {
public:
    enum class Output : uint8_t {
        Closed,       // nothing has played yet
        Device,       // a real output device
        DummyDriver,  // SDL's dummy driver: the callback runs, nothing is heard
        Silent,       // no SDL audio at all; only the game-time clock
    };

    static constexpr int kOutputRate = 44100;

    static constexpr auto kModule = EngineModule::Audio;

    // The current engine's audio system, an engine module (see EngineModule).
    [[nodiscard]] static AudioSystem& Get();
    [[nodiscard]] static AudioSystem& Get(Engine& engine);

    explicit AudioSystem(Engine& engine);
    ~AudioSystem();
    AudioSystem(const AudioSystem&) = delete;
    AudioSystem& operator=(const AudioSystem&) = delete;

    // Opens the output if it is still closed. Called by the first Play.
    void EnsureOutput();
    [[nodiscard]] Output output() const { return output_; }
    // When false (headless runs), the output opens as Silent without asking SDL for a device.
    // Only takes effect before the output has opened.
    void SetDeviceAllowed(bool allowed) { deviceAllowed_ = allowed; }

    // The global listener volume, 0 to 1, applied to the whole mix.
    [[nodiscard]] float listenerVolume() const { return listenerVolume_; }
    void SetListenerVolume(float volume);
    // Pausing freezes every playback position and silences the output until resumed.
    [[nodiscard]] bool paused() const { return paused_; }
    void SetPaused(bool paused);

    // Sources currently playing, in the order they started.
    [[nodiscard]] const std::vector<AudioSource*>& playingSources() const { return playing_; }

    // Used by AudioSource.
    void StartVoice(AudioSource& source);
    void StopVoice(AudioSource& source);

private:
    void EndOfFrame();
    void Publish();
    bool OpenDevice(std::string& error);
    void CloseDevice();
    static void Callback(void* self, uint8_t* stream, int bytes);

    Engine* engine_ = nullptr;
    int hookId_ = 0;
    Output output_ = Output::Closed;
    bool deviceAllowed_ = true;
    bool sdlAudioInit_ = false;
    uint32_t device_ = 0;
    float listenerVolume_ = 1;
    bool paused_ = false;
    uint64_t nextVoiceId_ = 1;
    std::vector<AudioSource*> playing_;

    // Shared with the audio thread, under mutex_.
    std::mutex mutex_;
    std::vector<MixVoice> published_;
    uint64_t publishedGeneration_ = 0;
    float publishedVolume_ = 1;
    bool publishedPaused_ = false;
    // Owned by the audio thread (also under mutex_): the voices it is mixing, with their own cursors.
    std::vector<MixVoice> mixing_;
    uint64_t mixingGeneration_ = 0;
    std::vector<float> scratch_;
};

}  // namespace rollover

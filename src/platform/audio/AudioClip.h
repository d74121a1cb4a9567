#pragma once
// Sound clips: mono float PCM synthesised from a small JSON descriptor, so the game ships no sample
// files. A descriptor is a duration and a list of layers summed together:
//
//   {"duration": 0.18,
//    "layers": [{"type": "tone", "wave": "sine", "frequency": 900, "endFrequency": 300, "gain": 0.8,
//                "envelope": {"attack": 0.002, "decay": 0.06, "sustain": 0.2, "release": 0.08}},
//               {"type": "noise", "color": "white", "low": 2000, "high": 8000, "gain": 0.2,
//                "start": 0, "length": 0.03}]}
//
// Top level: "duration" (s, > 0, at most 10), "sampleRate" (44100 or 48000, default 44100), "layers".
// Layer: "type" ("tone" or "noise"), "gain" (0..1, default 1), "start" (s, default 0), "length" (s,
// default: to the end of the clip), "envelope" ({"attack", "decay", "sustain" 0..1, "release"}, all
// optional). Tone: "wave" (sine, square, triangle, saw), "frequency" (Hz, > 0), "endFrequency" (Hz,
// default = frequency; the pitch glides exponentially over the layer). Noise: "color" (white or pink),
// "low" / "high" band edges (Hz, default 20 and half the sample rate), "seed" (integer, optional).
// Unknown fields are errors, so typos never pass silently.

#include <nlohmann/json.hpp>

#include <future>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace rollover {

class AudioClip {
public:
    AudioClip(std::string name, int sampleRate, std::vector<float> samples);

    [[nodiscard]] const std::string& name() const { return name_; }
    [[nodiscard]] int sampleRate() const { return sampleRate_; }
    [[nodiscard]] const std::vector<float>& samples() const { return samples_; }
    [[nodiscard]] size_t sampleCount() const { return samples_.size(); }
    // Seconds: sample count / sample rate.
    [[nodiscard]] double length() const;

private:
    std::string name_;
    int sampleRate_;
    std::vector<float> samples_;
};

struct AudioClipLoadResult {
    std::shared_ptr<const AudioClip> clip;  // null on failure
    std::string error;                      // "<file>: <json pointer>: <what is wrong>"
    explicit operator bool() const { return clip != nullptr; }
};

// Synthesises the clip a descriptor describes. `file` names the source in errors; the clip's name is
// `name`, or the file's stem when `name` is empty ("content/Sounds/Pop.json" gives "Pop").
[[nodiscard]] AudioClipLoadResult ParseAudioClip(const nlohmann::json& descriptor, std::string_view file,
                                                 std::string_view name = {});

// A clip synthesised a layer at a time, so that a long one (a music loop) can be spread over
// frames where there is no thread to make it on.
class ClipSynthesis {
public:
    ClipSynthesis(nlohmann::json descriptor, std::string_view file, std::string_view name = {});
    ~ClipSynthesis();
    ClipSynthesis(ClipSynthesis&&) noexcept;
    ClipSynthesis& operator=(ClipSynthesis&&) noexcept;

    // Renders layers until at least `budgetSeconds` of the calling thread's time has passed (one
    // layer at least); true once the clip is done or has failed.
    bool Advance(double budgetSeconds);
    // The clip, or why it failed; renders what is left first.
    [[nodiscard]] AudioClipLoadResult Take();

private:
    struct Work;
    template <typename Step>
    void Attempt(Step&& step);

    std::unique_ptr<Work> work_;  // null once done
    AudioClipLoadResult result_;
};

// A clip made without holding up frames: on a worker thread where the platform has threads, else (in
// a browser) on the calling thread, a slice of a few milliseconds each time Ready is asked.
class PendingAudioClip {
public:
    // Longest a slice runs on, in seconds (a layer already begun is finished first).
    static constexpr double kSliceSeconds = 0.004;

    PendingAudioClip() = default;
    PendingAudioClip(nlohmann::json descriptor, std::string file);

    // Whether a clip is being made and not yet taken.
    [[nodiscard]] bool valid() const;
    // Whether it is done; without threads, makes the next slice first.
    [[nodiscard]] bool Ready();
    // The clip, waiting for the rest of it if need be; the pending clip is empty afterwards.
    [[nodiscard]] AudioClipLoadResult Take();

private:
#ifdef __EMSCRIPTEN__
    std::unique_ptr<ClipSynthesis> synthesis_;
#else
    std::future<AudioClipLoadResult> made_;
#endif
};

// Built-in sounds for the game's usual events: "Pop", "Squish", "GlassClink", "PlasticKnock",
// "CoinChime", "Whoosh". Each is synthesised once per call; null for an unknown name.
[[nodiscard]] const std::vector<std::string>& BuiltInAudioClipNames();
[[nodiscard]] const nlohmann::json* BuiltInAudioClipDescriptor(std::string_view name);
[[nodiscard]] std::shared_ptr<const AudioClip> BuiltInAudioClip(std::string_view name);

}  // namespace rollover

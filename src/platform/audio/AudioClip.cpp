/*
 * Synthesises short sound effects as mono samples from JSON descriptors that list tone and noise
 * layers. The ClipSynthesis constructor checks the top level and sizes a mix buffer; each step of
 * Advance then renders one layer into that buffer, and once no layers are left the sum is clamped
 * into an AudioClip. A bad field throws FieldFault inside Attempt, which turns it into an error
 * text in the result and discards the work. PendingAudioClip runs the same synthesis in time
 * slices under Emscripten and on another thread elsewhere. The built-in sounds are descriptors too
 * and take the same path.
 */
#include "platform/audio/AudioClip.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <limits>
#include <map>
#include <numbers>
#include <stdexcept>
#include <utility>

#include "platform/content/ContentError.h"

namespace rollover {

// A sample rate of zero or less is replaced by 44100, so length() can't divide by zero.
AudioClip::AudioClip(std::string name, int sampleRate, std::vector<float> samples)
    : name_(std::move(name)),
      sampleRate_(sampleRate > 0 ? sampleRate : 44100),
      samples_(std::move(samples)) {}

// One value per sample instant, so 5292 samples at 44100 Hz last 0.12 seconds.
double AudioClip::length() const {
    return static_cast<double>(samples_.size()) / sampleRate_;
}

namespace {

constexpr double kMaxDuration = 10.0;  // a sound effect; longer means a typo, and a large allocation

// Carries the JSON pointer of the offending field next to the message; Attempt adds the file name
// and formats the two together.
struct FieldFault : std::runtime_error {
    FieldFault(std::string p, const std::string& message)
        : std::runtime_error(message), pointer(std::move(p)) {}
    std::string pointer;
};

// One JSON object of the descriptor: typed getters that remember which keys were read, so that
// Finish() can reject the rest.
class Fields {
public:
    // Keeps a reference to the JSON, so the value has to outlive this object. A fault at the root,
    // whose pointer is empty, is reported at "/".
    Fields(const nlohmann::json& value, std::string pointer) : value_(value), pointer_(std::move(pointer)) {
        if (!value_.is_object()) throw FieldFault(pointer_.empty() ? "/" : pointer_, "expected an object");
    }
    [[nodiscard]] std::string PointerOf(std::string_view key) const {
        return JoinPath(pointer_, std::string(key));
    }
    [[noreturn]] void Fail(std::string_view key, const std::string& message) const {
        throw FieldFault(PointerOf(key), message);
    }
    // Records the key even when it is absent, so any optional field that was asked about counts as
    // known to Finish(). Returns nullptr for a missing key; a JSON null is returned as a value and
    // then fails the type checks of the callers.
    const nlohmann::json* Raw(std::string_view key) {
        known_.emplace_back(key);
        auto it = value_.find(key);
        return it == value_.end() ? nullptr : &*it;
    }
    double Number(std::string_view key, double fallback) {
        const nlohmann::json* v = Raw(key);
        if (!v) return fallback;
        if (!v->is_number()) Fail(key, "expected a number");
        return v->get<double>();
    }
    // The 0 is never returned: a missing key has already failed by then.
    double Required(std::string_view key) {
        if (!value_.contains(key)) Fail(key, "is required");
        return Number(key, 0);
    }
    // The range checks are written as negated comparisons so that a NaN fails them too. The
    // fallback passes through the same check as a written value.
    double Positive(std::string_view key, double fallback) {
        const double v = Number(key, fallback);
        if (!(v > 0)) Fail(key, "must be > 0");
        return v;
    }
    double NonNegative(std::string_view key, double fallback) {
        const double v = Number(key, fallback);
        if (!(v >= 0)) Fail(key, "must be >= 0");
        return v;
    }
    double Unit(std::string_view key, double fallback) {
        const double v = Number(key, fallback);
        if (!(v >= 0 && v <= 1)) Fail(key, "must be between 0 and 1");
        return v;
    }
    // An empty fallback makes the field required. Otherwise the fallback is returned as it is,
    // without being looked up in the allowed list.
    std::string Choice(std::string_view key, std::string fallback, const std::vector<std::string>& allowed) {
        const nlohmann::json* v = Raw(key);
        if (!v) {
            if (fallback.empty()) Fail(key, "is required");
            return fallback;
        }
        std::string list;
        for (const auto& a : allowed) list += (list.empty() ? "" : ", ") + a;
        if (!v->is_string()) Fail(key, "expected one of: " + list);
        auto s = v->get<std::string>();
        if (std::find(allowed.begin(), allowed.end(), s) == allowed.end()) {
            Fail(key, "unknown value \"" + s + "\" (expected one of: " + list + ")");
        }
        return s;
    }
    // Call this after the last getter: a key not asked for by then is reported as unknown. That is
    // how a "color" on a tone layer is rejected, since the tone branch never reads it.
    void Finish() const {
        for (auto it = value_.begin(); it != value_.end(); ++it) {
            if (std::find(known_.begin(), known_.end(), it.key()) == known_.end())
                Fail(it.key(), "unknown field");
        }
    }

private:
    const nlohmann::json& value_;
    std::string pointer_;
    std::vector<std::string> known_;
};

// Volume curve of a layer: rise to full, fall to the sustain level, hold, then fade to zero at the
// layer's end. Times are in seconds, and sustain is a level from 0 to 1.
struct Envelope {
    double attack = 0.002;  // a short fade-in avoids a click at the onset
    double decay = 0;
    double sustain = 1;
    double release = 0.01;

    // Level at `t` seconds into a layer that lasts `length` seconds.
    [[nodiscard]] double Level(double t, double length) const {
        double level;
        // With a zero attack or decay its branch can't be taken for t >= 0, so neither division
        // sees a zero. With attack 0.001, decay 0.05 and sustain 0.25, the level at t = 0.026 is 1
        // - 0.75 * 0.025 / 0.05 = 0.625.
        if (t < attack) {
            level = t / attack;
        } else if (t < attack + decay) {
            level = 1.0 - (1.0 - sustain) * (t - attack) / decay;
        } else {
            level = sustain;
        }
        // The release scales whatever level the earlier phases gave, so it may overlap them in a
        // short layer. An 8 ms layer with the default envelope is fading from its first sample and
        // peaks at about 0.6 when the 2 ms attack ends.
        if (release > 0 && t > length - release) level *= std::max(0.0, (length - t) / release);
        return level;
    }
};

// Small deterministic generator for noise layers (same sound on every platform).
struct NoiseSource {
    uint64_t state;
    // A SplitMix64 step. The top 53 bits fit a double exactly; scaling by 2 / 2^53 and subtracting
    // 1 maps them to the range.
    double Next() {  // uniform in [-1, 1)
        state += 0x9e3779b97f4a7c15ULL;
        uint64_t z = state;
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ULL;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebULL;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
    }
};

// Coefficient of a one-pole low-pass with the given corner frequency.
double OnePole(double hz, int rate) {
    // The result is the share of the distance to the input that the filter covers per sample,
    // between 0 and 1. A corner at half the sample rate gives about 0.957, which passes the signal
    // nearly unchanged.
    return 1.0 - std::exp(-2.0 * std::numbers::pi * hz / rate);
}

// A missing "envelope" gives the defaults, and a partial one overrides just the fields it names.
// The nested pointer makes faults read like /layers/0/envelope/attack.
Envelope ReadEnvelope(Fields& layer) {
    Envelope e;
    const nlohmann::json* raw = layer.Raw("envelope");
    if (!raw) return e;
    Fields f(*raw, layer.PointerOf("envelope"));
    e.attack = f.NonNegative("attack", e.attack);
    e.decay = f.NonNegative("decay", e.decay);
    e.sustain = f.Unit("sustain", e.sustain);
    e.release = f.NonNegative("release", e.release);
    f.Finish();
    return e;
}

// Adds one layer to `mix`, leaving what earlier layers wrote in place. All of the layer's fields
// are read and checked before its first sample is written; a fault leaves as a FieldFault for
// Attempt to catch.
void RenderLayer(const nlohmann::json& value, const std::string& pointer, size_t index, double duration,
                 int rate, std::vector<double>& mix) {
    Fields f(value, pointer);
    const std::string type = f.Choice("type", "", {"tone", "noise"});
    const double gain = f.Unit("gain", 1);
    const double start = f.NonNegative("start", 0);
    if (start >= duration) f.Fail("start", "must be < the clip's duration");
    const double length = f.Positive("length", duration - start);
    const Envelope env = ReadEnvelope(f);
    const double nyquist = rate / 2.0;

    // Since start < duration, the rounded start can't exceed the mix size and the subtraction
    // can't wrap around. For a start of 0.07 in a 0.45 second clip at 44100 Hz, first is 3087 and
    // 19845 - 3087 = 16758 samples remain.
    const auto first = static_cast<size_t>(std::llround(start * rate));
    const size_t count = std::min(mix.size() - first, static_cast<size_t>(std::llround(length * rate)));
    // Taken from the clipped sample count, not from "length", so a layer cut off by the clip's end
    // still completes its release there.
    const double layerLength = static_cast<double>(count) / rate;

    if (type == "tone") {
        const std::string wave = f.Choice("wave", "sine", {"sine", "square", "triangle", "saw"});
        // Required() reports a missing frequency; Positive() then reads the same key again for the
        // range check, so its fallback is never used.
        const double f0 = f.Positive("frequency", f.Required("frequency"));
        if (f0 > nyquist) f.Fail("frequency", "must be at most half the sample rate");
        const double f1 = f.Positive("endFrequency", f0);
        if (f1 > nyquist) f.Fail("endFrequency", "must be at most half the sample rate");
        f.Finish();
        enum class Wave { Sine, Square, Triangle, Saw };
        const Wave shape = wave == "sine"       ? Wave::Sine
                           : wave == "square"   ? Wave::Square
                           : wave == "triangle" ? Wave::Triangle
                                                : Wave::Saw;
        double phase = 0;  // in cycles
        for (size_t i = 0; i < count; ++i) {
            const double t = static_cast<double>(i) / rate;
            const double u = layerLength > 0 ? t / layerLength : 0;
            // The pitch glides by equal ratios, not equal steps: from 1100 to 260 Hz the midpoint
            // is sqrt(1100 * 260), about 535 Hz. Both ends are checked to be above zero, which the
            // division and the power rely on.
            const double hz = f0 * std::pow(f1 / f0, u);
            double s = 0;
            switch (shape) {
                case Wave::Sine:
                    s = std::sin(2.0 * std::numbers::pi * phase);
                    break;
                case Wave::Square:
                    s = phase < 0.5 ? 1.0 : -1.0;
                    break;
                case Wave::Triangle:
                    // Runs from -1 at phase 0 up to 1 at phase 0.5 and back down.
                    s = 1.0 - 4.0 * std::abs(phase - 0.5);
                    break;
                case Wave::Saw:
                    s = 2.0 * phase - 1.0;
                    break;
            }
            mix[first + i] += gain * env.Level(t, layerLength) * s;
            // The phase is accumulated because the frequency changes during a glide; computing it
            // as hz * t would give the wrong pitch. Wrapping it to [0, 1) is what the square,
            // triangle and saw formulas expect.
            phase += hz / rate;
            phase -= std::floor(phase);
        }
        return;
    }

    const std::string color = f.Choice("color", "white", {"white", "pink"});
    const double low = f.Positive("low", 20);
    const double high = f.Positive("high", nyquist);
    if (high > nyquist) f.Fail("high", "must be at most half the sample rate");
    if (low >= high) f.Fail("low", "must be below \"high\"");
    // The default differs per layer, so two noise layers without a seed don't play identical
    // noise. The sign is dropped and fractions are rounded: -3 and 3 sound the same.
    const double seed = f.Number("seed", static_cast<double>(index + 1));
    f.Finish();
    NoiseSource noise{static_cast<uint64_t>(std::llround(std::abs(seed))) * 0x2545f4914f6cdd1dULL + 17};
    // Pink-ish: three low-passed copies at spread corners fall off roughly 3 dB per octave.
    const double p1 = OnePole(120, rate), p2 = OnePole(900, rate), p3 = OnePole(6000, rate);
    const double lpHigh = OnePole(high, rate), lpLow = OnePole(low, rate);
    // Filter memories, starting from silence for each layer. They carry over from sample to
    // sample, so the samples must be computed in order.
    double s1 = 0, s2 = 0, s3 = 0, below = 0, band = 0;
    for (size_t i = 0; i < count; ++i) {
        const double t = static_cast<double>(i) / rate;
        double x = noise.Next();
        if (color == "pink") {
            s1 += p1 * (x - s1);
            s2 += p2 * (x - s2);
            s3 += p3 * (x - s3);
            x = 2.2 * s1 + 1.1 * s2 + 0.6 * s3 + 0.15 * x;
        }
        band += lpHigh * (x - band);      // low-pass at the upper edge
        below += lpLow * (band - below);  // minus a low-pass at the lower edge: a band-pass
        mix[first + i] += gain * env.Level(t, layerLength) * (band - below);
    }
}

}  // namespace

// The descriptor's top level is read at once; the layers one at a time.
struct ClipSynthesis::Work {
    nlohmann::json descriptor;
    std::string file;
    std::string name;
    int rate = 44100;
    double duration = 0;
    // Points into `descriptor` above, which therefore must not change while layers remain. Work
    // lives on the heap, so moving a ClipSynthesis leaves this pointer valid.
    const nlohmann::json* layers = nullptr;
    size_t next = 0;
    // Summed in double precision and unclamped, so layers may exceed full scale together until the
    // clip is assembled.
    std::vector<double> mix;
};

// Reads the top level only; a fault here leaves no work, so the first Advance() returns true and
// Take() hands out the error. An empty name falls back to the file name without its extension.
ClipSynthesis::ClipSynthesis(nlohmann::json descriptor, std::string_view file, std::string_view name)
    : work_(std::make_unique<Work>()) {
    Work& w = *work_;
    w.descriptor = std::move(descriptor);
    w.file = file;
    w.name = name;
    if (w.name.empty()) w.name = std::filesystem::path(w.file).stem().string();
    Attempt([&] {
        Fields top(w.descriptor, "");
        w.duration = top.Positive("duration", top.Required("duration"));
        if (w.duration > kMaxDuration) top.Fail("duration", "must be at most 10 seconds");
        const double rateValue = top.Number("sampleRate", 44100);
        if (rateValue != 44100 && rateValue != 48000) top.Fail("sampleRate", "must be 44100 or 48000");
        w.rate = static_cast<int>(rateValue);
        w.layers = top.Raw("layers");
        if (w.layers && !w.layers->is_array()) top.Fail("layers", "expected an array");
        top.Finish();
        // Allocated last, when the duration limit and the rate have been checked; at most 10 *
        // 48000 = 480000 values.
        w.mix.assign(static_cast<size_t>(std::llround(w.duration * w.rate)), 0.0);
    });
}

// Defined here because destroying or moving the unique_ptr needs the complete Work type.
ClipSynthesis::~ClipSynthesis() = default;
ClipSynthesis::ClipSynthesis(ClipSynthesis&&) noexcept = default;
ClipSynthesis& ClipSynthesis::operator=(ClipSynthesis&&) noexcept = default;

// Runs one step and turns a FieldFault into the error result. The text is built before the reset
// because it needs the file name held in the Work. Other exceptions pass through.
template <typename Step>
void ClipSynthesis::Attempt(Step&& step) {
    try {
        step();
    } catch (const FieldFault& fault) {
        result_.error = ContentError{work_->file, fault.pointer, fault.what()}.ToString();
        work_.reset();
    }
}

// Returns true when the result is ready, be it a clip or an error. The budget is checked between
// layers, so a call renders at least one pending layer even with a budget of 0 and may overrun by
// the length of a layer.
bool ClipSynthesis::Advance(double budgetSeconds) {
    const auto start = std::chrono::steady_clock::now();
    while (work_) {
        Work& w = *work_;
        // A missing or empty "layers" also ends up here and gives a silent clip of the full
        // duration.
        if (!w.layers || w.next >= w.layers->size()) {
            std::vector<float> samples(w.mix.size());
            std::transform(w.mix.begin(), w.mix.end(), samples.begin(),
                           [](double v) { return static_cast<float>(std::clamp(v, -1.0, 1.0)); });
            result_.clip = std::make_shared<const AudioClip>(std::move(w.name), w.rate, std::move(samples));
            work_.reset();
            break;
        }
        // A failed layer destroys the Work and leaves `w` dangling, so work_ has to be tested
        // before `w` is used again.
        Attempt([&] {
            const size_t i = w.next++;
            RenderLayer((*w.layers)[i], JoinPath("/layers", i), i, w.duration, w.rate, w.mix);
        });
        // The last layer's slice also assembles the clip.
        const bool more = work_ && w.next < w.layers->size();
        if (more &&
            std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count() >= budgetSeconds)
            break;
    }
    return !work_;
}

// Finishes whatever is left without a time limit, then empties the result: a second call returns
// neither clip nor error.
AudioClipLoadResult ClipSynthesis::Take() {
    while (!Advance(std::numeric_limits<double>::infinity())) {
    }
    return std::exchange(result_, {});
}

AudioClipLoadResult ParseAudioClip(const nlohmann::json& descriptor, std::string_view file,
                                   std::string_view name) {
    return ClipSynthesis(descriptor, file, name).Take();
}

#ifdef __EMSCRIPTEN__
PendingAudioClip::PendingAudioClip(nlohmann::json descriptor, std::string file)
    : synthesis_(std::make_unique<ClipSynthesis>(std::move(descriptor), file)) {}

bool PendingAudioClip::valid() const {
    return synthesis_ != nullptr;
}

// This poll is what does the work here: without repeated calls nothing progresses until Take()
// renders the rest in one go.
bool PendingAudioClip::Ready() {
    return synthesis_ && synthesis_->Advance(kSliceSeconds);
}

AudioClipLoadResult PendingAudioClip::Take() {
    if (!synthesis_) return {};
    AudioClipLoadResult result = synthesis_->Take();
    synthesis_.reset();
    return result;
}
#else
// The async policy is explicit because a deferred task would never report ready to the zero-time
// wait in Ready(). The task owns its descriptor and file name, so it shares neither with the
// caller.
PendingAudioClip::PendingAudioClip(nlohmann::json descriptor, std::string file)
    : made_(std::async(std::launch::async, [descriptor = std::move(descriptor), file = std::move(file)] {
          return ParseAudioClip(descriptor, file);
      })) {}

bool PendingAudioClip::valid() const {
    return made_.valid();
}

bool PendingAudioClip::Ready() {
    return made_.valid() && made_.wait_for(std::chrono::seconds(0)) == std::future_status::ready;
}

// Blocks until the task has finished if it is called before Ready() returns true.
AudioClipLoadResult PendingAudioClip::Take() {
    return made_.valid() ? made_.get() : AudioClipLoadResult{};
}
#endif

namespace {

// Parsed once, on first use; initialising a function-local static is thread-safe. The transparent
// comparator allows lookup by string_view without building a string.
const std::map<std::string, nlohmann::json, std::less<>>& Presets() {
    static const auto presets = [] {
        std::map<std::string, nlohmann::json, std::less<>> m;
        // A bubble bursting: a fast downward sine chirp with a tick of noise.
        m["Pop"] = nlohmann::json::parse(R"({"duration": 0.12, "layers": [
            {"type": "tone", "wave": "sine", "frequency": 1100, "endFrequency": 260, "gain": 0.8,
             "envelope": {"attack": 0.001, "decay": 0.05, "sustain": 0.25, "release": 0.05}},
            {"type": "noise", "low": 1500, "high": 9000, "gain": 0.25, "length": 0.015,
             "envelope": {"attack": 0.0005, "release": 0.01}}]})");
        // Something soft giving way: low pink noise and a sagging triangle.
        m["Squish"] = nlohmann::json::parse(R"({"duration": 0.3, "layers": [
            {"type": "noise", "color": "pink", "low": 80, "high": 1400, "gain": 0.7,
             "envelope": {"attack": 0.02, "decay": 0.12, "sustain": 0.4, "release": 0.12}},
            {"type": "tone", "wave": "triangle", "frequency": 220, "endFrequency": 90, "gain": 0.35,
             "envelope": {"attack": 0.01, "decay": 0.15, "sustain": 0.3, "release": 0.1}}]})");
        // Glass: high, slightly detuned partials ringing out.
        m["GlassClink"] = nlohmann::json::parse(R"({"duration": 0.6, "layers": [
            {"type": "tone", "wave": "sine", "frequency": 2637, "gain": 0.45,
             "envelope": {"attack": 0.001, "decay": 0.55, "sustain": 0.0, "release": 0.05}},
            {"type": "tone", "wave": "sine", "frequency": 3951, "gain": 0.3,
             "envelope": {"attack": 0.001, "decay": 0.35, "sustain": 0.0, "release": 0.05}},
            {"type": "tone", "wave": "sine", "frequency": 5274, "gain": 0.18,
             "envelope": {"attack": 0.001, "decay": 0.2, "sustain": 0.0, "release": 0.05}},
            {"type": "noise", "low": 4000, "high": 12000, "gain": 0.2, "length": 0.008}]})");
        // Hollow plastic: a short square thump with a band of noise.
        m["PlasticKnock"] = nlohmann::json::parse(R"({"duration": 0.14, "layers": [
            {"type": "tone", "wave": "square", "frequency": 420, "endFrequency": 300, "gain": 0.35,
             "envelope": {"attack": 0.001, "decay": 0.06, "sustain": 0.0, "release": 0.02}},
            {"type": "noise", "low": 600, "high": 3500, "gain": 0.5, "length": 0.04,
             "envelope": {"attack": 0.001, "decay": 0.03, "sustain": 0.0, "release": 0.01}}]})");
        // A coin: two bright notes, the second a fourth above.
        m["CoinChime"] = nlohmann::json::parse(R"({"duration": 0.45, "layers": [
            {"type": "tone", "wave": "square", "frequency": 988, "gain": 0.25, "length": 0.08,
             "envelope": {"attack": 0.002, "release": 0.01}},
            {"type": "tone", "wave": "sine", "frequency": 1319, "gain": 0.5, "start": 0.07,
             "envelope": {"attack": 0.002, "decay": 0.3, "sustain": 0.0, "release": 0.05}}]})");
        // Air rushing past: band noise that swells and fades.
        m["Whoosh"] = nlohmann::json::parse(R"({"duration": 0.5, "layers": [
            {"type": "noise", "color": "pink", "low": 300, "high": 3000, "gain": 0.8,
             "envelope": {"attack": 0.2, "decay": 0.1, "sustain": 0.6, "release": 0.2}}]})");
        return m;
    }();
    return presets;
}

}  // namespace

// The names come out in alphabetical order, the order of the map.
const std::vector<std::string>& BuiltInAudioClipNames() {
    static const std::vector<std::string> names = [] {
        std::vector<std::string> out;
        for (const auto& [k, v] : Presets()) out.push_back(k);
        return out;
    }();
    return names;
}

// The pointer refers to the static table and stays valid until the program's static objects are
// destroyed; unknown names give nullptr.
const nlohmann::json* BuiltInAudioClipDescriptor(std::string_view name) {
    const auto& presets = Presets();
    auto it = presets.find(name);
    return it == presets.end() ? nullptr : &it->second;
}

// Synthesises a new clip on each call, in full and on the calling thread, so callers that play a
// sound often should keep the pointer.
std::shared_ptr<const AudioClip> BuiltInAudioClip(std::string_view name) {
    const nlohmann::json* d = BuiltInAudioClipDescriptor(name);
    if (!d) return nullptr;
    return ParseAudioClip(*d, "<built-in>", name).clip;
}

}  // namespace rollover

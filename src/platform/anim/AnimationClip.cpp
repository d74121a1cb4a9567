/*
 * Turns a clip's JSON into an immutable AnimationClip, evaluates its curves and caches loaded
 * clips. ParseAnimationClip walks the top level and hands each entry to ReadCurve or ReadEvent,
 * which check it and append to the clip being built. The readers report a bad value by throwing
 * ParseFault, which ParseAnimationClip catches and turns into a result without a clip, so a
 * half-built clip never leaves the parser. Vectors and colours are split into scalar channels that
 * share key times. AnimationClipLibrary::Load puts a cache in front of all this, holding successes
 * and failures alike.
 */
#include "platform/anim/AnimationClip.h"

#include <algorithm>
#include <cmath>
#include <set>

#include "platform/content/Codecs.h"
#include "platform/content/Registry.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"

namespace rollover {

// --- curves ---

AnimationCurve::AnimationCurve(Interpolation interpolation, std::vector<Keyframe> keys)
    : interpolation_(interpolation), keys_(std::move(keys)) {
    if (interpolation_ != Interpolation::Smooth) return;
    // Tangents from the neighbours (non-uniform Catmull-Rom), flat at both ends and where the curve
    // turns, and capped at three times each side's secant so no segment leaves its keys' range.
    const size_t n = keys_.size();
    for (size_t i = 0; i < n; ++i) keys_[i].slope = 0;
    // Keys (0, 0), (1, 1), (2, 10) give the middle key secants of 1 and 9 and a slope of 10 / 2 =
    // 5, which the cap of 3 * 1 cuts to 3. The divisions need strictly increasing times.
    for (size_t i = 1; i + 1 < n; ++i) {
        const Keyframe& a = keys_[i - 1];
        const Keyframe& b = keys_[i];
        const Keyframe& c = keys_[i + 1];
        const double left = (b.value - a.value) / (b.time - a.time);
        const double right = (c.value - b.value) / (c.time - b.time);
        // Opposite signs mean the key is a peak or a valley, and a zero means a level side; both
        // keep the slope of 0 set above.
        if (left * right <= 0) continue;
        double slope = (c.value - a.value) / (c.time - a.time);
        const double cap = 3.0 * std::min(std::abs(left), std::abs(right));
        if (std::abs(slope) > cap) slope = std::copysign(cap, slope);
        keys_[i].slope = static_cast<float>(slope);
    }
}

// Gives 0 for a curve without keys. The two checks against the end keys also guarantee that the
// binary search below finds a key with a neighbour before it, so both dereferences are valid.
float AnimationCurve::Evaluate(double time) const {
    if (keys_.empty()) return 0;
    if (time <= keys_.front().time) return keys_.front().value;
    if (time >= keys_.back().time) return keys_.back().value;
    // The segment [a, b) holding `time`.
    auto next = std::upper_bound(keys_.begin(), keys_.end(), time,
                                 [](double t, const Keyframe& k) { return t < k.time; });
    const Keyframe& b = *next;
    const Keyframe& a = *(next - 1);
    if (time == a.time || interpolation_ == Interpolation::Step) return a.value;
    const double span = b.time - a.time;
    const double s = (time - a.time) / span;
    if (interpolation_ == Interpolation::Linear) return static_cast<float>(a.value + (b.value - a.value) * s);
    const double s2 = s * s;
    const double s3 = s2 * s;
    // Hermite weights for the two values and the two slopes; slopes are per second, so they are
    // scaled by the span. For keys 0 and 90 one second apart with flat ends, s = 0.25 gives h01 =
    // 0.15625 and a result of about 14.06, where a linear curve gives 22.5.
    const double h00 = 2 * s3 - 3 * s2 + 1;
    const double h10 = s3 - 2 * s2 + s;
    const double h01 = -2 * s3 + 3 * s2;
    const double h11 = s3 - s2;
    return static_cast<float>(h00 * a.value + h10 * span * a.slope + h01 * b.value + h11 * span * b.slope);
}

// --- parsing ---

namespace {

// Thrown from any depth of the readers and caught in ParseAnimationClip; it carries the JSON path
// of the bad value, while the file name is added at the catch.
struct ParseFault {
    std::string pointer;
    std::string message;
};

// Never returns, which lets callers use a value straight after the check that guards it. The
// root's empty path is reported as "/".
[[noreturn]] void Fail(std::string pointer, std::string message) {
    throw ParseFault{pointer.empty() ? "/" : std::move(pointer), std::move(message)};
}

// One JSON object of the file: getters remember the keys they read so Finish can reject the rest.
class Fields {
public:
    Fields(const nlohmann::json& value, std::string pointer) : value_(value), pointer_(std::move(pointer)) {
        if (!value_.is_object()) Fail(pointer_, "expected an object");
    }
    [[nodiscard]] std::string At(std::string_view key) const { return JoinPath(pointer_, std::string(key)); }
    // Marks the key as known whether or not it is present, which is what Finish relies on: a key
    // must be looked up before Finish runs, or a file that contains it is rejected.
    const nlohmann::json* Find(std::string_view key) {
        known_.emplace(key);
        auto it = value_.find(key);
        return it == value_.end() ? nullptr : &*it;
    }
    const nlohmann::json& Required(std::string_view key) {
        const nlohmann::json* v = Find(key);
        if (!v) Fail(At(key), "is required");
        return *v;
    }
    std::string String(std::string_view key, std::string fallback) {
        const nlohmann::json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_string()) Fail(At(key), "expected a string");
        return v->get<std::string>();
    }
    bool Bool(std::string_view key, bool fallback) {
        const nlohmann::json* v = Find(key);
        if (!v) return fallback;
        if (!v->is_boolean()) Fail(At(key), "expected true or false");
        return v->get<bool>();
    }
    double Time(std::string_view key) {
        const nlohmann::json& v = Required(key);
        if (!v.is_number() || !std::isfinite(v.get<double>())) Fail(At(key), "expected a number of seconds");
        const double t = v.get<double>();
        if (t < 0) Fail(At(key), "must be >= 0");
        return t;
    }
    void Finish() const {
        for (auto it = value_.begin(); it != value_.end(); ++it) {
            if (known_.count(it.key()) == 0) Fail(At(it.key()), "unknown field");
        }
    }

private:
    const nlohmann::json& value_;
    std::string pointer_;
    std::set<std::string, std::less<>> known_;
};

enum class ValueKind : uint8_t { Number, Vector3, Bool, Color };

struct PropertyInfo {
    std::string_view name;
    ValueKind kind;
    ClipChannel first;  // channels first, first + 1, ... as the value has components
};

// The order of ClipChannel matters here: a vector's x, y and z and a colour's r, g, b and a must
// be consecutive, because ReadCurve adds the component number to the first channel. For
// "localScale" that yields ScaleX, ScaleY and ScaleZ.
constexpr PropertyInfo kProperties[] = {
    {"localPosition", ValueKind::Vector3, ClipChannel::PositionX},
    {"localPosition.x", ValueKind::Number, ClipChannel::PositionX},
    {"localPosition.y", ValueKind::Number, ClipChannel::PositionY},
    {"localPosition.z", ValueKind::Number, ClipChannel::PositionZ},
    {"localEulerAngles", ValueKind::Vector3, ClipChannel::EulerX},
    {"localEulerAngles.x", ValueKind::Number, ClipChannel::EulerX},
    {"localEulerAngles.y", ValueKind::Number, ClipChannel::EulerY},
    {"localEulerAngles.z", ValueKind::Number, ClipChannel::EulerZ},
    {"localScale", ValueKind::Vector3, ClipChannel::ScaleX},
    {"localScale.x", ValueKind::Number, ClipChannel::ScaleX},
    {"localScale.y", ValueKind::Number, ClipChannel::ScaleY},
    {"localScale.z", ValueKind::Number, ClipChannel::ScaleZ},
    {"active", ValueKind::Bool, ClipChannel::Active},
    {"color", ValueKind::Color, ClipChannel::ColorR},
};

size_t ComponentCount(ValueKind kind) {
    switch (kind) {
        case ValueKind::Vector3:
            return 3;
        case ValueKind::Color:
            return 4;
        default:
            return 1;
    }
}

const PropertyInfo& FindProperty(const std::string& name, const std::string& pointer) {
    for (const PropertyInfo& p : kProperties) {
        if (p.name == name) return p;
    }
    std::string list;
    for (const PropertyInfo& p : kProperties) list += (list.empty() ? "" : ", ") + std::string(p.name);
    Fail(pointer, "unknown property '" + name + "' (expected one of: " + list + ")");
}

// Reads a key's value into its components.
void ReadValue(const nlohmann::json& j, ValueKind kind, const std::string& file, const std::string& pointer,
               float* out) {
    ReadContext ctx;
    ctx.file = file;
    ctx.resolve = false;
    switch (kind) {
        case ValueKind::Number:
            if (!j.is_number()) Fail(pointer, "expected a number");
            out[0] = j.get<float>();
            break;
        case ValueKind::Bool:
            if (!j.is_boolean()) Fail(pointer, "expected true or false");
            out[0] = j.get<bool>() ? 1.0f : 0.0f;
            break;
        case ValueKind::Vector3: {
            Vector3 v;
            if (!FieldCodec<Vector3>::Read(j, v, ctx, pointer)) Fail(pointer, ctx.error.message);
            out[0] = v.x;
            out[1] = v.y;
            out[2] = v.z;
            break;
        }
        case ValueKind::Color: {
            Color c;
            if (!FieldCodec<Color>::Read(j, c, ctx, pointer)) Fail(pointer, ctx.error.message);
            out[0] = c.r;
            out[1] = c.g;
            out[2] = c.b;
            out[3] = c.a;
            break;
        }
    }
    // The JSON number is finite as a double but can turn infinite when narrowed to float, 1e39 for
    // instance, so the check is made on the stored components.
    for (size_t i = 0; i < ComponentCount(kind); ++i) {
        if (!std::isfinite(out[i])) Fail(pointer, "expected a finite number");
    }
}

// The default depends on the property: a flag gets Step, since blending between on and off has no
// meaning, and the rest get Linear. A value that is not a string becomes an empty name and ends in
// the same error as an unknown one.
Interpolation ReadInterpolation(Fields& f, const PropertyInfo& property) {
    const nlohmann::json* v = f.Find("interpolation");
    if (!v) return property.kind == ValueKind::Bool ? Interpolation::Step : Interpolation::Linear;
    const std::string name = v->is_string() ? v->get<std::string>() : "";
    Interpolation result;
    if (name == "linear") {
        result = Interpolation::Linear;
    } else if (name == "smooth") {
        result = Interpolation::Smooth;
    } else if (name == "step") {
        result = Interpolation::Step;
    } else {
        Fail(f.At("interpolation"), "expected \"linear\", \"smooth\" or \"step\"");
    }
    if (property.kind == ValueKind::Bool && result != Interpolation::Step) {
        Fail(f.At("interpolation"), "the active flag can only change in steps (\"step\")");
    }
    return result;
}

// Finds the target by path or appends it, so curves of one object are gathered under one entry.
// The reference is good until the next call, which may grow the vector.
ClipTarget& TargetFor(AnimationClip& clip, const std::string& path) {
    for (ClipTarget& t : clip.targets) {
        if (t.path == path) return t;
    }
    clip.targets.push_back({path, {}});
    return clip.targets.back();
}

// Reads one curve and splits it into one channel per component. `duration` is null when the file
// gives none, and then key times have no upper limit; `lastTime` is raised to the latest time
// seen, across curves and events.
void ReadCurve(const nlohmann::json& j, const std::string& pointer, const std::string& file,
               const double* duration, AnimationClip& clip, double& lastTime) {
    Fields f(j, pointer);
    const std::string target = f.String("target", "");
    if (!f.Find("property")) Fail(f.At("property"), "is required");
    const PropertyInfo& property = FindProperty(f.String("property", ""), f.At("property"));
    const Interpolation interpolation = ReadInterpolation(f, property);
    const nlohmann::json& keys = f.Required("keys");
    if (!keys.is_array()) Fail(f.At("keys"), "expected an array of keys");
    if (keys.empty()) Fail(f.At("keys"), "a curve needs at least one key");
    f.Finish();

    const size_t count = ComponentCount(property.kind);
    std::vector<std::vector<Keyframe>> channels(count);
    for (size_t i = 0; i < keys.size(); ++i) {
        const std::string at = JoinPath(f.At("keys"), i);
        Fields k(keys[i], at);
        const double time = k.Time("time");
        // The small tolerance accepts a key written at the end of the clip whose time differs from
        // the duration by rounding.
        if (duration && time > *duration + 1e-9) {
            Fail(k.At("time"),
                 "is after the end of the clip (" + math::FormatFloat(static_cast<float>(*duration)) + " s)");
        }
        // All channels get the same times, so comparing with the first one is enough. Equal times
        // are refused too, since Smooth divides by the gap between keys.
        if (i > 0 && !(time > channels[0].back().time)) Fail(k.At("time"), "keyframe times must increase");
        float value[4] = {0, 0, 0, 0};
        ReadValue(k.Required("value"), property.kind, file, k.At("value"), value);
        k.Finish();
        for (size_t c = 0; c < count; ++c) channels[c].push_back({time, value[c], 0});
        lastTime = std::max(lastTime, time);
    }

    ClipTarget& t = TargetFor(clip, target);
    for (size_t c = 0; c < count; ++c) {
        const auto channel = static_cast<ClipChannel>(static_cast<uint8_t>(property.first) + c);
        // Catches overlap between whole and single-axis properties: after "localPosition", a curve
        // for "localPosition.y" on the same target collides on PositionY. WritePose keeps one
        // value per channel, so a second curve would silently overwrite the first.
        for (const auto& existing : t.curves) {
            if (existing.channel == channel)
                Fail(f.At("property"),
                     "animates a value that an earlier curve of the same target already animates");
        }
        t.curves.push_back({channel, AnimationCurve(interpolation, std::move(channels[c]))});
    }
}

// Reads one event and resolves its component and operation against the registry, so firing later
// needs no lookup by name for either. Component types must be registered before clips are parsed.
void ReadEvent(const nlohmann::json& j, const std::string& pointer, const std::string& file,
               const double* duration, AnimationClip& clip, double& lastTime) {
    Fields f(j, pointer);
    ClipEvent e;
    e.time = f.Time("time");
    if (duration && e.time > *duration + 1e-9) {
        Fail(f.At("time"),
             "is after the end of the clip (" + math::FormatFloat(static_cast<float>(*duration)) + " s)");
    }
    e.target = f.String("target", "");
    if (!f.Find("component")) Fail(f.At("component"), "is required");
    e.component = f.String("component", "");
    if (!f.Find("operation")) Fail(f.At("operation"), "is required");
    e.operation = f.String("operation", "");
    if (const nlohmann::json* args = f.Find("args")) e.args = *args;
    f.Finish();

    e.type = Registry().Find(e.component);
    if (!e.type) Fail(f.At("component"), "unknown component type '" + e.component + "'");
    e.bound = e.type->FindOperation(e.operation);
    if (!e.bound)
        Fail(f.At("operation"), "'" + e.component + "' has no bindable operation '" + e.operation + "'");
    ReadContext ctx;
    ctx.file = file;
    ctx.resolve = false;
    if (!e.bound->check(e.args, ctx, f.At("args"))) {
        Fail(ctx.error.jsonPath.empty() ? f.At("args") : ctx.error.jsonPath, ctx.error.message);
    }
    lastTime = std::max(lastTime, e.time);
    clip.events.push_back(std::move(e));
}

}  // namespace

AnimationClipParseResult ParseAnimationClip(const nlohmann::json& descriptor, std::string_view file) {
    AnimationClipParseResult result;
    auto clip = std::make_shared<AnimationClip>();
    try {
        Fields top(descriptor, "");
        double duration = 0;
        const bool hasDuration = top.Find("duration") != nullptr;
        if (hasDuration) duration = top.Time("duration");
        clip->loop = top.Bool("loop", false);
        const double* limit = hasDuration ? &duration : nullptr;
        double lastTime = 0;
        if (const nlohmann::json* curves = top.Find("curves")) {
            if (!curves->is_array()) Fail(top.At("curves"), "expected an array of curves");
            for (size_t i = 0; i < curves->size(); ++i) {
                ReadCurve((*curves)[i], JoinPath(top.At("curves"), i), std::string(file), limit, *clip,
                          lastTime);
            }
        }
        if (const nlohmann::json* events = top.Find("events")) {
            if (!events->is_array()) Fail(top.At("events"), "expected an array of events");
            for (size_t i = 0; i < events->size(); ++i) {
                ReadEvent((*events)[i], JoinPath(top.At("events"), i), std::string(file), limit, *clip,
                          lastTime);
            }
        }
        top.Finish();
        // Without a stated duration, keys up to 1 s and an event at 1.5 s make a clip of 1.5 s; a
        // clip with neither keys nor events gets 0.
        clip->duration = hasDuration ? duration : lastTime;
        // Playback scans events in this order; the stable sort lets events of equal time fire in
        // the file's order when playing forwards.
        std::stable_sort(clip->events.begin(), clip->events.end(),
                         [](const ClipEvent& a, const ClipEvent& b) { return a.time < b.time; });
    } catch (const ParseFault& fault) {
        result.error = {std::string(file), fault.pointer, fault.message};
        return result;
    }
    result.clip = std::move(clip);
    return result;
}

// --- library ---

AnimationClipLibrary& AnimationClipLibrary::Current() {
    return Engine::Current().State<AnimationClipLibrary>();
}

std::shared_ptr<const AnimationClip> AnimationClipLibrary::Load(std::string_view path, ContentError& error) {
    // A cached failure hands back its stored error, so each caller learns why the clip is missing;
    // `error` is left alone on success.
    if (auto it = cache_.find(path); it != cache_.end()) {
        if (!it->second.clip) error = it->second.error;
        return it->second.clip;
    }
    Entry entry;
    TemplateLibrary& content = TemplateLibrary::Current();
    nlohmann::json descriptor;
    if (content.ReadJson(path, descriptor, entry.error)) {
        AnimationClipParseResult parsed = ParseAnimationClip(descriptor, content.FileOf(path));
        if (parsed) {
            auto clip = std::make_shared<AnimationClip>(*parsed.clip);
            clip->path = std::string(path);
            entry.clip = std::move(clip);
        } else {
            entry.error = parsed.error;
        }
    }
    if (!entry.clip) error = entry.error;
    // Taken before the entry is moved into the cache. A failed entry is stored as well, so the
    // file is not read again until Clear.
    auto clip = entry.clip;
    cache_.emplace(std::string(path), std::move(entry));
    return clip;
}

}  // namespace rollover

#pragma once
// Animation clips: keyframed curves of transform, active flag and colour, plus timed events that
// call bound operations. A clip is parsed once from a content file ("Animations/SwingGate" is
// content/Animations/SwingGate.json), cached per engine and never changed afterwards; animators
// share it and keep their own playback state.
//
//   {"duration": 1, "loop": false,
//    "curves": [{"target": "Arm", "property": "localEulerAngles.z", "interpolation": "smooth",
//                "keys": [{"time": 0, "value": 0}, {"time": 1, "value": 90}]}],
//    "events": [{"time": 1, "target": "", "component": "Obstacle", "operation": "Open", "args": []}]}
//
// Top level: "duration" (s, >= 0; default: the time of the last key or event), "loop" (default
// false), "curves", "events". Curve: "target" (path of names below the animator's object, "" for
// the object itself; default ""), "property" (below), "interpolation" ("linear" (default), "smooth"
// or "step"), "keys" (at least one, {"time", "value"}, times strictly increasing and within the
// duration). Properties: "localPosition", "localEulerAngles" (degrees), "localScale" with [x, y, z]
// values, or one axis of them ("localPosition.y") with number values; "active" (true/false, always
// step); "color" (a colour value, [r, g, b(, a)] or "#rrggbb(aa)"). Event: "time" (within the
// duration), "target" (as for curves), "component" (a registered type name), "operation" (one of its
// bindable operations), "args" (constant arguments, default []). Unknown keys are errors.

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/content/ContentError.h"

namespace rollover {

struct TypeInfo;
struct OperationInfo;

// One animatable scalar. Vector and colour properties of the file are stored as their channels.
enum class ClipChannel : uint8_t {
    PositionX,
    PositionY,
    PositionZ,
    EulerX,
    EulerY,
    EulerZ,
    ScaleX,
    ScaleY,
    ScaleZ,
    Active,
    ColorR,
    ColorG,
    ColorB,
    ColorA,
    Count
};

enum class Interpolation : uint8_t {
    Linear,
    // Cubic Hermite; tangents are set from the neighbouring keys, flat at the ends and at turning
    // points, and limited so a segment never overshoots its two keys.
    Smooth,
    // Holds each key's value until the next key.
    Step
};

struct Keyframe {
    double time = 0;  // seconds from the clip's start
    float value = 0;
    float slope = 0;  // value per second; used by Smooth only
};

class AnimationCurve {
public:
    AnimationCurve() = default;
    // Keys must be non-empty with strictly increasing times (the parser checks this).
    AnimationCurve(Interpolation interpolation, std::vector<Keyframe> keys);

    // Before the first key: the first value; at or after the last key: the last value, exactly.
    [[nodiscard]] float Evaluate(double time) const;
    [[nodiscard]] Interpolation interpolation() const { return interpolation_; }
    [[nodiscard]] const std::vector<Keyframe>& keys() const { return keys_; }

private:
    Interpolation interpolation_ = Interpolation::Linear;
    std::vector<Keyframe> keys_;
};

// Every curve of one target object.
struct ClipTarget {
    std::string path;
    struct Curve {
        ClipChannel channel;
        AnimationCurve curve;
    };
    std::vector<Curve> curves;
};

struct ClipEvent {
    double time = 0;
    std::string target;
    std::string component;
    std::string operation;
    nlohmann::json args = nlohmann::json::array();
    // Looked up in the registry when the clip was read; the registry lives for the process.
    const TypeInfo* type = nullptr;
    const OperationInfo* bound = nullptr;
};

class AnimationClip {
public:
    std::string path;  // resource path; empty for a clip parsed from memory
    double duration = 0;
    bool loop = false;
    std::vector<ClipTarget> targets;  // in order of first mention in the file
    std::vector<ClipEvent> events;    // by time; events of equal time keep the file's order
};

struct AnimationClipParseResult {
    std::shared_ptr<const AnimationClip> clip;  // null on failure
    ContentError error;                         // names `file` and the JSON path of the bad value
    explicit operator bool() const { return clip != nullptr; }
};

// Reads a clip. Bound operations of events are checked against the component registry now, so a
// clip that names a missing component or operation, or arguments that do not fit, never loads.
[[nodiscard]] AnimationClipParseResult ParseAnimationClip(const nlohmann::json& descriptor,
                                                          std::string_view file);

// Clips by resource path, read through the engine's template library and kept for the engine's
// lifetime (failures too, so a bad file is read once).
class AnimationClipLibrary {
public:
    [[nodiscard]] static AnimationClipLibrary& Current();

    // The clip, or nullptr with the error.
    [[nodiscard]] std::shared_ptr<const AnimationClip> Load(std::string_view path, ContentError& error);
    // Forgets every clip (after content changed on disk or in the template library).
    void Clear() { cache_.clear(); }

private:
    struct Entry {
        std::shared_ptr<const AnimationClip> clip;
        ContentError error;
    };
    std::map<std::string, Entry, std::less<>> cache_;
};

}  // namespace rollover

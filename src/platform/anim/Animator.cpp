/*
 * Plays animation clips on an object and the objects below it. SetBool and Play choose a state,
 * and Enter rewinds it; the actual work waits for the next frame, when AnimatorSystem calls
 * Advance on each registered animator that is active. Advance moves the clip time with Step,
 * collecting the events it crosses, then writes the pose and fires those events last. pass_ ties
 * these together: Enter and OnDisable raise it, so an event that changes the state or disables the
 * animator cuts off the remaining events of the old pass. A FieldCodec reads and writes the states
 * as content.
 */
#include "platform/anim/Animator.h"

#include <algorithm>
#include <array>
#include <cmath>

#include "platform/anim/AnimatedColorSink.h"
#include "platform/anim/AnimatorSystem.h"
#include "platform/content/Registry.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"

// Playback keeps clip time in double seconds and treats times within kTimeEpsilon as equal, like the
// rest of the engine, so sixty frames of 1/60 s land exactly on a one-second clip's end.
//
// Event windows: a pass fires the events in (previous time, new time], and includes its first
// instant when it begins (a start, a restart or a loop's wrap), so an event at 0 fires once per
// loop and never twice. Backwards, the same with the interval mirrored.

namespace rollover {

namespace {

// A looping clip with a very short duration and a large speed could cross thousands of loops in
// a frame; past this many, the frame skips the remaining loops' events and keeps only the time.
constexpr int kMaxLoopsPerFrame = 100;

constexpr size_t Index(ClipChannel c) {
    return static_cast<size_t>(c);
}

// Events of `clip` with from < time <= to (from <= time when includeFrom), ascending.
void CollectForward(const AnimationClip& clip, double from, double to, bool includeFrom,
                    std::vector<const ClipEvent*>& due) {
    for (const ClipEvent& e : clip.events) {
        const bool afterStart = includeFrom ? e.time >= from - kTimeEpsilon : e.time > from + kTimeEpsilon;
        if (afterStart && e.time <= to + kTimeEpsilon) due.push_back(&e);
    }
}

// Events of `clip` with to <= time < from (time <= from when includeFrom), descending.
void CollectBackward(const AnimationClip& clip, double from, double to, bool includeFrom,
                     std::vector<const ClipEvent*>& due) {
    for (auto it = clip.events.rbegin(); it != clip.events.rend(); ++it) {
        const bool beforeStart =
            includeFrom ? it->time <= from + kTimeEpsilon : it->time < from - kTimeEpsilon;
        if (beforeStart && it->time >= to - kTimeEpsilon) due.push_back(&*it);
    }
}

}  // namespace

// --- controller ---

int Animator::SelectState() const {
    // The first state whose conditions all hold wins, so order in `states` is priority. A state
    // without conditions is a fallback, the first such one counting, wherever it stands. A
    // parameter that was never set reads as false, so {"open": false} holds from the start. With
    // no match and no fallback the result is -1, meaning no state.
    int fallback = -1;
    for (size_t i = 0; i < states.size(); ++i) {
        const AnimatorState& s = states[i];
        if (s.when.empty()) {
            if (fallback < 0) fallback = static_cast<int>(i);
            continue;
        }
        const bool holds = std::all_of(s.when.begin(), s.when.end(), [this](const auto& condition) {
            return GetBool(condition.first) == condition.second;
        });
        if (holds) return static_cast<int>(i);
    }
    return fallback;
}

// Selection runs again only when the value really changes, and the clip restarts only when the
// outcome differs from the current state. A change can thus leave a state entered through Play,
// since selection looks at the parameters alone.
void Animator::SetBool(const std::string& name, bool value) {
    const bool previous = GetBool(name);
    parameters_[name] = value;
    if (previous == value) return;
    chosen_ = true;
    const int next = SelectState();
    if (next != current_) Enter(next);
}

bool Animator::GetBool(std::string_view name) const {
    auto it = parameters_.find(name);
    return it != parameters_.end() && it->second;
}

// Restarts the state from its beginning even when it is the current one. An unknown name leaves
// playback as it was.
void Animator::Play(const std::string& stateName) {
    for (size_t i = 0; i < states.size(); ++i) {
        if (states[i].name == stateName) {
            chosen_ = true;
            Enter(static_cast<int>(i));
            return;
        }
    }
    Log::Warning("Animator on '" + name() + "' has no state '" + stateName + "'");
}

// Nothing is loaded, posed or fired here; fresh_ defers that to the next Advance. The bindings go
// because they match the old clip's targets by index, and the raised pass_ stops event firing that
// is under way.
void Animator::Enter(int state) {
    current_ = state;
    fresh_ = true;
    time_ = 0;
    ++pass_;
    bindings_.clear();
}

const AnimatorState* Animator::currentState() const {
    return current_ >= 0 && static_cast<size_t>(current_) < states.size()
               ? &states[static_cast<size_t>(current_)]
               : nullptr;
}

std::string_view Animator::currentStateName() const {
    const AnimatorState* s = currentState();
    return s ? std::string_view(s->name) : std::string_view();
}

const AnimationClip* Animator::CurrentClip() const {
    const AnimatorState* s = currentState();
    return s ? s->loaded.get() : nullptr;
}

double Animator::Rate() const {
    const AnimatorState* s = currentState();
    return s ? static_cast<double>(speed) * s->speed : 0.0;
}

double Animator::time() const {
    const AnimationClip* clip = CurrentClip();
    if (!clip) return 0;
    if (fresh_) return Rate() < 0 ? clip->duration : 0;
    return time_;
}

float Animator::normalizedTime() const {
    const AnimationClip* clip = CurrentClip();
    if (!clip || clip->duration <= 0) return 0;
    return static_cast<float>(time() / clip->duration);
}

bool Animator::isPlaying() const {
    const AnimationClip* clip = CurrentClip();
    if (!clip || !isActiveAndEnabled()) return false;
    if (clip->loop || fresh_) return true;
    // The exact comparisons work because Step snaps a non-looping clip to precisely 0 or the
    // duration.
    return Rate() < 0 ? time_ > 0 : time_ < clip->duration;
}

// --- lifecycle ---

void Animator::Awake() {
    if (!chosen_) current_ = SelectState();
}

AnimatorSystem::AnimatorSystem(Engine& engine) : engine_(engine) {
    hookId_ = engine_.AddPhaseHook(FramePhase::Animators, HookOrder::Animators, [this] { Advance(); });
}

AnimatorSystem::~AnimatorSystem() {
    engine_.RemovePhaseHook(hookId_);
}

void AnimatorSystem::Remove(Animator* a) {
    std::erase_if(animators_, [a](const Ref<Animator>& r) { return r.get() == a || !r; });
}

void AnimatorSystem::Advance() {
    // Animators started or stopped by an event take effect from the next frame; the snapshot
    // keeps this frame's walk stable.
    snapshot_ = animators_;
    const double dt = engine_.deltaTime();
    for (const Ref<Animator>& r : snapshot_) {
        if (Animator* a = r.get(); a && a->isActiveAndEnabled()) a->Advance(dt);
    }
    snapshot_.clear();
}

void Animator::OnEnable() {
    // Each enabling starts the current state from its beginning, so a re-enabled animator does not
    // resume where it stopped.
    Enter(current_);
    if (!registered_) {
        registered_ = true;
        object().engine().Module<AnimatorSystem>().Add(this);
    }
}

void Animator::OnDisable() {
    // Stops the event loop in Advance if one of its events, or the pose itself, disabled this
    // animator.
    ++pass_;
    if (registered_) {
        registered_ = false;
        object().engine().Module<AnimatorSystem>().Remove(this);
    }
}

// --- playback ---

void Animator::Bind(const AnimationClip& clip) {
    // One binding per clip target, at the same index. A path that is not found keeps an empty
    // binding, which WritePose skips, so the rest of the clip still plays.
    bindings_.assign(clip.targets.size(), Binding{});
    for (size_t i = 0; i < clip.targets.size(); ++i) {
        const std::string& path = clip.targets[i].path;
        Transform* t = path.empty() ? &transform() : transform().Find(path);
        if (t) {
            bindings_[i].object = &t->object();
        } else {
            Log::Warning("Animator on '" + name() + "': clip '" + clip.path + "' animates '" + path +
                         "', which is not below it");
        }
    }
}

void Animator::Advance(double deltaSeconds) {
    AnimatorState* state = current_ >= 0 && static_cast<size_t>(current_) < states.size()
                               ? &states[static_cast<size_t>(current_)]
                               : nullptr;
    if (!state) return;
    // The field codec loads the clip while reading; a state filled in another way is loaded here
    // on its first frame. The error is logged on that frame alone, though the load is tried again
    // on later ones.
    if (!state->loaded && !state->clip.empty()) {
        ContentError error;
        state->loaded = AnimationClipLibrary::Current().Load(state->clip, error);
        if (!state->loaded && fresh_) Log::Error(error.ToString());
    }
    const AnimationClip* clip = state->loaded.get();
    if (!clip) {
        fresh_ = false;
        return;
    }
    // Events are kept in the clip for as long as the engine lives, so pointers to them stay valid
    // even if an event changes the state.
    std::vector<const ClipEvent*> due;
    const double rate = Rate();
    // The first frame shows the starting instant and ignores the elapsed time, firing just the
    // events that lie there: at 0 forwards, at the duration backwards.
    if (fresh_) {
        fresh_ = false;
        Bind(*clip);
        time_ = rate < 0 ? clip->duration : 0;
        CollectForward(*clip, time_, time_, true, due);
    } else if (rate != 0 && deltaSeconds > 0) {
        Step(*clip, rate * deltaSeconds, due);
    }
    // Read before WritePose, which can deactivate this animator's object and so raise pass_; the
    // events of that frame are then dropped. Events come after the pose, so their operations find
    // the objects already moved.
    const unsigned pass = pass_;
    WritePose(*clip);
    for (const ClipEvent* e : due) {
        if (pass_ != pass || !isActiveAndEnabled()) break;
        Fire(*clip, *e);
    }
}

void Animator::Step(const AnimationClip& clip, double delta, std::vector<const ClipEvent*>& due) {
    const double end = clip.duration;
    if (!clip.loop) {
        // At 0.98 of a one-second clip, a delta of 0.05 is clamped to 1. The pose then rests on
        // the last key and no event repeats: the following window runs from 1 to 1 and is empty.
        double to = std::clamp(time_ + delta, 0.0, end);
        if (to >= end - kTimeEpsilon) to = end;
        if (to <= kTimeEpsilon) to = 0;
        if (delta > 0) {
            CollectForward(clip, time_, to, false, due);
        } else {
            CollectBackward(clip, time_, to, false, due);
        }
        time_ = to;
        return;
    }
    // A loop of no length would never use up the remaining time, so the clip stays on its one
    // pose.
    if (end <= kTimeEpsilon) return;
    double remaining = std::abs(delta);
    double at = time_;
    bool includeStart = false;
    int loops = 0;
    if (delta > 0) {
        while (true) {
            // A one-second loop at 0.9 moving by 0.25 collects (0.9, 1], wraps with 0.15 left,
            // collects [0, 0.15] and ends at 0.15. Landing on the end counts as a wrap, so the
            // time becomes 0 and events at both 1 and 0 fire in that frame.
            if (at + remaining < end - kTimeEpsilon) {
                CollectForward(clip, at, at + remaining, includeStart, due);
                at += remaining;
                break;
            }
            CollectForward(clip, at, end, includeStart, due);
            remaining = std::max(0.0, remaining - (end - at));
            at = 0;
            includeStart = true;
            if (++loops >= kMaxLoopsPerFrame) {
                at = std::fmod(remaining, end);
                break;
            }
        }
    } else {
        while (true) {
            if (at - remaining > kTimeEpsilon) {
                CollectBackward(clip, at, at - remaining, includeStart, due);
                at -= remaining;
                break;
            }
            CollectBackward(clip, at, 0, includeStart, due);
            remaining = std::max(0.0, remaining - at);
            at = end;
            includeStart = true;
            if (++loops >= kMaxLoopsPerFrame) {
                at = end - std::fmod(remaining, end);
                break;
            }
        }
    }
    time_ = at;
}

void Animator::WritePose(const AnimationClip& clip) {
    if (bindings_.size() != clip.targets.size()) Bind(clip);
    const AnimatedColorSink& colors = object().engine().State<AnimatedColorSink>();
    // Activation changes run callbacks (possibly this animator's own OnDisable), so they go last.
    std::vector<std::pair<Ref<Object>, bool>> activations;
    for (size_t i = 0; i < clip.targets.size(); ++i) {
        Object* target = bindings_[i].object.get();
        if (!target) continue;
        // `has` marks the channels with a curve, so an axis without one keeps the transform's
        // current value: a curve for "localPosition.y" leaves x and z alone.
        std::array<float, Index(ClipChannel::Count)> value{};
        std::array<bool, Index(ClipChannel::Count)> has{};
        for (const ClipTarget::Curve& c : clip.targets[i].curves) {
            value[Index(c.channel)] = c.curve.Evaluate(time_);
            has[Index(c.channel)] = true;
        }
        auto any = [&](ClipChannel first) {
            return has[Index(first)] || has[Index(first) + 1] || has[Index(first) + 2];
        };
        // Copies the animated axes of three channels starting at `first` into v.
        auto apply = [&](ClipChannel first, Vector3 v) {
            for (int axis = 0; axis < 3; ++axis) {
                if (has[Index(first) + axis]) v[axis] = value[Index(first) + axis];
            }
            return v;
        };
        Transform& t = target->transform();
        if (any(ClipChannel::PositionX)) t.SetLocalPosition(apply(ClipChannel::PositionX, t.localPosition()));
        // Angles read back from a rotation need not be those written, since z = 450 and z = 90 are
        // the same rotation. While the rotation is still the one written here, the remembered
        // angles are the base for axes without curves; if other code turned the object, its
        // present angles are.
        if (any(ClipChannel::EulerX)) {
            Binding& b = bindings_[i];
            const Vector3 base = b.wroteEuler && t.localRotation() == b.writtenRotation
                                     ? b.writtenEuler
                                     : t.localEulerAngles();
            b.writtenEuler = apply(ClipChannel::EulerX, base);
            t.SetLocalEulerAngles(b.writtenEuler);
            b.writtenRotation = t.localRotation();
            b.wroteEuler = true;
        }
        if (any(ClipChannel::ScaleX)) t.SetLocalScale(apply(ClipChannel::ScaleX, t.localScale()));
        // The red channel stands for all four, because "color" is the one property that yields
        // colour channels.
        if (has[Index(ClipChannel::ColorR)] && colors.write) {
            colors.write(*target,
                         Color(value[Index(ClipChannel::ColorR)], value[Index(ClipChannel::ColorG)],
                               value[Index(ClipChannel::ColorB)], value[Index(ClipChannel::ColorA)]));
        }
        if (has[Index(ClipChannel::Active)])
            activations.emplace_back(target, value[Index(ClipChannel::Active)] >= 0.5f);
    }
    for (auto& [target, active] : activations) {
        if (Object* o = target.get()) o->SetActive(active);
    }
}

// The target is looked up at firing time, not taken from the bindings, so changes in the hierarchy
// since the start count. The operation runs on the first component that is of the event's type; a
// missing object or component is logged and the other events go on.
void Animator::Fire(const AnimationClip& clip, const ClipEvent& event) {
    const std::string where = "Animation event " + event.component + "." + event.operation + " at " +
                              math::FormatFloat(static_cast<float>(event.time)) + " s of '" + clip.path +
                              "' on '" + name() + "'";
    Transform* t = event.target.empty() ? &transform() : transform().Find(event.target);
    if (!t) {
        Log::Error(where + ": no object '" + event.target + "' below it");
        return;
    }
    for (Component* c : t->object().GetComponents<Component>()) {
        if (!event.type->isInstance(*c)) continue;
        std::string error;
        if (!event.bound->invoke(*c, event.args, error)) Log::Error(where + ": " + error);
        return;
    }
    Log::Error(where + ": '" + t->object().name() + "' has no " + event.component);
}

// --- the editor field ---

bool FieldCodec<AnimatorState>::Read(const json& j, AnimatorState& out, ReadContext& ctx,
                                     const std::string& path) {
    if (!j.is_object()) return ctx.Fail(path, "expected a state {\"name\", \"clip\", \"speed\", \"when\"}");
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "name" && it.key() != "clip" && it.key() != "speed" && it.key() != "when") {
            return ctx.Fail(JoinPath(path, it.key()), "unknown field");
        }
    }
    out = AnimatorState{};
    auto name = j.find("name");
    if (name == j.end()) return ctx.Fail(JoinPath(path, "name"), "is required");
    if (!FieldCodec<std::string>::Read(*name, out.name, ctx, JoinPath(path, "name"))) return false;
    if (auto speed = j.find("speed"); speed != j.end()) {
        if (!FieldCodec<float>::Read(*speed, out.speed, ctx, JoinPath(path, "speed"))) return false;
    }
    if (auto when = j.find("when"); when != j.end()) {
        if (!when->is_object())
            return ctx.Fail(JoinPath(path, "when"), "expected {\"parameter\": true or false, ...}");
        for (auto it = when->begin(); it != when->end(); ++it) {
            bool value = false;
            if (!FieldCodec<bool>::Read(it.value(), value, ctx, JoinPath(JoinPath(path, "when"), it.key())))
                return false;
            out.when.emplace_back(it.key(), value);
        }
    }
    // Null and an empty string both mean a state without a clip, which animates nothing. Any other
    // path is loaded now, so a bad clip fails the content read instead of surfacing during play.
    if (auto clip = j.find("clip"); clip != j.end() && !clip->is_null()) {
        const std::string at = JoinPath(path, "clip");
        if (!FieldCodec<std::string>::Read(*clip, out.clip, ctx, at)) return false;
        if (!out.clip.empty()) {
            ContentError error;
            out.loaded = AnimationClipLibrary::Current().Load(out.clip, error);
            if (!out.loaded) return ctx.Fail(at, "bad clip '" + out.clip + "': " + error.ToString());
        }
    }
    return true;
}

// Mirrors Read: no clip is written as null, empty conditions are left out, and the loaded clip is
// not stored, since Read loads it again from the path.
json FieldCodec<AnimatorState>::Write(const AnimatorState& state, const WriteContext&) {
    json out = {{"name", state.name},
                {"clip", state.clip.empty() ? json(nullptr) : json(state.clip)},
                {"speed", FloatToJson(state.speed)}};
    if (!state.when.empty()) {
        json when = json::object();
        for (const auto& [parameter, value] : state.when) when[parameter] = value;
        out["when"] = std::move(when);
    }
    return out;
}

}  // namespace rollover

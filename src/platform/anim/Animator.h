#pragma once
// Animator: plays animation clips on its object and the objects below it, chosen by a small
// controller of states and boolean parameters.
//
// States are an ordered list; the active one is the first state whose conditions ("when") all
// hold, else the first state without conditions (the default); with neither, nothing plays.
// Conditions are looked at when a parameter changes value; Play(name) picks a state directly and
// keeps it until a parameter change selects another. Parameters not set yet read as false.
//
// Every frame, after tweens, each active and enabled animator moves its clip on by the frame's
// delta × speed × the state's speed and writes the clip's pose: only the values the clip has
// curves for. A negative speed plays backwards. A state begins from the clip's start (its end when
// playing backwards) and on the frame it begins shows that pose; so do OnEnable (activating the
// object, enabling the component), which restarts the current state. A non-looping clip holds its
// last pose (written every frame, like any other pose) and fires each event once per pass.
// Events crossed in one frame fire in time order (reverse order playing backwards), after the
// frame's pose is written; a state change made by one of them drops the rest.

#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/anim/AnimationClip.h"
#include "platform/content/Codecs.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"

namespace rollover {

struct AnimatorState {
    std::string name;
    std::string clip;  // resource path of the clip; empty for a state that animates nothing
    float speed = 1;   // multiplies the animator's speed
    // Parameter -> required value, sorted by name; empty for an unconditional state.
    std::vector<std::pair<std::string, bool>> when;
    // Loaded with the field, or on first use for states set from code.
    std::shared_ptr<const AnimationClip> loaded;
};

class Animator : public Component {
public:
    // --- editor fields ---
    std::vector<AnimatorState> states;
    // Playback rate: 1 is as authored, 0 stops the clip where it is, negative plays backwards. Read
    // every frame, so it may change at any time.
    float speed = 1;

    // Sets a parameter; when the value changes, the states' conditions are looked at again and a
    // different winner starts from its beginning.
    void SetBool(const std::string& name, bool value);
    [[nodiscard]] bool GetBool(std::string_view name) const;
    // Starts the named state from its beginning (also when it is the current one). An unknown name
    // is a warning in the log and changes nothing.
    void Play(const std::string& stateName);

    // The current state, or nullptr.
    [[nodiscard]] const AnimatorState* currentState() const;
    // The current state's name, or "" when there is none.
    [[nodiscard]] std::string_view currentStateName() const;
    // Seconds into the current clip (0 when there is none).
    [[nodiscard]] double time() const;
    // Position in the current clip, 0 at its start to 1 at its end (a looping clip wraps to 0).
    [[nodiscard]] float normalizedTime() const;
    // Active and enabled with a clip to play that has not reached its end in the direction it
    // plays (a looping clip never does).
    [[nodiscard]] bool isPlaying() const;

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;

    // Moves the clip on by `deltaSeconds` of frame time, writes the pose and fires events. Called by
    // the engine in the animator phase of each frame.
    void Advance(double deltaSeconds);

private:
    struct Binding {
        Ref<Object> object;
        // The last Euler angles written, kept so that animating one axis does not re-read the
        // others from a rotation whose decomposition may differ from the angles written.
        bool wroteEuler = false;
        Quaternion writtenRotation{1, 0, 0, 0};
        Vector3 writtenEuler{0, 0, 0};
    };

    int SelectState() const;
    void Enter(int state);
    const AnimationClip* CurrentClip() const;
    [[nodiscard]] double Rate() const;
    void Bind(const AnimationClip& clip);
    void Step(const AnimationClip& clip, double delta, std::vector<const ClipEvent*>& due);
    void WritePose(const AnimationClip& clip);
    void Fire(const AnimationClip& clip, const ClipEvent& event);

    std::map<std::string, bool, std::less<>> parameters_;
    int current_ = -1;
    bool chosen_ = false;  // a state was picked (by Play or a parameter) before Awake
    bool registered_ = false;
    // Set when the current state (re)begins; the next advance takes its start from the direction
    // of play and shows the first pose.
    bool fresh_ = true;
    // Counts (re)starts and disables, so an event that changes the state ends its pass's events.
    unsigned pass_ = 0;
    double time_ = 0;
    std::vector<Binding> bindings_;  // one per target of the current clip
};

template <>
struct FieldCodec<AnimatorState> {
    static std::string Name() { return "AnimatorState"; }
    // {"name": "Open", "clip": "Animations/GateOpen", "speed": 1, "when": {"Open": true}}; the clip
    // is loaded here, so a bad clip fails the template that names it.
    static bool Read(const json& j, AnimatorState& out, ReadContext& ctx, const std::string& path);
    static json Write(const AnimatorState& state, const WriteContext&);
};

}  // namespace rollover

#pragma once
// The wheel. It turns the values of its horizontal pan gesture recognizer into a move along the
// track (z) and a roll about its axle, kept inside its level's bounds, and reports moves and
// touches to its level. It also shows the selected wheel model and a rider decoration, and plays
// the sinking animation when it hits an obstacle.
//
// One pan value moves the wheel 1/100.8 units towards smaller z and rolls it -0.6 degrees.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "economy/Wheel.h"
#include "levels/ILevelView.h"
#include "platform/content/Codecs.h"
#include "platform/content/Registry.h"
#include "platform/math/Math.h"
#include "platform/physics/Rigidbody.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "player/Direction.h"
#include "player/IPlayer.h"
#include "player/PanGestureRecognizer.h"
#include "player/PlayerDecoration.h"

namespace rollover {

class Mesh;

struct WheelMeshes {
    std::shared_ptr<Mesh> tire;
    std::shared_ptr<Mesh> rim;
};

// {"tire": mesh path, "rim": mesh path}; both optional.
template <>
struct FieldCodec<WheelMeshes> {
    static std::string Name() { return "WheelMeshes"; }
    static bool Read(const json& j, WheelMeshes& out, ReadContext& ctx, const std::string& path);
    static json Write(const WheelMeshes& meshes, const WriteContext& context);
};

class Player : public Component, public IPanGestureRecognizer {
public:
    enum class Type : int32_t { Player = 0, AI = 1 };

    static constexpr float kUnitsPerValue = 1.0f / 100.8f;
    static constexpr float kDegreesPerValue = -0.6f;

    // Set by the level when it starts; the computer's wheel in a race has none.
    Ref<IPlayer> playerDelegate;
    // Set by the level when it starts. Fixed-step and per-frame work are skipped while this is empty.
    Ref<ILevelView> level;
    // Found on the first frame: the first horizontal recognizer on this object.
    Ref<PanGestureRecognizer> horizontalPanGesture;
    // Upward swipes on it make the wheel jump, when it is wired (see Start).
    Ref<PanGestureRecognizer> verticalPanGesture;
    // Carries the wheel's visuals; its rotation is reset by the fail animation.
    Ref<Object> wheelContainer;
    Ref<Object> tire;
    // y of the wheel when the fail animation started.
    float failAnimationY = 0;
    Ref<Rigidbody> rigidbody;
    // Accumulated Euler angles in degrees; x is the roll.
    Vector3 currentRotation{0, 0, 0};
    float lastPositionZ = 0;
    // Units per second along the track, positive towards right.
    float currentSpeed = 0;
    Direction direction = Direction::still;
    std::vector<WheelMeshes> wheelMeshes;
    Type type = Type::Player;
    // One child per PlayerDecoration::Type from Stickman (index 0).
    Ref<Object> decorationContainer;
    Ref<PlayerDecoration> decoration;
    // Holding a finger down drives the wheel at tapAndHoldSpeed instead of following the drag.
    bool isTapAndHold = false;
    float tapAndHoldSpeed = 10;

    [[nodiscard]] bool isJumping() const { return isJumping_; }
    [[nodiscard]] Wheel WheelType() const { return wheelType_; }

    // Rolls by value * -0.6 degrees (in full, even at a bound) and moves by value / 100.8 units
    // towards smaller z, clamped to the level's bounds.
    void MoveBy(float value);
    void RotateBy(float value);
    // Destroys every decal object below the wheel.
    void ClearDecals();
    // Shows the model at index `wheel` below the wheel object's first child's first child.
    void UpdateWheel(Wheel wheel);
    // Shows the decoration child at index `decorationType`; None hides all.
    void UpdateDecoration(PlayerDecoration::Type decorationType);
    // Makes the body kinematic and sinks the wheel 0.288 units over 0.3 s.
    void DisplayFailAnimation();
    // Undoes the sinking and hands the body back to the simulation.
    void Recover();

    bool PanGestureRecognizerShouldStartListening(PanGestureRecognizer& recognizer) override;
    void PanGestureRecognizerDidStartListening(PanGestureRecognizer& recognizer) override;
    void PanGestureRecognizerDidChangeValue(PanGestureRecognizer& recognizer, float value) override;
    void PanGestureRecognizerDidEndListening(PanGestureRecognizer& recognizer) override;

    void Start() override;
    void FixedUpdate() override;
    void Update() override;
    void LateUpdate() override;
    void OnCollisionEnter(Collision& collision) override;

private:
    void Jump(float value);
    void OnFailAnimationTween(float value);

    bool isJumping_ = false;
    // A physics step ran since the last per-frame work; the wheel only moves in physics steps.
    bool steppedSinceUpdate_ = true;
    // Game time of the last reading, for the speed over the frames since (negative: none yet).
    double lastReadTime_ = -1;
    Wheel wheelType_ = Wheel::RareA;
};

void RegisterPlayer(ComponentRegistry& registry);

}  // namespace rollover

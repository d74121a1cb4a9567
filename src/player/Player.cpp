/*
 * Moves the wheel by values rather than forces: drags, flings, tap-and-hold and the finish runs
 * all end in MoveBy, which turns the wheel and shifts its z within the level's bounds. Update then
 * derives direction and speed from the z actually reached, so movement by physics or by the level
 * counts too. The level's state, kind and bounds are read through ILevelView, while touches and
 * moves are reported to playerDelegate. Start has to run first, as it finds the body and attaches
 * the wheel to its horizontal recognizer.
 */
#include "player/Player.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "platform/loop/Engine.h"
#include "platform/render/Decal.h"
#include "platform/render/RenderTypes.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/tween/TweenService.h"

namespace rollover {

namespace {
constexpr float kFailSinkDepth = 0.288f;
constexpr double kFailSinkSeconds = 0.3;
// Compared with the distance between two readings, not with a speed.
constexpr float kStillThreshold = 0.001f;
// Share of the velocity kept per fixed step; at 50 steps a second about 8% is left after one
// second if nothing else pushes the wheel.
constexpr float kVelocityDamping = 0.95f;
}  // namespace

void Player::Start() {
    rigidbody = GetComponent<Rigidbody>();
    // Kept so that RotateBy can go on adding to x without reading angles back from the transform.
    currentRotation = transform().eulerAngles();
    lastPositionZ = transform().position().z;

    for (PanGestureRecognizer* recognizer : GetComponents<PanGestureRecognizer>()) {
        if (recognizer->direction == PanGestureRecognizer::Direction::horizontal) {
            horizontalPanGesture = recognizer;
            // The first horizontal recognizer found is the one used; the loop stops here and
            // leaves any further one unattached.
            recognizer->panDelegate = static_cast<IPanGestureRecognizer*>(this);
            break;
        }
    }

    // Without a remote configuration the defaults apply.
    const RemoteConfigService* config = Engine::Current().Service<RemoteConfigService>();
    // Bounded so that a stray value can neither stall the finish run nor throw the wheel past it.
    tapAndHoldSpeed =
        static_cast<float>(config ? config->GetIntInRange("tap_and_hold_speed", 10, 1, 50) : 10);
    // Jumping is off unless remote configuration allows it and the template has a vertical
    // recognizer for it.
    if (config && config->GetBool("allow_jump", false) && verticalPanGesture) {
        verticalPanGesture->panDelegate = static_cast<IPanGestureRecognizer*>(this);
    }
}

void Player::FixedUpdate() {
    // Lets the next Update take a new reading even if the wheel has not moved; Update clears it
    // again.
    steppedSinceUpdate_ = true;
    const ILevelView* lvl = level.get();
    if (!lvl) return;
    if (Rigidbody* body = rigidbody.get()) {
        body->SetVelocity(body->velocity() * kVelocityDamping);
        body->SetAngularVelocity(body->angularVelocity() * kVelocityDamping);
    }
    if (lvl->currentState() == LevelState::FinishTutorial) {
        MoveBy(1);
    } else if (isTapAndHold && lvl->currentState() == LevelState::Finishing) {
        MoveBy(tapAndHoldSpeed);
    }
}

void Player::Update() {
    const ILevelView* lvl = level.get();
    if (!lvl || lvl->currentState() == LevelState::Failed ||
        lvl->currentState() == LevelState::FinishTutorial)
        return;
    // Frames outnumber physics steps (60 against 50 a second): on a frame that ran no step the
    // wheel has not moved, and reading that as "still" would make a rolling wheel look stopped to
    // the camera triggers and smashables that check it. Such a frame keeps the last readings,
    // unless something else moved the wheel.
    const float z = transform().position().z;
    if (!steppedSinceUpdate_ && std::abs(z - lastPositionZ) < kStillThreshold) return;
    steppedSinceUpdate_ = false;
    const Direction before = direction;
    if (std::abs(z - lastPositionZ) < kStillThreshold) {
        direction = Direction::still;
    } else if (z < lastPositionZ) {
        direction = Direction::right;
    } else {
        direction = Direction::left;
    }
    if (direction != before) {
        nlohmann::json fields{{"z", z}, {"direction", DirectionName(direction)}};
        // A race's computer wheel is told apart from the player's.
        if (type == Type::AI) fields["wheel"] = "AI";
        Engine::Current().TraceEvent("player", std::move(fields));
    }
    // The speed covers every frame since the last reading. The first reading has no duration; the
    // speed keeps its value rather than becoming infinite.
    const double now = Engine::Current().time();
    // A negative lastReadTime_ is taken to mean no earlier reading, and the frame's own duration
    // stands in for the gap.
    const double dt = lastReadTime_ < 0 ? Engine::Current().deltaTime() : now - lastReadTime_;
    // Negated so that rolling right, towards smaller z, gives a positive speed: from 10 to 9.9 in
    // 0.02 s is 5.
    if (dt > 0) currentSpeed = static_cast<float>(-(z - lastPositionZ) / dt);
    lastReadTime_ = now;
    lastPositionZ = z;
    if (PlayerDecoration* d = decoration.get()) d->UpdateSpeed(currentSpeed);
}

void Player::LateUpdate() {
    // Keeps the rider upright while the wheel rolls beneath it.
    if (Object* container = decorationContainer.get()) container->transform().SetEulerAngles({0, 0, 0});
}

void Player::OnCollisionEnter(Collision& /*collision*/) {
    // Any contact that begins ends the jump, not just one with the track.
    isJumping_ = false;
}

void Player::RotateBy(float value) {
    currentRotation.x += value * kDegreesPerValue;
    // Writes the kept angles whole, so turning that physics gave the wheel in the meantime is
    // replaced.
    transform().SetEulerAngles(currentRotation);
}

void Player::MoveBy(float value) {
    // Turned before the bounds are applied, so a wheel held at a bound goes on spinning while its
    // z stays put.
    RotateBy(value);
    Vector3 p = transform().position();
    const float z = p.z - value * kUnitsPerValue;
    if (const ILevelView* lvl = level.get()) {
        // The right bound is the smaller z and the left bound the larger: with 0 and 100, a z of
        // -3 becomes 0.
        p.z = std::max(lvl->rightBound(), std::min(lvl->leftBound(), z));
    } else {
        p.z = z;
    }
    transform().SetPosition(p);
}

bool Player::PanGestureRecognizerShouldStartListening(PanGestureRecognizer& /*recognizer*/) {
    const ILevelView* lvl = level.get();
    if (!lvl) return false;
    using S = LevelState;
    const S s = lvl->currentState();
    // Loaded lets the first touch in before the level has started, which Race and Arena levels
    // refuse. Only Normal levels also take touches in FinishTutorial.
    switch (lvl->type()) {
        case LevelKind::Normal:
            return s == S::Loaded || s == S::Started || s == S::FinishTutorial;
        case LevelKind::Race:
        case LevelKind::Arena:
            return s == S::Started;
        case LevelKind::Chill:
        case LevelKind::Scale:
            return s == S::Loaded || s == S::Started;
    }
    return false;
}

void Player::PanGestureRecognizerDidStartListening(PanGestureRecognizer& recognizer) {
    // The vertical recognizer can report here too; its touches must not switch the constraints or
    // reach the delegate a second time.
    if (&recognizer != horizontalPanGesture.get()) return;
    // The wheel's own logic moves it along the track while touched; physics keeps only y.
    if (Rigidbody* body = rigidbody.get()) {
        body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezePositionZ |
                             RigidbodyConstraints::FreezeRotation);
    }
    if (IPlayer* d = playerDelegate.get()) d->PlayerDidStartTouching(*this);
}

void Player::PanGestureRecognizerDidEndListening(PanGestureRecognizer& recognizer) {
    if (&recognizer != horizontalPanGesture.get()) return;
    // Released: physics may roll the wheel along the track about its axle.
    if (Rigidbody* body = rigidbody.get()) {
        body->SetConstraints(RigidbodyConstraints::FreezePositionX | RigidbodyConstraints::FreezeRotationY |
                             RigidbodyConstraints::FreezeRotationZ);
    }
    // The recognizer computes its fling velocity just before this callback, so it can be discarded
    // here and the wheel does not glide on after the hold.
    if (isTapAndHold) recognizer.ForceStop();
    if (IPlayer* d = playerDelegate.get()) d->PlayerDidEndTouching(*this);
}

void Player::PanGestureRecognizerDidChangeValue(PanGestureRecognizer& recognizer, float value) {
    const ILevelView* lvl = level.get();
    if (!lvl || lvl->currentState() == LevelState::Failed) return;

    if (&recognizer == horizontalPanGesture.get()) {
        if (IPlayer* d = playerDelegate.get()) d->PlayerDidMove(*this);
        const LevelKind t = lvl->type();
        // Read after PlayerDidMove, so a change of state made during that call already counts for
        // this value.
        const LevelState s = lvl->currentState();
        if (isTapAndHold && (t == LevelKind::Normal || t == LevelKind::Chill) &&
            (s == LevelState::Started || s == LevelState::Loaded)) {
            // The finger's distance and direction no longer matter: even a finger held still,
            // which delivers 0, drives the wheel at this speed.
            value = tapAndHoldSpeed;
        }
        // A scale level moves the wheel itself.
        if (t != LevelKind::Scale) MoveBy(value);
    } else if (&recognizer == verticalPanGesture.get()) {
        // Waiting for the touch to end leaves just the fling values. Stopping the recognizer drops
        // the rest of the fling, so one flick gives one jump.
        if (value > 0 && !isJumping_ && !recognizer.IsTouching()) {
            recognizer.ForceStop();
            Jump(value);
        }
    }
}

void Player::Jump(float value) {
    if (isJumping_) return;
    // A value of 5 gives 0.5 and an upward speed of 10; from 7.5 on it stays at 0.75 and 15. The
    // speed replaces the body's own y velocity, so an earlier fall does not weaken the jump.
    const float m = std::min(value / 10.0f, 0.75f);
    Log::Info("Multiplier: " + math::FormatFloat(m));
    if (Rigidbody* body = rigidbody.get()) {
        const Vector3 v = body->velocity();
        body->SetVelocity({v.x, m * 20.0f, v.z});
    }
    isJumping_ = true;
}

void Player::ClearDecals() {
    for (Decal* decal : GetComponentsInChildren<Decal>(true)) {
        // A decal on the wheel object itself is removed alone, never the wheel with it.
        if (&decal->object() == &object()) {
            Object::Destroy(decal);
        } else {
            Object::Destroy(&decal->object());
        }
    }
}

void Player::UpdateWheel(Wheel wheel) {
    // Models are found by position: the first child of the first child holds one per Wheel value,
    // in the order of the enum. Reordering either breaks the match.
    Transform* first = transform().GetChild(0);
    Transform* models = first ? first->GetChild(0) : nullptr;
    if (models) {
        const int index = static_cast<int>(wheel);
        for (int i = 0; i < models->childCount(); ++i) models->GetChild(i)->object().SetActive(i == index);
    }
    // Recorded even when there are no models to switch.
    wheelType_ = wheel;
}

void Player::UpdateDecoration(PlayerDecoration::Type decorationType) {
    // Cleared first, so that a missing container or an index without a child leaves no decoration,
    // and Update stops sending speeds to the old one.
    decoration.reset();
    Object* container = decorationContainer.get();
    if (!container) return;
    const int index = static_cast<int>(decorationType);
    Transform& t = container->transform();
    for (int i = 0; i < t.childCount(); ++i) {
        Object& child = t.GetChild(i)->object();
        child.SetActive(i == index);
        if (i == index) decoration = child.GetComponent<PlayerDecoration>();
    }
}

void Player::DisplayFailAnimation() {
    // A kinematic body is not moved by gravity or contacts, which would otherwise work against the
    // tween's changes to y.
    if (Rigidbody* body = rigidbody.get()) body->SetIsKinematic(true);
    transform().SetEulerAngles({0, 0, 0});
    if (Object* container = wheelContainer.get()) container->transform().SetEulerAngles({0, 0, 0});
    Engine::Current()
        .tweens()
        .Value(object(), 0, 1, kFailSinkSeconds, [this](float v) { OnFailAnimationTween(v); })
        .SetEase(Ease::Linear);
    // The height the sink starts from and the one Recover returns to, so Recover relies on this
    // method having run before it.
    failAnimationY = transform().position().y;
}

void Player::OnFailAnimationTween(float value) {
    Vector3 p = transform().position();
    // Worked out from the stored height rather than the current y, so the number of tween steps
    // does not matter: at 0.5 the wheel is 0.144 down.
    p.y = failAnimationY - kFailSinkDepth * value;
    transform().SetPosition(p);
}

// Call once the sink is over, since a tween step that still runs would write y again. The height
// is restored before physics takes the body back, so it does not resume from the sunk position.
void Player::Recover() {
    Vector3 p = transform().position();
    p.y = failAnimationY;
    transform().SetPosition(p);
    if (Rigidbody* body = rigidbody.get()) body->SetIsKinematic(false);
}

bool FieldCodec<WheelMeshes>::Read(const json& j, WheelMeshes& out, ReadContext& ctx,
                                   const std::string& path) {
    if (!j.is_object()) return ctx.Fail(path, "expected {\"tire\": mesh, \"rim\": mesh}");
    // Checked before any mesh is read, so a misspelt key is reported at its own path and leaves
    // the output untouched.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "tire" && it.key() != "rim") return ctx.Fail(JoinPath(path, it.key()), "unknown key");
    }
    using MeshCodec = FieldCodec<std::shared_ptr<Mesh>>;
    // A key that is absent keeps the mesh already in the output. When the rim fails to read, the
    // tire may already have been replaced.
    if (auto t = j.find("tire");
        t != j.end() && !MeshCodec::Read(*t, out.tire, ctx, JoinPath(path, "tire"))) {
        return false;
    }
    if (auto r = j.find("rim"); r != j.end() && !MeshCodec::Read(*r, out.rim, ctx, JoinPath(path, "rim"))) {
        return false;
    }
    return true;
}

json FieldCodec<WheelMeshes>::Write(const WheelMeshes& meshes, const WriteContext& context) {
    using MeshCodec = FieldCodec<std::shared_ptr<Mesh>>;
    // Uses the same two names that Read accepts; a key added here has to be added there as well,
    // or Read rejects the result.
    return json{{"tire", MeshCodec::Write(meshes.tire, context)},
                {"rim", MeshCodec::Write(meshes.rim, context)}};
}

void RegisterPlayer(ComponentRegistry& registry) {
    registry.Enum<Player::Type>("Player.Type", {{"Player", Player::Type::Player}, {"AI", Player::Type::AI}});
    // The body and the horizontal recognizer are not fields, because Start finds them on the
    // object. The vertical recognizer has to come from content, and without it jumping stays off.
    registry.Add<Player>("Player")
        .Field("verticalPanGesture", &Player::verticalPanGesture)
        .Field("wheelContainer", &Player::wheelContainer)
        .Field("tire", &Player::tire)
        .Field("wheelMeshes", &Player::wheelMeshes)
        .Field("type", &Player::type)
        .Field("decorationContainer", &Player::decorationContainer)
        .Operation("ClearDecals", &Player::ClearDecals)
        .Operation("UpdateWheel", &Player::UpdateWheel)
        .Operation("UpdateDecoration", &Player::UpdateDecoration)
        .Operation("DisplayFailAnimation", &Player::DisplayFailAnimation)
        .Operation("Recover", &Player::Recover);
}

}  // namespace rollover

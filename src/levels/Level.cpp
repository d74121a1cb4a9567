/*
 * Runs one level: it gathers the objects below its root, moves the state through play to success
 * or failure, and reports to the level delegate. Start makes this level the receiver of the
 * wheel's, obstacles', smashables' and targets' callbacks, and those callbacks then cause most
 * state changes. Reaching the finish target turns Started into Finishing, which Update or the
 * CompleteLevel sequence turns into Succeed. Hitting an obstacle leads to Failed, from which
 * ApplySecondChance goes back to Started. The delegate, player and camera may be absent, so the
 * handlers check them before use.
 */
#include "levels/Level.h"

#include <algorithm>
#include <array>
#include <string>

#include "levels/LastSmashZoom.h"
#include "levels/MusicPlayer.h"
#include "levels/Obstacle.h"
#include "levels/Target.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Collider.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/CameraShake.h"
#include "platform/services/Haptics.h"
#include "platform/tween/TweenService.h"
#include "player/CameraTrigger.h"
#include "smashables/Smashable.h"
#include "smashables/SoundManager.h"

namespace rollover {

namespace {

// Span of the progress bar when the level has no finish target, and beyond the finish target.
constexpr float kFinishOvershoot = 2;
// Below this fling velocity a released wheel counts as stopped at the finish.
constexpr float kFinishVelocity = 0.05f;

constexpr Vector3 kTapAndHoldFinishOffset{-10, 6, 3};
constexpr Vector3 kTapAndHoldFinishRotation{15, 115, 0};

// Takes channels from 0 to 255 and returns them as fractions with full alpha: 204 becomes 0.8.
Color Rgb255(int r, int g, int b) {
    return {r / 255.0f, g / 255.0f, b / 255.0f, 1};
}

// Ambient sky colour per environment, indexed by value (None keeps the current one).
Color AmbientOf(Environment env) {
    switch (env) {
        case Environment::City:
            return Rgb255(204, 204, 204);
        case Environment::Jungle:
            return Rgb255(156, 156, 156);
        case Environment::Western:
            return Rgb255(200, 185, 170);
        case Environment::Snow:
            return Rgb255(111, 136, 183);
        case Environment::Desert:
            return Rgb255(160, 162, 125);
        case Environment::Japan:
            return Rgb255(130, 190, 190);
        case Environment::Farm:
            return Rgb255(140, 170, 180);
        case Environment::Badlands:
            return Rgb255(190, 155, 135);
        case Environment::Village:
            return Rgb255(111, 136, 183);
        case Environment::Temple:
            return Rgb255(130, 160, 165);
        case Environment::Chill:
            return Rgb255(156, 156, 156);
        case Environment::None:
            break;
    }
    return RenderSettings::Current().ambientLight;
}

const char* StateName(Level::State s) {
    // Kept in the order of the state enum, since the state's value is the index: 2 gives
    // "Started". A value past the end yields an empty string.
    static constexpr std::array<const char*, 8> kNames = {
        "Loaded", "CountDown", "Started", "FinishTutorial", "Finishing", "Succeed", "Failed", "PitStop"};
    const auto i = static_cast<size_t>(s);
    return i < kNames.size() ? kNames[i] : "";
}

Object* FirstDirectChildWithTag(Transform& root, std::string_view tag) {
    for (Transform* child : root.children()) {
        if (child->object().CompareTag(tag)) return &child->object();
    }
    return nullptr;
}

}  // namespace

// The level keeps its own copy because Start and UpdateState read it even without a player. Start
// uses it to decide whether to swap the finish, so it has to be set before Start runs.
void Level::SetIsTapAndHold(bool value) {
    isTapAndHold_ = value;
    if (Player* p = player.get()) p->isTapAndHold = value;
}

// Sets up the camera first, then the wheel and the obstacles, then the finish swap and the
// environment, and gathers smashables and targets after those. The progress range comes near the
// end because it needs the finish target found by the target loop. A level without a player or
// camera still gets through: the parts that need them are skipped.
void Level::Start() {
    camera_ = Camera::Main();
    Player* wheel = player.get();

    for (CameraTrigger* trigger : GetComponentsInChildren<CameraTrigger>()) {
        trigger->UpdateDefaults(defaultCameraOffset(), defaultCameraRotation());
        trigger->player = wheel;
    }

    if (Camera* cam = camera_.get()) {
        cam->transform().SetLocalEulerAngles(defaultCameraRotation());
        // Taken after the camera has been turned to its default, so that this rotation is the one
        // handed over as the rest pose.
        CameraShakeService::Current().SetRestRotation(cam->transform().rotation());
        // A tap-and-hold finish turns the shake off for its camera move; every level starts with it.
        if (CameraShaker* shaker = cam->GetComponent<CameraShaker>()) shaker->SetEnabled(true);
        cameraFollow = cam->GetComponent<CameraFollow>();
        if (CameraFollow* follow = cameraFollow.get()) {
            follow->offset = defaultCameraOffset();
            follow->target = wheel ? &wheel->object() : nullptr;
            follow->isPlaying = true;
        }
    }

    if (wheel) {
        wheel->playerDelegate = static_cast<IPlayer*>(this);
        wheel->level = this;
    }

    obstacles_.clear();
    for (Obstacle* obstacle : GetComponentsInChildren<Obstacle>()) {
        obstacle->obstacleDelegate = static_cast<IObstacle*>(this);
        obstacles_.emplace_back(obstacle);
    }

    if (isTapAndHold_ && type() == Type::Normal) ReplaceFinishForTapAndHold();

    UpdateEnvironment(environment);

    smashables_.clear();
    for (Smashable* smashable : GetComponentsInChildren<Smashable>()) {
        // The sum stops at the integer limit instead of overflowing when many smashables have very
        // large hp.
        totalHp_ = math::SaturatingAdd(totalHp_, smashable->hp);
        smashable->smashDelegate = static_cast<ISmashable*>(this);
        smashable->level = this;
        smashables_.emplace_back(smashable);
    }
    // Counting down starts from the total of all smashables gathered above; SmashableDidSmash
    // lowers it.
    leftHp_ = totalHp_;

    for (Target* target : GetComponentsInChildren<Target>()) {
        const Object& o = target->object();
        // The tag decides the role a target plays in TargetDidHitPlayer. If several share a tag,
        // the last one found takes the role. A target with another tag is still connected but
        // matches no branch there.
        if (o.CompareTag("FinishTarget")) {
            finishTarget_ = target;
        } else if (o.CompareTag("FinishTutorialTarget")) {
            finishTutorialTarget_ = target;
        } else if (o.CompareTag("KeyTarget")) {
            keyTarget_ = target;
        }
        target->targetDelegate = static_cast<ITarget*>(this);
    }

    startPosition = wheel ? wheel->transform().position().z : 0;
    const BoxCollider* finishBox = finishTarget_ ? finishTarget_->GetComponent<BoxCollider>() : nullptr;
    // With a start at 0 and a finish box at z 98, the end is 100, so z 50 reports a progress of
    // 0.5. A finish target without a box collider is treated like none: the end is then the start
    // plus 2, which keeps the progress division away from zero.
    endPosition = kFinishOvershoot + (finishBox ? finishBox->transform().position().z : startPosition);

    // Comes last so that an override of UpdateState finds the objects and the progress range in
    // place.
    UpdateState(State::Loaded);
}

void Level::ReplaceFinishForTapAndHold() {
    Transform& root = transform();
    // No tutorial stop and no diamonds in this mode.
    if (Object* tutorial = FirstDirectChildWithTag(root, "FinishTutorialTarget")) tutorial->SetActive(false);
    for (Transform* child : root.children()) {
        if (child->object().CompareTag("Diamond")) child->object().SetActive(false);
    }
    // The finish becomes the truck that drives the wheel away.
    Object* finish = FirstDirectChildWithTag(root, "FinishPref");
    if (!finish) return;
    auto truck = TemplateLibrary::Current().Get("Prefabs/Roads/finishPref2");
    // Without the truck template the ordinary finish stays in place, so the level can still be
    // completed.
    if (!truck) return;
    Object* instance = Instantiate(*truck, finish->transform().parent(), finish->transform().position());
    // Deactivated as well as destroyed, so that the targets and smashables gathered later this frame
    // come from the truck only.
    finish->SetActive(false);
    Object::Destroy(finish);
    // CompleteLevel starts the drive-away through this animator.
    if (instance) truckAnimator_ = instance->GetComponentInChildren<Animator>();
}

// While Started, reports progress each frame. While Finishing, it decides how the level ends: a
// finger still on the wheel starts the timed CompleteLevel sequence, and a released wheel
// completes the level once its velocity drops below kFinishVelocity. A missing player or gesture
// counts as stopped. Without a delegate nothing advances here, so Finishing then lasts until one
// is set.
void Level::Update() {
    ILevel* d = levelDelegate.get();
    if (!d) return;
    if (state == State::Finishing && !willCompleteFlag_) {
        Player* wheel = player.get();
        PanGestureRecognizer* pan = wheel ? wheel->horizontalPanGesture.get() : nullptr;
        if (pan && pan->IsTouching()) {
            // Keeps later frames from starting a second sequence or completing the level by the
            // other branch while the sequence waits.
            willCompleteFlag_ = true;
            StartSequence(CompleteLevel());
        } else if (!pan || pan->GetVelocity() < kFinishVelocity) {
            // Leaving Finishing before the report means that this branch does not run again on the
            // next frame.
            UpdateState(State::Succeed);
            d->LevelDidComplete(*this, 1);
        }
    } else if (state == State::Started) {
        UpdateLevelProgress();
    }
}

// Ends the level after 1 s, or after 2 s in tap-and-hold mode: 0.7 s before the truck sets off and
// 1.3 s for its drive.
Sequence Level::CompleteLevel() {
    if (isTapAndHold_) {
        co_await Wait(0.7);
        if (Animator* truck = truckAnimator_.get()) truck->SetBool("TruckAnim", true);
        co_await Wait(1.3);
    } else {
        co_await Wait(1);
    }
    UpdateState(State::Succeed);
    // Fetched after the waits, since the delegate may have changed or gone in the meantime.
    if (ILevel* d = levelDelegate.get()) d->LevelDidComplete(*this, 1);
}

void Level::UpdateLevelProgress() {
    Player* wheel = player.get();
    ILevel* d = levelDelegate.get();
    if (!wheel || !d) return;
    // The value is not clamped: it is below 0 behind the start and above 1 past the end. The 0
    // passed below is the AI's progress, as this class has no opponent.
    const float progress = (wheel->transform().position().z - startPosition) / (endPosition - startPosition);
    d->LevelDidProgress(*this, progress, 0);
}

// Stores and traces the state, and for a tap-and-hold finish of a normal level also starts the
// camera move. The transition itself is not checked, so callers test the current state first where
// it matters.
void Level::UpdateState(State newState) {
    state = newState;
    object().engine().TraceEvent("level_state", {{"state", StateName(newState)}});
    if (!(isTapAndHold_ && type() == Type::Normal && newState == State::Finishing)) return;
    if (Camera* cam = camera_.get()) {
        if (CameraShaker* shaker = cam->GetComponent<CameraShaker>()) shaker->SetEnabled(false);
    }
    TweenService& tweens = Engine::Current().tweens();
    // Offset and rotation run as two linear tweens of 1 s each, so they arrive together. The
    // offset goes through CameraFollow, while the rotation is written straight to the camera.
    tweens
        .ValueVector(object(), defaultCameraOffset(), kTapAndHoldFinishOffset, 1,
                     [this](Vector3 v) { OnCameraOffsetTween(v); })
        .SetEase(Ease::Linear);
    tweens
        .ValueVector(object(), defaultCameraRotation(), kTapAndHoldFinishRotation, 1,
                     [this](Vector3 v) { OnCameraRotationTween(v); })
        .SetEase(Ease::Linear);
}

void Level::OnCameraOffsetTween(const Vector3& value) {
    if (CameraFollow* follow = cameraFollow.get()) follow->offset = value;
}

void Level::OnCameraRotationTween(const Vector3& value) {
    if (Camera* cam = camera_.get()) cam->transform().SetEulerAngles(value);
}

// Can be called again to switch environments, as it removes the previous scenery first. None
// leaves a plain green background with no scenery, and the road materials and ambient light stay
// as they were. The main camera is looked up here rather than taken from camera_, so the method
// does not depend on Start having run.
void Level::UpdateEnvironment(Environment env) {
    if (Object* old = environmentObj_.get()) Object::Destroy(old);
    environmentObj_.reset();

    Camera* cam = Camera::Main();
    if (env == Environment::None) {
        if (cam) {
            cam->clearFlags = CameraClearFlags::SolidColor;
            cam->backgroundColor = {0, 1, 0, 1};
        }
    } else {
        if (cam) {
            cam->clearFlags = CameraClearFlags::Sky;
            cam->backgroundColor = Rgb255(104, 114, 127);
        }
        const std::string name(EnvironmentName(env));
        // City, for example, loads "Environments/CityEnvironment" as a child of the level, so the
        // scenery belongs to the level's hierarchy.
        environmentObj_ = Instantiate("Environments/" + name + "Environment", &transform());
        ApplyRoadMaterials(env);
        RenderSettings::Current().ambientLight = AmbientOf(env);
    }
    environment = env;
    if (MusicPlayer* music = MusicPlayer::Instance()) music->PlayFor(env);
}

void Level::PlayerDidMove(Player& /*player*/) {
    if (playerDidMoveBefore_) return;
    ILevel* d = levelDelegate.get();
    if (!d) return;
    // Set after the delegate check, so a move made while there is no delegate does not use up the
    // one report, and before the call, so a move during the report does not repeat it.
    playerDidMoveBefore_ = true;
    d->LevelDidMovePlayerFirstTime(*this);
}

void Level::PlayerDidStartTouching(Player& /*player*/) {
    // A touch matters here just while the tutorial stop is showing; it resumes play and hides the
    // tutorial.
    if (state != State::FinishTutorial) return;
    UpdateState(State::Started);
    if (ILevel* d = levelDelegate.get()) d->LevelDidHideTutorial(*this);
}

void Level::PlayerDidEndTouching(Player& /*player*/) {}

void Level::SmashableDidSmash(Smashable& /*smashable*/, int /*beforeHp*/, int /*currentHp*/) {
    // Each report takes off one point, whatever hp values it carries: with a total of 3, the third
    // report reaches 0 and plays the zoom. Reports beyond the total leave it at 0.
    leftHp_ = std::max(0, leftHp_ - 1);
    if (leftHp_ == 0 && state == State::Started) {
        if (Camera* cam = camera_.get()) LastSmashZoom::Play(*cam);
    }
    if (ILevel* d = levelDelegate.get()) d->LevelDidSmash(*this);
}

void Level::ObstacleDidHitPlayer(Obstacle& obstacle) {
    // Once the level has failed or is finishing, further hits are ignored, so one crash gives one
    // failure report.
    if (state != State::Started) return;
    UpdateState(State::Failed);
    if (Player* wheel = player.get()) wheel->DisplayFailAnimation();
    failSound = Object::FindObjectOfType<SoundManager>();
    if (SoundManager* sounds = failSound.get()) {
        if (AudioSource* source = sounds->GetComponent<AudioSource>()) source->Play();
    }
    HapticService::Current().PlayFailure();
    Transform* parent = obstacle.transform().parent();
    // If the part that was hit sits under a parent tagged as an obstacle, the parent is
    // remembered, so that a second chance clears the whole obstacle and not just that part.
    hitObstacle_ = parent && parent->object().CompareTag("Obstacle") ? &parent->object() : &obstacle.object();
    if (ILevel* d = levelDelegate.get()) d->LevelDidFail(*this);
}

// Tells targets apart by comparing them with the references stored in Start, not by reading the
// tag again. The finish starts Finishing, the tutorial target pauses play, and the key is
// collected. Each change depends on the current state, so a contact at another time does not move
// the level on.
void Level::TargetDidHitPlayer(Target& target) {
    object().engine().TraceEvent("target", {{"tag", target.object().tag()}});
    ILevel* d = levelDelegate.get();
    if (&target == finishTarget_.get()) {
        if (state == State::Started) {
            UpdateState(State::Finishing);
        } else if (state == State::FinishTutorial) {
            // The wheel can reach the finish with the tutorial still showing, so it is hidden
            // before the state changes.
            if (d) d->LevelDidHideTutorial(*this);
            UpdateState(State::Finishing);
        }
        HapticService::Current().PlaySuccess();
    } else if (&target == finishTutorialTarget_.get()) {
        // The tutorial stop happens once per level; without the flag, touching the target again
        // after resuming would stop the wheel again.
        if (state != State::Started || tutorialDone_) return;
        tutorialDone_ = true;
        if (Player* wheel = player.get()) {
            if (PanGestureRecognizer* pan = wheel->horizontalPanGesture.get()) pan->ForceStop();
        }
        UpdateState(State::FinishTutorial);
        if (d) d->LevelDidDisplayTutorial(*this);
    } else if (&target == keyTarget_.get()) {
        if (state != State::Started) return;
        didCollectKey_ = true;
        Animator* keyAnimator = target.GetComponentInChildren<Animator>();
        // The key flies with the camera while it plays its collect animation.
        if (Camera* cam = Camera::Main()) target.transform().SetParent(&cam->transform());
        if (keyAnimator) keyAnimator->SetBool("KeyAnim", true);
        // With its collider gone, the key cannot be hit a second time while it flies along.
        if (BoxCollider* box = target.GetComponent<BoxCollider>()) Object::Destroy(box);
        // The 3 s delay leaves time for the collect animation.
        Object::Destroy(&target.object(), 3);
        if (d) d->LevelDidCollectKey(*this);
    }
}

void Level::TargetDidHitAIPlayer(Target& /*target*/) {}

// Continues a failed level from where it stands: the smash count, the collected key and the
// wheel's position are not touched. The obstacle is removed before play resumes, so that it does
// not fail the level again. The reference is empty if nothing was hit, and then just the state
// changes.
void Level::ApplySecondChance() {
    if (Object* obstacle = hitObstacle_.get()) Object::Destroy(obstacle);
    hitObstacle_.reset();
    isSecondChance_ = true;
    UpdateState(State::Started);
}

// Makes the level's enums, fields and second-chance operation reachable by name. The strings are
// the names content uses, so renaming one here means changing the content that refers to it.
void RegisterLevel(ComponentRegistry& registry) {
    registry.Enum<Level::Type>("Level.Type", {{"Normal", Level::Type::Normal},
                                              {"Race", Level::Type::Race},
                                              {"Arena", Level::Type::Arena},
                                              {"Chill", Level::Type::Chill},
                                              {"Scale", Level::Type::Scale}});
    registry.Enum<Level::State>("Level.State", {{"Loaded", Level::State::Loaded},
                                                {"CountDown", Level::State::CountDown},
                                                {"Started", Level::State::Started},
                                                {"FinishTutorial", Level::State::FinishTutorial},
                                                {"Finishing", Level::State::Finishing},
                                                {"Succeed", Level::State::Succeed},
                                                {"Failed", Level::State::Failed},
                                                {"PitStop", Level::State::PitStop}});
    registry.Add<Level>("Level")
        .Field("environment", &Level::environment)
        .Field("player", &Level::player)
        .Field("generateEmojiOnSmash", &Level::generateEmojiOnSmash)
        .Field("isBonusLevel", &Level::isBonusLevel)
        .Field("leftBounds", &Level::leftBounds)
        .Field("rightBounds", &Level::rightBounds)
        .Operation("ApplySecondChance", &Level::ApplySecondChance);
}

}  // namespace rollover

#pragma once
// A level: the root of one level template. On its first frame it gathers the wheel, smashables,
// obstacles, targets and camera triggers below it and becomes their delegate; it then runs the
// level state machine, reports progress and outcomes to its ILevel, switches the environment and
// drives the finish. The modes derive from it and override its virtual operations.

#include <cstdint>
#include <vector>

#include "levels/Environment.h"
#include "levels/ILevel.h"
#include "levels/ILevelView.h"
#include "levels/IObstacle.h"
#include "levels/ITarget.h"
#include "platform/anim/Animator.h"
#include "platform/content/Registry.h"
#include "platform/loop/Sequence.h"
#include "platform/math/Math.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "player/CameraFollow.h"
#include "player/IPlayer.h"
#include "player/Player.h"
#include "smashables/ISmashable.h"

namespace rollover {

class MenuManager;
class Obstacle;
class Smashable;
class SoundManager;
class Target;

class Level : public Component,
              public ILevelView,
              public IPlayer,
              public ISmashable,
              public IObstacle,
              public ITarget {
public:
    using Type = LevelKind;
    using State = LevelState;

    Environment environment = Environment::City;
    Ref<Player> player;
    Ref<SoundManager> failSound;
    Ref<ILevel> levelDelegate;
    Ref<CameraFollow> cameraFollow;
    State state = State::Loaded;
    Ref<MenuManager> menuManager;
    bool generateEmojiOnSmash = false;
    bool isBonusLevel = false;
    // Limits of the wheel's travel: leftBounds is the larger z, rightBounds the smaller.
    float leftBounds = 0;
    float rightBounds = 0;

    // Writing also sets the wheel's steering mode.
    [[nodiscard]] bool isTapAndHold() const { return isTapAndHold_; }
    void SetIsTapAndHold(bool value);
    [[nodiscard]] bool IsSecondChance() const { return isSecondChance_; }
    [[nodiscard]] bool DidCollectKey() const { return didCollectKey_; }

    [[nodiscard]] virtual Vector3 defaultCameraOffset() const { return {-4.62f, 1.3f, 3.0f}; }
    // Euler degrees.
    [[nodiscard]] virtual Vector3 defaultCameraRotation() const { return {15.0f, 135.0f, 0.0f}; }
    [[nodiscard]] bool shakeOnSmash() const override { return true; }
    [[nodiscard]] Type type() const override { return Type::Normal; }

    // ILevelView.
    [[nodiscard]] State currentState() const final { return state; }
    [[nodiscard]] float leftBound() const final { return leftBounds; }
    [[nodiscard]] float rightBound() const final { return rightBounds; }
    [[nodiscard]] Transform& rootTransform() final { return transform(); }

protected:
    // Reports the wheel's place between start and finish.
    virtual void UpdateLevelProgress();

public:
    virtual void UpdateState(State newState);
    virtual void UpdateEnvironment(Environment env);
    void PlayerDidStartTouching(Player& player) override;
    void PlayerDidEndTouching(Player& player) override;
    void SmashableDidSmash(Smashable& smashable, int beforeHp, int currentHp) override;
    void TargetDidHitPlayer(Target& target) override;
    void TargetDidHitAIPlayer(Target& target) override;

    void PlayerDidMove(Player& player) final;
    void ObstacleDidHitPlayer(Obstacle& obstacle) final;
    // Removes the obstacle that failed the level and resumes it.
    void ApplySecondChance();

    void Start() override;
    void Update() override;

protected:
    // World z of the wheel at load, and the z at which progress reaches 1.
    float startPosition = 0;
    float endPosition = 0;

private:
    Sequence CompleteLevel();
    void OnCameraOffsetTween(const Vector3& value);
    void OnCameraRotationTween(const Vector3& value);
    void ReplaceFinishForTapAndHold();

    Ref<Object> environmentObj_;
    std::vector<Ref<Smashable>> smashables_;
    std::vector<Ref<Obstacle>> obstacles_;
    Ref<Target> finishTarget_;
    Ref<Target> finishTutorialTarget_;
    Ref<Target> keyTarget_;
    Ref<Camera> camera_;
    int totalHp_ = 0;
    int leftHp_ = 0;
    bool tutorialDone_ = false;
    bool isSecondChance_ = false;
    bool didCollectKey_ = false;
    bool willCompleteFlag_ = false;
    bool playerDidMoveBefore_ = false;
    Ref<Object> hitObstacle_;
    bool isTapAndHold_ = false;
    Ref<Animator> truckAnimator_;
};

void RegisterLevel(ComponentRegistry& registry);

}  // namespace rollover

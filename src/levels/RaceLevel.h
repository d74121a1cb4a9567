#pragma once
// A race: the player's wheel against the computer's wheel (its Player type AI, its collider tagged
// "AIPlayer"), which the level drives itself. Accepting the race moves it to CountDown; the HUD
// counts 3, 2, 1, GO! and the race starts on GO!. From then on the computer's wheel rolls at a
// constant speed, drawn when the level starts, until it reaches its own finish target (tagged
// "AIFinishTarget"); its arrival changes nothing else. The player wins by reaching the finish as in
// a normal level, whoever arrives first, and fails on an obstacle.

#include <optional>

#include "levels/Level.h"

namespace rollover {

class RaceLevel : public Level {
public:
    // The pan value the computer's wheel gets each physics step. Drawn from 10, 11 and 12 when the
    // level starts.
    static constexpr int kMinSpeed = 10;
    static constexpr int kMaxSpeed = 12;

    Ref<Player> ai;
    float speed = kMaxSpeed;

    [[nodiscard]] Vector3 defaultCameraOffset() const override { return {-8.0f, 4.7f, 2.3f}; }
    [[nodiscard]] Vector3 defaultCameraRotation() const override { return {20.0f, 110.0f, 0.0f}; }
    [[nodiscard]] Type type() const override { return Type::Race; }
    [[nodiscard]] bool DidAICompleteLevel() const { return didAICompleteLevel_; }
    [[nodiscard]] const Target* AIFinishTarget() const { return aiFinishTarget_.get(); }

    void UpdateState(State newState) override;
    // Whatever is asked for, a random environment other than the previous race's.
    void UpdateEnvironment(Environment env) override;
    void TargetDidHitAIPlayer(Target& target) override;

    void Start() override;
    void FixedUpdate() override;

    // The environment the last race level was given in this process (empty before the first).
    [[nodiscard]] static std::optional<Environment> LastLoadedEnvironment();

protected:
    // Both wheels measured against the player's start and finish, unclamped.
    void UpdateLevelProgress() override;

private:
    // Shows `count` (GO! at 0, when the race starts) and one second later the next step; hides
    // the countdown a second after GO!.
    Sequence UpdateCountDown(int count);

    Ref<Target> aiFinishTarget_;
    bool didAICompleteLevel_ = false;
};

void RegisterRaceLevel(ComponentRegistry& registry);

}  // namespace rollover

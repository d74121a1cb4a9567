/*
 * Runs a race on top of Level: it moves the computer's wheel on physics steps, reports the
 * progress of both wheels and counts down to the start. Entering CountDown starts a sequence that
 * itself calls UpdateState(Started), and from then on FixedUpdate drives the opponent until its
 * finish target reports it. Without an opponent the race still runs, with the second progress
 * value at 0.
 */
#include "levels/RaceLevel.h"

#include <array>
#include <string>
#include <vector>

#include "levels/Target.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "ui/MenuManager.h"

namespace rollover {

namespace {

struct LastRaceEnvironment {
    std::optional<Environment> value;
};

}  // namespace

std::optional<Environment> RaceLevel::LastLoadedEnvironment() {
    return Engine::Current().State<LastRaceEnvironment>().value;
}

void RaceLevel::Start() {
    Level::Start();
    Player* opponent = ai.get();
    if (opponent) {
        // No delegate: the computer's wheel reports nothing to the level.
        opponent->level = this;
    } else {
        Log::Error("RaceLevel '" + object().name() + "' has no computer wheel; the race runs without one");
    }
    // The upper bound is exclusive, hence the + 1: Range(10, 13) yields 10, 11 or 12. The draw
    // replaces any speed loaded through the registered field.
    speed = static_cast<float>(Random::Range(kMinSpeed, kMaxSpeed + 1));
    for (Target* target : GetComponentsInChildren<Target>()) {
        if (target->object().CompareTag("AIFinishTarget")) aiFinishTarget_ = target;
    }
    if (opponent && !aiFinishTarget_) {
        Log::Warning("RaceLevel '" + object().name() +
                     "' has no AIFinishTarget; the computer wheel rolls on to the level's bound");
    }
    object().engine().TraceEvent("race", {{"speed", speed}});
}

void RaceLevel::FixedUpdate() {
    // Finishing is included so that the opponent keeps rolling while the player's finish plays
    // out.
    if (state != State::Started && state != State::Finishing) return;
    if (didAICompleteLevel_) return;
    if (Player* opponent = ai.get()) opponent->MoveBy(speed);
}

void RaceLevel::UpdateLevelProgress() {
    Player* wheel = player.get();
    ILevel* d = levelDelegate.get();
    if (!wheel || !d) return;
    const float span = endPosition - startPosition;
    // With a start of 10 and an end of 110, a wheel at z 60 gives 0.5 and one at z 120 gives 1.1.
    const float progress = (wheel->transform().position().z - startPosition) / span;
    const Player* opponent = ai.get();
    const float aiProgress = opponent ? (opponent->transform().position().z - startPosition) / span : 0;
    d->LevelDidProgress(*this, progress, aiProgress);
}

void RaceLevel::UpdateState(State newState) {
    Level::UpdateState(newState);
    if (newState == State::CountDown) StartSequence(UpdateCountDown(3));
}

// Started with 3, it shows 3, 2 and 1 at 0, 1 and 2 seconds and GO! at 3; at 4 seconds count is
// -1, which hides the countdown and ends the sequence.
Sequence RaceLevel::UpdateCountDown(int count) {
    // The menus are looked up at every step: a step waits a second, and the level (which owns this
    // sequence) may be replaced in the meantime, ending it.
    for (;; --count) {
        MenuManager* m = menuManager.get();
        if (m) m->DisplayRaceCountdown(true);
        if (count >= 1) {
            if (m) m->UpdateRaceCountdown(std::to_string(count));
        } else if (count == 0) {
            if (m) m->UpdateRaceCountdown("GO!");
            // Outside the menu check, so a race without a MenuManager still starts and only loses
            // the display.
            UpdateState(State::Started);
        } else {
            if (m) m->DisplayRaceCountdown(false);
            co_return;
        }
        co_await Wait(1);
    }
}

void RaceLevel::UpdateEnvironment(Environment /*env*/) {
    Level::UpdateEnvironment(PickEnvironmentOtherThan(object().engine().State<LastRaceEnvironment>().value));
}

void RaceLevel::TargetDidHitAIPlayer(Target& target) {
    Level::TargetDidHitAIPlayer(target);
    // When no tagged target was found, aiFinishTarget_ is null and matches no target, so the flag
    // stays false.
    if (&target != aiFinishTarget_.get() || didAICompleteLevel_) return;
    didAICompleteLevel_ = true;
    object().engine().TraceEvent("race_ai_finished");
}

void RegisterRaceLevel(ComponentRegistry& registry) {
    registry.Add<RaceLevel, Level>("RaceLevel").Field("ai", &RaceLevel::ai).Field("speed", &RaceLevel::speed);
}

}  // namespace rollover

#pragma once
// The timed smash arena: a short stage the wheel rolls back and forth on for a 20-second clock.
// Every first smash of an object makes a new one grow at a free spot of the stage, and all but the
// newest few objects sink away. Progress is the smash count against 60; the camera leans towards
// either end of the stage instead of trailing the wheel. The level succeeds when the clock is out.

#include <optional>
#include <vector>

#include "levels/Level.h"
#include "platform/content/Codecs.h"

namespace rollover {

class ArenaLevel : public Level {
public:
    // An interval of z coordinates.
    struct Range {
        float start = 0;
        float end = 0;
        Range() = default;
        Range(float center, float width) : start(center - width / 2), end(center + width / 2) {}
    };

    // Seconds the clock runs, and the smash count that fills the progress bar.
    static constexpr int duration = 20;
    static constexpr int totalSmashCount = 60;

    Vector3 leftCameraOffset{-10, 4, -1};
    Vector3 leftCameraRotation{20, 80, 0};
    Vector3 rightCameraOffset{-10, 4, 1};
    Vector3 rightCameraRotation{20, 100, 0};
    std::vector<Ref<Object>> initialSmashables;
    std::vector<TemplateRef> spawnData;
    bool randomizeSpawnData = false;
    int spawnIndex = 0;
    int maxVisibleSmashables = 10;
    // New objects appear between these z values: leftSpawnBound is the larger.
    float leftSpawnBound = 0;
    float rightSpawnBound = 0;
    int currentDuration = 0;
    int currentSmashCount = 0;

    // The environment of the previous arena of this run; the next one picks another.
    static std::optional<Environment> lastLoadedEnvironment;

    [[nodiscard]] Vector3 defaultCameraOffset() const override { return {-10, 4, 0}; }
    [[nodiscard]] Vector3 defaultCameraRotation() const override { return {20, 90, 0}; }
    [[nodiscard]] bool shakeOnSmash() const override { return false; }
    [[nodiscard]] Type type() const override { return Type::Arena; }

    void UpdateState(State newState) override;
    void UpdateEnvironment(Environment env) override;
    void SmashableDidSmash(Smashable& smashable, int beforeHp, int currentHp) override;

    // The z for the next object: random within a free stretch of the spawn bounds, clear of the
    // wheel and (when asked) of the objects on the stage.
    float GetSpawnPosition(bool calculateCurrentSmashables);
    // The free stretches between the spawn bounds once the occupied intervals are merged; empty
    // when nothing is free.
    [[nodiscard]] static std::vector<Range> FreeRanges(std::vector<Range> occupied, float rightBound,
                                                       float leftBound);

    // The objects on the stage, newest first.
    [[nodiscard]] const std::vector<Ref<Object>>& SpawnedSmashables() const { return spawnedSmashables_; }

    void Start() override;
    void Update() override;

protected:
    void UpdateLevelProgress() override;

private:
    Sequence UpdateCountDown();
    void SpawnSmashable();
    void FrameStage();

    std::vector<Ref<Object>> spawnedSmashables_;
    Ref<Camera> stageCamera_;
    bool clockStarted_ = false;
};

void RegisterArenaLevel(ComponentRegistry& registry);

}  // namespace rollover

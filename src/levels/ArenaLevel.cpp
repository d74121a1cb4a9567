/*
 * Runs a timed arena in which smashing objects brings up new ones. Reaching State::Started
 * launches a countdown coroutine that feeds the menu and then moves the state to Finishing and
 * Succeed. Meanwhile Update leans the camera by the wheel's place between the bounds, and a first
 * smash leads from SmashableDidSmash to SpawnSmashable, which takes its place from
 * GetSpawnPosition and FreeRanges. They share spawnedSmashables_, kept newest first: it marks the
 * occupied stretches and decides which objects sink.
 */
#include "levels/ArenaLevel.h"

#include <algorithm>
#include <array>

#include "platform/content/Instantiate.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/loop/Time.h"
#include "platform/services/Haptics.h"
#include "platform/tween/TweenService.h"
#include "smashables/Smashable.h"
#include "ui/MenuManager.h"

namespace rollover {

namespace {

// Half the stretch kept free around the wheel and around each object on the stage.
constexpr float kWheelClearance = 2;
constexpr float kObjectClearance = 1.5f;
// Where along the stage the camera starts leaning towards an end (share of the stage).
constexpr float kLeanLeft = 0.4f;
constexpr float kLeanRight = 0.6f;
// The inverse of the 0.4 share at each end, so the blend is 0 at the lean threshold and 1 at the
// bound. Change it together with kLeanLeft and kLeanRight, or the camera jumps at the threshold.
constexpr float kLeanRate = 2.5f;
constexpr double kGrowSeconds = 0.5;
constexpr double kSinkSeconds = 0.5;
// Longer than kSinkSeconds, so the sinking move is over before the object is destroyed.
constexpr double kGoneSeconds = 0.6;
constexpr float kSinkDepth = 1.5f;

}  // namespace

std::optional<Environment> ArenaLevel::lastLoadedEnvironment;

void ArenaLevel::Start() {
    Level::Start();
    stageCamera_ = Camera::Main();
    spawnedSmashables_.clear();
    // Inserting at the front reverses the list: the last initial object counts as the newest, and
    // the first one listed is the first to sink.
    for (const Ref<Object>& initial : initialSmashables)
        spawnedSmashables_.insert(spawnedSmashables_.begin(), initial);
}

void ArenaLevel::Update() {
    FrameStage();
}

void ArenaLevel::FrameStage() {
    Player* wheel = player.get();
    Camera* cam = stageCamera_.get();
    if (!wheel || !cam || rightBounds == leftBounds) return;
    // 0 at leftBounds and 1 at rightBounds, whichever of them is larger. At 0.2 the left blend is
    // 1 - 2.5 * 0.2 = 0.5, so the default yaw of 90 and a left yaw of 80 give 85.
    const float t = (wheel->transform().position().z - leftBounds) / (rightBounds - leftBounds);
    Vector3 rotation = defaultCameraRotation();
    Vector3 offset = defaultCameraOffset();
    if (t < kLeanLeft) {
        const float a = math::Clamp01(1 - kLeanRate * t);
        rotation = math::Lerp(defaultCameraRotation(), leftCameraRotation, a);
        offset = math::Lerp(defaultCameraOffset(), leftCameraOffset, a);
    } else if (t > kLeanRight) {
        const float a = math::Clamp01((t - kLeanRight) * kLeanRate);
        rotation = math::Lerp(defaultCameraRotation(), rightCameraRotation, a);
        offset = math::Lerp(defaultCameraOffset(), rightCameraOffset, a);
    }
    cam->transform().SetLocalEulerAngles(rotation);
    if (CameraFollow* follow = cameraFollow.get()) follow->offset = offset;
}

void ArenaLevel::UpdateLevelProgress() {
    if (ILevel* d = levelDelegate.get()) {
        // The cast prevents an integer division: 15 smashes report 0.25. Nothing caps the value,
        // so 75 smashes report 1.25.
        d->LevelDidProgress(*this, static_cast<float>(currentSmashCount) / totalSmashCount, 0);
    }
}

void ArenaLevel::UpdateState(State newState) {
    Level::UpdateState(newState);
    // One clock per arena, should the level be started again.
    if (newState != State::Started || clockStarted_) return;
    clockStarted_ = true;
    StartSequence(UpdateCountDown());
}

// Shows 20 down to 0 on the menu, one value per second mark. The 0 stays until second 21, when
// currentDuration becomes 21 and the loop ends; Finishing follows at once and Succeed at second
// 22.
Sequence ArenaLevel::UpdateCountDown() {
    // Each step waits for its own second mark after the start, so long or uneven frames never
    // stretch the arena: the level succeeds on the first frame at least 22 s after it started.
    const double started = Time::time();
    const auto reached = [started](double seconds) {
        return Until([mark = started + seconds] { return Time::time() + kTimeEpsilon >= mark; });
    };
    for (;;) {
        if (MenuManager* m = menuManager.get()) m->UpdateArenaLevelCountdown(duration - currentDuration);
        co_await reached(currentDuration + 1);
        ++currentDuration;
        if (currentDuration > duration) break;
    }
    UpdateState(State::Finishing);
    co_await reached(duration + 2);
    UpdateState(State::Succeed);
    // The arena always ends won: the same pattern as a level's finish.
    HapticService::Current().PlaySuccess();
    object().engine().TraceEvent("arena_finished", {{"smashes", currentSmashCount}});
    if (ILevel* d = levelDelegate.get()) d->LevelDidComplete(*this, 1);
}

void ArenaLevel::UpdateEnvironment(Environment /*env*/) {
    Level::UpdateEnvironment(PickEnvironmentOtherThan(lastLoadedEnvironment));
}

void ArenaLevel::SmashableDidSmash(Smashable& smashable, int beforeHp, int /*currentHp*/) {
    if (ILevel* d = levelDelegate.get()) d->LevelDidSmash(*this);
    // Each hit is reported above, but only one that began at the object's hp goes on: with hp 3,
    // the hit from 3 counts and those from 2 and 1 do not.
    if (beforeHp != smashable.hp) return;
    SpawnSmashable();
    ++currentSmashCount;
    UpdateLevelProgress();
}

void ArenaLevel::SpawnSmashable() {
    if (spawnData.empty()) {
        Log::Error("ArenaLevel '" + object().name() + "' has no spawn templates; nothing new appears");
        return;
    }
    const int count = static_cast<int>(spawnData.size());
    int index = 0;
    if (randomizeSpawnData) {
        index = Random::Range(0, count);
    } else {
        // The double remainder also brings a negative spawnIndex into range: with 4 templates, -1
        // becomes 3. The index advances before the template is checked, so a missing one is passed
        // over at the next smash.
        index = ((spawnIndex % count) + count) % count;
        spawnIndex = (index + 1) % count;
    }
    const Template* t = spawnData[static_cast<size_t>(index)].get();
    if (!t) {
        Log::Error("ArenaLevel '" + object().name() + "': spawn template " + std::to_string(index) +
                   " is missing");
        return;
    }
    const float z = GetSpawnPosition(true);
    Object* spawned = Instantiate(*t, &transform());
    if (!spawned) return;
    Transform& tf = spawned->transform();
    Vector3 position = tf.position();
    position.z = z;
    tf.SetPosition(position);
    for (Smashable* s : spawned->GetComponentsInChildren<Smashable>()) {
        s->smashDelegate = static_cast<ISmashable*>(this);
        s->level = this;
    }

    // An object on the wheel's left faces the other way, so it meets the wheel as one on the right.
    Vector3 startScale{0.1f, 0.1f, 0.1f};
    const Player* wheel = player.get();
    if (wheel && z > wheel->transform().position().z) {
        Vector3 scale = tf.localScale();
        // After a quarter turn about y the local x axis runs along the stage, without a turn z
        // does, and that axis is mirrored. The starting scale takes the same sign, or the growing
        // object would pass through zero and flip.
        if (tf.localEulerAngles().y != 0) {
            scale.x = -scale.x;
            startScale = {-0.1f, 0.1f, 0.1f};
        } else {
            scale.z = -scale.z;
            startScale = {0.1f, 0.1f, -0.1f};
        }
        tf.SetLocalScale(scale);
    }
    const Vector3 fullScale = tf.localScale();
    tf.SetLocalScale(startScale);
    TweenService& tweens = object().engine().tweens();
    tweens.Scale(*spawned, fullScale, kGrowSeconds).SetEase(Ease::InSine);

    spawnedSmashables_.insert(spawnedSmashables_.begin(), Ref<Object>(spawned));
    const auto keep = static_cast<size_t>(std::max(0, maxVisibleSmashables));
    // Entries from index keep on are the oldest. With 10 visible, the eleventh object pushes the
    // oldest to index 10, where it sinks. Leaving the list also frees its stretch for later
    // spawns.
    for (size_t i = keep; i < spawnedSmashables_.size(); ++i) {
        Object* old = spawnedSmashables_[i].get();
        if (!old) continue;
        tweens.Move(*old, old->transform().position() - Vector3{0, kSinkDepth, 0}, kSinkSeconds)
            .SetEase(Ease::InExpo);
        Object::Destroy(old, kGoneSeconds);
    }
    if (spawnedSmashables_.size() > keep) spawnedSmashables_.resize(keep);
}

// Needs rightBound to be the smaller value. Overlapping or touching intervals are merged, then the
// edges of the gaps are read off in pairs. With bounds -10 and 10 and occupied -2 to 2, 1 to 4 and
// 9 to 12, the merged ones are -2 to 4 and 9 to 12; the edges -10, -2, 4, 9 leave -10 to -2 and 4
// to 9 free.
std::vector<ArenaLevel::Range> ArenaLevel::FreeRanges(std::vector<Range> occupied, float rightBound,
                                                      float leftBound) {
    if (occupied.empty()) return {Range{(rightBound + leftBound) / 2, leftBound - rightBound}};
    std::stable_sort(occupied.begin(), occupied.end(),
                     [](const Range& a, const Range& b) { return a.start < b.start; });
    std::vector<Range> merged{occupied.front()};
    for (size_t i = 1; i < occupied.size(); ++i) {
        Range& current = merged.back();
        const Range& next = occupied[i];
        if (current.end >= next.start) {
            current.start = std::min(current.start, next.start);
            current.end = std::max(current.end, next.end);
        } else {
            merged.push_back(next);
        }
    }
    std::vector<float> boundaries;
    if (merged.front().start > rightBound) boundaries.push_back(rightBound);
    for (const Range& r : merged) {
        if (r.start > rightBound) boundaries.push_back(r.start);
        if (r.end < leftBound) boundaries.push_back(r.end);
    }
    if (merged.back().end < leftBound) boundaries.push_back(leftBound);
    std::vector<Range> free;
    for (size_t i = 0; i + 1 < boundaries.size(); i += 2) {
        Range r;
        r.start = boundaries[i];
        r.end = boundaries[i + 1];
        free.push_back(r);
    }
    std::stable_sort(free.begin(), free.end(),
                     [](const Range& a, const Range& b) { return a.start < b.start; });
    return free;
}

float ArenaLevel::GetSpawnPosition(bool calculateCurrentSmashables) {
    const Player* wheel = player.get();
    const float wheelZ = wheel ? wheel->transform().position().z : 0;
    std::vector<Range> occupied{Range(wheelZ, 2 * kWheelClearance)};
    if (calculateCurrentSmashables) {
        for (const Ref<Object>& o : spawnedSmashables_) {
            if (const Object* obj = o.get())
                occupied.emplace_back(obj->transform().position().z, 2 * kObjectClearance);
        }
    }
    std::vector<Range> free = FreeRanges(std::move(occupied), rightSpawnBound, leftSpawnBound);
    if (free.empty()) {
        // The objects leave no gap, so the search is repeated with the wheel alone: the new object
        // may then overlap others. Passing false ends the recursion after one step.
        if (calculateCurrentSmashables) return GetSpawnPosition(false);
        Log::Error("Calculated reversed range count is 0! This should never happen!");
        Range whole;
        whole.start = rightSpawnBound;
        whole.end = leftSpawnBound;
        free.push_back(whole);
    }
    // The gap is drawn first and the place inside it second, so a short gap is as likely as a long
    // one.
    const Range& pick = free[static_cast<size_t>(Random::Range(0, static_cast<int>(free.size())))];
    return Random::Range(pick.start, pick.end);
}

void RegisterArenaLevel(ComponentRegistry& registry) {
    registry.Add<ArenaLevel, Level>("ArenaLevel")
        .Field("leftCameraOffset", &ArenaLevel::leftCameraOffset)
        .Field("leftCameraRotation", &ArenaLevel::leftCameraRotation)
        .Field("rightCameraOffset", &ArenaLevel::rightCameraOffset)
        .Field("rightCameraRotation", &ArenaLevel::rightCameraRotation)
        .Field("initialSmashables", &ArenaLevel::initialSmashables)
        .Field("spawnData", &ArenaLevel::spawnData)
        .Field("randomizeSpawnData", &ArenaLevel::randomizeSpawnData)
        .Field("maxVisibleSmashables", &ArenaLevel::maxVisibleSmashables)
        .Field("leftSpawnBound", &ArenaLevel::leftSpawnBound)
        .Field("rightSpawnBound", &ArenaLevel::rightSpawnBound);
}

}  // namespace rollover

// The smash arena in a small stage made in code: the free-spot search, what a smash spawns and
// counts, the ten newest objects, the clock, the camera's lean and the environment pick.

#include <gmock/gmock.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "levels/ArenaLevel.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/CameraFollow.h"
#include "smashables/Smashable.h"
#include "support/EngineFixture.h"
#include "ui/MenuManager.h"

namespace rollover::testing {
namespace {

using Range = ArenaLevel::Range;

// Drives an ArenaLevel on a stage assembled from bare objects and reads the outcome from its
// fields, a recording delegate and the engine's trace. The fixture's constructor builds the
// camera, the arena, the wheel and three spawn templates; a test may then add initial objects or
// change the arena before Start() runs the first frame. After that it calls the arena's smash,
// spawn, state and environment methods directly, or lets time pass in frames, and compares. The
// free-range search is a static function and is tested without the fixture.
struct ArenaRecorder : Component, ILevel {
    std::vector<std::string> calls;
    // Kept apart from calls, so a test can match the exact order of smash and completion without
    // listing the progress reports in between.
    std::vector<float> progress;
    void LevelDidMovePlayerFirstTime(Level&) override {}
    void LevelDidProgress(Level&, float p, float) override { progress.push_back(p); }
    void LevelDidCollectKey(Level&) override {}
    void LevelDidSmash(Level&) override { calls.push_back("Smash"); }
    void LevelDidComplete(Level&, float) override { calls.push_back("Complete"); }
    void LevelDidFail(Level&) override {}
    void LevelDidDisplayTutorial(Level&) override {}
    void LevelDidHideTutorial(Level&) override {}
    void LevelDidEnterPitStop(Level&, PitStop&) override {}
};

// The x of 0.3 and y of 0.1 are expected again on the spawned object, while the arena replaces z.
// The yaw decides which local axis is flipped when the object is mirrored.
json SpawnTemplate(const std::string& name, float yaw = 0) {
    return {{"name", name},
            {"position", {0.3, 0.1, 0}},
            {"rotation", {0, yaw, 0}},
            {"components", {{{"type", "Smashable"}, {"hp", 2}}}}};
}

// Left is the larger z: the stage runs from 10 down to -10, spawning is allowed from 8 down to -8,
// and the wheel stands at z 0 unless a test moves it.
class ArenaLevelTest : public EngineFixture {
protected:
    ArenaLevelTest() {
        RegisterGameTypes(Registry());
        engine.trace().SetSink([this](const json& line) { trace.push_back(line); });
        Object* cameraObject = Object::Create("Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        follow = cameraObject->AddComponent<CameraFollow>();

        root = Object::Create("Arena");
        arena = root->AddComponent<ArenaLevel>();
        arena->environment = Environment::None;
        arena->leftBounds = 10;
        arena->rightBounds = -10;
        arena->leftSpawnBound = 8;
        arena->rightSpawnBound = -8;
        recorder = root->AddComponent<ArenaRecorder>();
        // The recorder is both a Component and an ILevel; the cast picks the delegate side.
        arena->levelDelegate = static_cast<ILevel*>(recorder);
        arena->menuManager = Object::Create("Menu")->AddComponent<MenuManager>();

        Object* wheelObject = Object::Create("Wheel");
        wheelObject->SetTag("Player");
        wheelObject->transform().SetParent(&root->transform());
        // The stage has no floor, and the clock tests run for more than twenty seconds, in which a
        // wheel with gravity could fall.
        wheelObject->AddComponent<Rigidbody>()->SetUseGravity(false);
        wheelObject->AddComponent<PanGestureRecognizer>();
        player = wheelObject->AddComponent<Player>();
        arena->player = player;

        for (const char* name : {"A", "B", "C"}) Define(name);
    }

    // The template goes into the library first, because the arena's list holds the path together
    // with the template looked up there. Objects later appear in the order of these calls.
    void Define(const std::string& name, float yaw = 0) {
        const std::string path = "Test/" + name;
        TemplateLibrary::Current().Define(path, SpawnTemplate(name, yaw));
        arena->spawnData.push_back({path, TemplateLibrary::Current().TryGet(path)});
    }
    // Call this before Start(): the arena takes over its initial objects in the first frame. z is
    // the place along the stage.
    Smashable* Initial(const std::string& name, float z) {
        Object* o = Object::Create(name);
        o->transform().SetParent(&root->transform());
        o->transform().SetPosition({0, 0, z});
        Smashable* s = o->AddComponent<Smashable>();
        arena->initialSmashables.emplace_back(o);
        return s;
    }
    void Start() {
        Frames(1);
        // This value is static and outlives a test, so it is cleared for the environment picks to
        // start without a predecessor.
        ArenaLevel::lastLoadedEnvironment.reset();
    }
    // The first smash of an object of full hit points.
    void Smash(Smashable& s) { arena->SmashableDidSmash(s, s.hp, s.hp - 1); }
    // Newest first, as the arena keeps them. An entry whose object has been destroyed shows as
    // "(gone)" instead of being dereferenced.
    std::vector<std::string> Names() const {
        std::vector<std::string> out;
        for (const Ref<Object>& o : arena->SpawnedSmashables()) out.push_back(o ? o->name() : "(gone)");
        return out;
    }
    std::vector<int> Countdown() const {
        std::vector<int> out;
        for (const json& line : trace) {
            // The event is compared first, so the call name is looked up only in menu lines.
            if (line["event"] == "menu" && line["call"] == "UpdateArenaLevelCountdown")
                out.push_back(line["args"][0].get<int>());
        }
        return out;
    }

    std::vector<json> trace;
    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    Object* root = nullptr;
    ArenaLevel* arena = nullptr;
    ArenaRecorder* recorder = nullptr;
    Player* player = nullptr;
};

// Pairs can be compared with == and printed by gtest, so a whole list is checked in one
// expectation.
std::vector<std::pair<float, float>> Pairs(const std::vector<Range>& ranges) {
    std::vector<std::pair<float, float>> out;
    for (const Range& r : ranges) out.emplace_back(r.start, r.end);
    return out;
}

TEST(ArenaFreeRanges, MergesOccupiedStretchesAndKeepsWhatIsFree) {
    using P = std::vector<std::pair<float, float>>;
    struct Case {
        const char* what;
        // A Range is built from its centre and width: Range(5, 4) covers 3 to 7, Range(1, 3)
        // covers -0.5 to 2.5 and Range(8.5f, 3) covers 7 to 10. The first case is thus left with
        // 2.5 to 3.
        std::vector<Range> occupied;
        P free;
    };
    const Case cases[] = {
        // Bounds 0 (right) to 10 (left) throughout.
        {"wheel at 5, objects at 1 and 8.5", {Range(5, 4), Range(1, 3), Range(8.5f, 3)}, P{{2.5f, 3}}},
        {"only the wheel, in the middle", {Range(5, 4)}, P{{0, 3}, {7, 10}}},
        {"touching intervals merge", {Range(5, 4), Range(8.5f, 3)}, P{{0, 3}}},
        // An interval wholly below the right bound still gives its end, so the free stretch starts
        // below the bound.
        {"an interval right of the stage", {Range(-3, 2), Range(5, 4)}, P{{-2, 3}, {7, 10}}},
        {"everything covered", {Range(5, 12)}, P{}},
    };
    for (const Case& c : cases) {
        // Exact comparison works here because the ends are whole numbers or halves, which a float
        // holds without rounding.
        EXPECT_EQ(Pairs(ArenaLevel::FreeRanges(c.occupied, 0, 10)), c.free) << c.what;
    }
}

TEST_F(ArenaLevelTest, StartListsTheInitialObjectsNewestFirstAndTakesTheArenaCamera) {
    Initial("First", 5);
    Initial("Second", -5);
    Start();
    EXPECT_THAT(Names(), ::testing::ElementsAre("Second", "First"));
    EXPECT_EQ(arena->state, Level::State::Loaded);
    // The wheel stands in the middle of the stage, where the camera does not lean, so these are
    // the plain arena values.
    EXPECT_FLOAT_EQ(follow->offset.x, -10);
    EXPECT_NEAR(camera->transform().localEulerAngles().y, 90, 1e-3f);
}

TEST_F(ArenaLevelTest, FirstSmashesSpawnInTurnAndCountUnclamped) {
    Smashable* initial = Initial("Initial", 5);
    Start();
    Smash(*initial);
    // A later hit of the same object is a smash but spawns and counts nothing.
    arena->SmashableDidSmash(*initial, initial->hp - 1, 0);
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("Smash", "Smash"));
    EXPECT_EQ(arena->currentSmashCount, 1);
    ASSERT_EQ(recorder->progress.size(), 1u);
    // One counted smash out of a goal of 60; the second hit above sent no progress report.
    EXPECT_FLOAT_EQ(recorder->progress[0], 1.0f / 60);

    // Smash() reads hp without lowering it, so the same object can stand for a fresh one again and
    // again.
    Smash(*initial);
    Smash(*initial);
    Smash(*initial);
    // Four counted smashes went through A, B, C and back to A, and the newest is at the front.
    EXPECT_THAT(Names(), ::testing::ElementsAre("A", "C", "B", "A", "Initial"));
    // Spawned objects report to the arena too.
    Smashable* spawned = arena->SpawnedSmashables().front()->GetComponent<Smashable>();
    ASSERT_NE(spawned, nullptr);
    EXPECT_EQ(spawned->smashDelegate.get(), static_cast<ISmashable*>(arena));
    EXPECT_EQ(spawned->level.get(), static_cast<ILevelView*>(arena));

    // Starting from the goal itself, the next smash must give 61/60, so neither the count nor the
    // progress stops at full.
    arena->currentSmashCount = 60;
    Smash(*initial);
    EXPECT_FLOAT_EQ(recorder->progress.back(), 61.0f / 60);
}

TEST_F(ArenaLevelTest, OnlyTheTenNewestStayAndTheOldestSinksAway) {
    Smashable* initial = Initial("Initial", 5);
    Start();
    // Nine spawned objects and the initial one make exactly ten, so nothing has to leave yet.
    for (int i = 0; i < 9; ++i) Smash(*initial);
    EXPECT_EQ(arena->SpawnedSmashables().size(), 10u);
    EXPECT_EQ(Names().back(), "Initial");

    Smash(*initial);
    EXPECT_EQ(arena->SpawnedSmashables().size(), 10u);
    EXPECT_NE(Names().back(), "Initial");
    Object* sinking = &initial->object();
    // The object leaves the list at once but lives on while it sinks. The Ref turns null when it
    // is destroyed, after which the raw pointer must not be used.
    const Ref<Object> gone = sinking;
    const float y = sinking->transform().position().y;
    Frames(31);  // just over 0.5 s
    EXPECT_NEAR(sinking->transform().position().y, y - 1.5f, 1e-3f);
    // 31 + 6 = 37 frames, about 0.617 s since the smash.
    Frames(6);  // past 0.6 s
    EXPECT_EQ(gone.get(), nullptr);
}

TEST_F(ArenaLevelTest, ObjectsLeftOfTheWheelAreMirroredAndGrowIn) {
    struct Case {
        const char* what;
        float right, left, yaw;
        Vector3 full;
    };
    // The wheel is at z 0, so bounds of 3 to 8 force a place on its left and -8 to -3 one on its
    // right. The mirroring runs along the stage: that is local z for an unturned object, but local
    // x once it is turned by 90 degrees.
    const Case cases[] = {
        {"left, unturned", 3, 8, 0, {1, 1, -1}},
        {"left, turned", 3, 8, 90, {-1, 1, 1}},
        {"right", -8, -3, 0, {1, 1, 1}},
    };
    Smashable* initial = Initial("Initial", 9);
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // With a single template in the list, the next smash must spawn the one this case
        // describes.
        arena->spawnData.clear();
        Define(std::string("Spawn") + c.what, c.yaw);
        arena->rightSpawnBound = c.right;
        arena->leftSpawnBound = c.left;
        Smash(*initial);
        Object* spawned = arena->SpawnedSmashables().front().get();
        ASSERT_NE(spawned, nullptr);
        const Vector3 p = spawned->transform().position();
        EXPECT_FLOAT_EQ(p.x, 0.3f);
        EXPECT_FLOAT_EQ(p.y, 0.1f);
        EXPECT_TRUE(p.z >= c.right && p.z <= c.left) << p.z;
        // Checked before any frame has run, while the object still has a tenth of its size.
        EXPECT_NEAR(std::abs(spawned->transform().localScale().y), 0.1f, 1e-4f);
        Frames(31);
        const Vector3 s = spawned->transform().localScale();
        EXPECT_NEAR(s.x, c.full.x, 1e-3f);
        EXPECT_NEAR(s.y, c.full.y, 1e-3f);
        EXPECT_NEAR(s.z, c.full.z, 1e-3f);
    }
}

TEST_F(ArenaLevelTest, SpawnAvoidsTheWheelWhenObjectsFillTheStage) {
    for (float z : {-6.0f, -3.0f, 3.0f, 6.0f}) Initial("Filler", z);
    Start();
    // Repeated, since a single position would say little about the whole stretch. The wheel at 0
    // keeps 2 units clear on both sides, which leaves -8 to -2 and 2 to 8 even among the four
    // fillers.
    for (int i = 0; i < 50; ++i) {
        const float z = arena->GetSpawnPosition(true);
        EXPECT_TRUE(z >= -8 && z <= 8 && std::abs(z) >= 2) << z;
    }
    EXPECT_EQ(CountLogs(LogLevel::Error, "Calculated reversed range count is 0! This should never happen!"),
              0);

    // A stage no wider than the wheel's reach: the whole stage, with the error.
    arena->rightSpawnBound = -1;
    arena->leftSpawnBound = 1;
    const float z = arena->GetSpawnPosition(true);
    EXPECT_TRUE(z >= -1 && z <= 1) << z;
    EXPECT_EQ(CountLogs(LogLevel::Error, "Calculated reversed range count is 0! This should never happen!"),
              1);
}

TEST_F(ArenaLevelTest, WithoutSpawnTemplatesSmashesStillCountAndTheErrorIsLogged) {
    Smashable* initial = Initial("Initial", 5);
    arena->spawnData.clear();
    Start();
    Smash(*initial);
    EXPECT_EQ(arena->currentSmashCount, 1);
    EXPECT_THAT(Names(), ::testing::ElementsAre("Initial"));
    EXPECT_EQ(CountLogs(LogLevel::Error, "ArenaLevel 'Arena' has no spawn templates; nothing new appears"),
              1);
}

TEST_F(ArenaLevelTest, ClockShowsTwentyToZeroThenFinishesAndSucceeds) {
    Start();
    arena->UpdateState(Level::State::Started);
    arena->UpdateState(Level::State::Started);  // a second start runs no second clock
    // The numbers 20 to 0 are 21 steps of one second, 1260 frames. One frame short of that the
    // level still runs; one frame past it the level is finishing, and success follows a second
    // later.
    Frames(60 * 21 - 1);
    EXPECT_EQ(arena->state, Level::State::Started);
    Frames(2);
    EXPECT_EQ(arena->state, Level::State::Finishing);
    EXPECT_TRUE(recorder->calls.empty());
    Frames(60);
    EXPECT_EQ(arena->state, Level::State::Succeed);
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("Complete"));
    const auto haptic = std::find_if(trace.begin(), trace.end(),
                                     [](const json& l) { return l.value("event", "") == "haptic"; });
    ASSERT_NE(haptic, trace.end());
    EXPECT_EQ((*haptic)["pattern"], "success");
    std::vector<int> expected;
    for (int s = 20; s >= 0; --s) expected.push_back(s);
    EXPECT_EQ(Countdown(), expected);
    // Progress comes from smashes only, never from the wheel's place.
    EXPECT_TRUE(recorder->progress.empty());
}

TEST_F(ArenaLevelTest, UnevenFramesNeitherStretchNorSkipTheClock) {
    Start();
    arena->UpdateState(Level::State::Started);
    const double started = engine.time();
    // Frames of 0.07 s pass each second mark part-way through a frame.
    while (arena->state != Level::State::Succeed && engine.time() < started + 30) engine.Tick(0.07);
    EXPECT_EQ(arena->state, Level::State::Succeed);
    EXPECT_GE(engine.time() - started, 22 - 1e-6);
    // 21 s of clock and 1 s of finishing, overrun by less than one frame. Were each second rounded
    // up to whole frames, it would last 15 * 0.07 = 1.05 s and the run about 23.1 s.
    EXPECT_LT(engine.time() - started, 22.07);
    EXPECT_EQ(Countdown().size(), 21u);
    EXPECT_EQ(Countdown().back(), 0);
}

TEST_F(ArenaLevelTest, CameraLeansTowardsTheNearEnd) {
    struct Case {
        float z;  // bounds 10 (left) to -10 (right): t = (10 - z) / 20
        float yaw;
        float offsetZ;
    };
    // Between t = 0.4 and 0.6 the camera stays straight. Outside, yaw changes by 25 degrees and
    // the offset by 2.5 per unit of t: z = 8 gives t = 0.1, so 90 - 0.3 * 25 = 82.5 and -0.3 * 2.5
    // = -0.75. Beyond the bounds t is held, so -14 equals -10.
    const Case cases[] = {
        {10, 80, -1}, {8, 82.5f, -0.75f}, {4, 87.5f, -0.25f}, {2, 90, 0},
        {0, 90, 0},   {-4, 92.5f, 0.25f}, {-10, 100, 1},      {-14, 100, 1},
    };
    Start();
    // The follower is stopped while the wheel jumps from place to place; the arena still writes
    // the offset read below. The level is merely Loaded, so the lean does not wait for the start.
    follow->isPlaying = false;
    for (const Case& c : cases) {
        player->transform().SetPosition({0, 0, c.z});
        Frames(1);
        EXPECT_NEAR(camera->transform().localEulerAngles().y, c.yaw, 1e-2f) << c.z;
        EXPECT_NEAR(follow->offset.z, c.offsetZ, 1e-4f) << c.z;
    }
}

TEST_F(ArenaLevelTest, EnvironmentNeverRepeatsTwiceInARow) {
    Start();
    std::vector<Environment> seen;
    for (int i = 0; i < 40; ++i) {
        // The argument is the same in all 40 calls, yet the environment must change every time, so
        // it does not dictate the pick.
        arena->UpdateEnvironment(Environment::City);
        ASSERT_NE(arena->environment, Environment::None);
        ASSERT_NE(arena->environment, Environment::Chill);
        if (!seen.empty()) {
            ASSERT_NE(arena->environment, seen.back()) << i;
        }
        seen.push_back(arena->environment);
    }
    // City has to turn up among the picks, so passing it as the argument does not rule it out
    // either.
    EXPECT_GT(std::count(seen.begin(), seen.end(), Environment::City), 0);
}

}  // namespace
}  // namespace rollover::testing

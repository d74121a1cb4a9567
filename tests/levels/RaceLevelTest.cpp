// The race in a small level built in code: the drawn speed, the countdown and its single start,
// the computer's wheel driven only while the race runs and stopped by its own finish, both wheels'
// progress, the environment that never repeats, and races missing a part of their content.

#include <gmock/gmock.h>

#include <cmath>
#include <set>
#include <string>
#include <vector>

#include "levels/RaceLevel.h"
#include "levels/Target.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"
#include "ui/MenuManager.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;

// Exercises a race assembled object by object in code and watches it through two channels: a
// delegate that stores progress pairs and counts completions, and a trace sink whose lines are
// filtered afterwards. Build has to run first in a test, because it sets the pointers the rest
// works with; a test that wants another race destroys the root and builds again. The race is then
// driven by state changes, by stepping frames, or by calling a finish target's OnTriggerEnter
// directly in place of a real contact.
struct ProgressRecorder : Component, ILevel {
    std::vector<std::pair<float, float>> progress;
    int completions = 0;
    void LevelDidMovePlayerFirstTime(Level&) override {}
    void LevelDidProgress(Level&, float p, float ai) override { progress.emplace_back(p, ai); }
    void LevelDidCollectKey(Level&) override {}
    void LevelDidSmash(Level&) override {}
    void LevelDidComplete(Level&, float) override { ++completions; }
    void LevelDidFail(Level&) override {}
    void LevelDidDisplayTutorial(Level&) override {}
    void LevelDidHideTutorial(Level&) override {}
    void LevelDidEnterPitStop(Level&, PitStop&) override {}
};

class RaceLevelTest : public EngineFixture {
protected:
    RaceLevelTest() {
        engine.trace().SetSink([this](const json& line) { trace.push_back(line); });
        // The menu stays outside the race's root, so it survives when a test destroys one race and
        // builds the next.
        menu = Object::Create("Menu")->AddComponent<MenuManager>();
    }

    // A race from z = 0 to a finish target at z = -10 (progress 1 two units on, at -8), the
    // computer's wheel beside.
    void Build(bool withAI = true, bool withAIFinish = true) {
        // Colliders of an earlier race would otherwise stay in front, and index 0 would no longer
        // be the current player's.
        colliders.clear();
        root = Object::Create("Race");
        race = root->AddComponent<RaceLevel>();
        race->environment = Environment::None;
        race->leftBounds = 2;
        // This bound lies ten units past the finish line, which leaves room to tell a wheel
        // stopped at its finish from one held at the bound.
        race->rightBounds = -20;
        recorder = root->AddComponent<ProgressRecorder>();
        race->levelDelegate = static_cast<ILevel*>(recorder);
        race->menuManager = menu;
        race->player = AddWheel("Wheel", "Player", 0);
        if (withAI) {
            Player* ai = AddWheel("AIWheel", "AIPlayer", 3);
            ai->type = Player::Type::AI;
            race->ai = ai;
        }
        finish = AddTarget("Finish", "FinishTarget", 0);
        if (withAIFinish) aiFinish = AddTarget("AIFinish", "AIFinishTarget", 3);
        // Fields, wheels and targets are all in place before this frame, in which the race starts
        // up: its speed, its environment and its warnings about absent parts are checked straight
        // after Build.
        Frames(1);
    }
    Player* AddWheel(const std::string& name, const std::string& tag, float x) {
        Object* o = Child(name, tag);
        o->transform().SetPosition({x, 0, 0});
        o->AddComponent<Rigidbody>()->SetUseGravity(false);
        colliders.push_back(o->AddComponent<SphereCollider>());
        return o->AddComponent<Player>();
    }
    Target* AddTarget(const std::string& name, const std::string& tag, float x) {
        Object* o = Child(name, tag);
        // The shift of 50 units sideways keeps the triggers clear of wheels rolling along z at x =
        // 0 and x = 3. The z of -10 is kept, and progress is measured from that.
        o->transform().SetPosition({x + 50, 0, -10});  // reached only when a test says so
        o->AddComponent<BoxCollider>()->SetIsTrigger(true);
        return o->AddComponent<Target>();
    }
    Object* Child(const std::string& name, const std::string& tag) {
        Object* o = Object::Create(name);
        o->SetTag(tag);
        // Parenting to the root means that destroying the root takes the wheels and targets with
        // it.
        o->transform().SetParent(&root->transform());
        return o;
    }
    float AIZ() const { return race->ai->transform().position().z; }
    std::vector<std::string> States() const {
        std::vector<std::string> out;
        for (const json& line : trace) {
            if (line["event"] == "level_state") out.push_back(line["state"]);
        }
        return out;
    }
    // "<ms since the first> Call[args]" for every countdown call.
    std::vector<std::string> CountdownCalls() const {
        std::vector<std::string> out;
        // A negative value means no countdown call has been seen yet. The first match sets the
        // origin, so calls at 0.5 and 1.5 seconds come out as 0 and 1000.
        double first = -1;
        for (const json& line : trace) {
            if (line["event"] != "menu") continue;
            const std::string call = line["call"];
            // The substring matches both DisplayRaceCountdown and UpdateRaceCountdown, and drops
            // other menu calls.
            if (call.find("RaceCountdown") == std::string::npos) continue;
            const double t = line["t"].get<double>();
            if (first < 0) first = t;
            // Rounding to whole milliseconds absorbs the small errors of summed frame times. The
            // arguments are dumped as a JSON array, so a text argument keeps its quotes, as in
            // UpdateRaceCountdown["3"].
            out.push_back(std::to_string(std::llround((t - first) * 1000)) + " " + call +
                          line["args"].dump());
        }
        return out;
    }

    std::vector<json> trace;
    MenuManager* menu = nullptr;
    Object* root = nullptr;
    RaceLevel* race = nullptr;
    ProgressRecorder* recorder = nullptr;
    std::vector<SphereCollider*> colliders;  // the player's, then the computer's
    Target* finish = nullptr;
    Target* aiFinish = nullptr;
};

TEST_F(RaceLevelTest, TheSpeedIsAWholeNumberFromTenToTwelve) {
    std::set<float> seen;
    for (uint64_t seed = 1; seed <= 60; ++seed) {
        // A fixed seed for each race makes the draws repeatable, so the set gathered over the 60
        // races is the same on every run.
        Random::InitState(seed);
        Build();
        seen.insert(race->speed);
        Object::Destroy(root);
        Frames(1);
    }
    // The set is sorted and free of duplicates, so this demands that all three speeds occur and
    // that no other does, fractions included.
    EXPECT_THAT(seen, ElementsAre(10.0f, 11.0f, 12.0f));
}

TEST_F(RaceLevelTest, TheCountdownShowsThreeTwoOneGoAndStartsTheRaceOnceThreeSecondsLater) {
    Build();
    // Drops what was traced while the race was built, so that the state list below holds only what
    // the countdown causes.
    trace.clear();
    race->UpdateState(Level::State::CountDown);
    // About five seconds, enough to include the call at second four that hides the countdown
    // again.
    Frames(300);
    const auto at = [](int seconds, const std::string& call) {
        return std::to_string(1000 * seconds) + " " + call;
    };
    EXPECT_THAT(CountdownCalls(),
                ElementsAre(at(0, "DisplayRaceCountdown[true]"), at(0, "UpdateRaceCountdown[\"3\"]"),
                            at(1, "DisplayRaceCountdown[true]"), at(1, "UpdateRaceCountdown[\"2\"]"),
                            at(2, "DisplayRaceCountdown[true]"), at(2, "UpdateRaceCountdown[\"1\"]"),
                            at(3, "DisplayRaceCountdown[true]"), at(3, "UpdateRaceCountdown[\"GO!\"]"),
                            at(4, "DisplayRaceCountdown[true]"), at(4, "DisplayRaceCountdown[false]")));
    EXPECT_THAT(States(), ElementsAre("CountDown", "Started"));
    double startedAt = -1, countdownAt = -1;
    for (const json& line : trace) {
        // The conditional picks the variable to assign: Started fills startedAt, and any other
        // state fills countdownAt. This works because the list checked above holds only CountDown
        // and Started.
        if (line["event"] != "level_state") continue;
        (line["state"] == "Started" ? startedAt : countdownAt) = line["t"].get<double>();
    }
    EXPECT_NEAR(startedAt - countdownAt, 3.0, 1e-9);
}

TEST_F(RaceLevelTest, TheComputerWheelRollsOnlyWhileTheRaceRunsAndStopsAtItsFinish) {
    Build();
    const float before = AIZ();
    Frames(30);  // Loaded
    EXPECT_EQ(AIZ(), before);
    race->UpdateState(Level::State::CountDown);
    // At about sixty frames a second the start falls near frame 180, so 170 frames stop just short
    // of it and the 20 after them pass it.
    Frames(170);  // still counting down
    EXPECT_EQ(AIZ(), before);
    Frames(20);
    ASSERT_EQ(race->state, Level::State::Started);
    EXPECT_LT(AIZ(), before);

    // Its moves are traced as the computer's, not the player's.
    int aiMoves = 0;
    for (const json& line : trace) aiMoves += line["event"] == "player" && line.value("wheel", "") == "AI";
    EXPECT_GE(aiMoves, 1);

    // One physics step moves it speed / 100.8 units towards the finish.
    const float z = AIZ();
    engine.Tick(1.0 / 50.0);
    // With a speed of 10 the step is about 0.0992 units and with 12 about 0.1190, so the tolerance
    // of 0.0001 still tells the possible speeds apart.
    EXPECT_NEAR(z - AIZ(), race->speed / 100.8f, 1e-4f);

    // Its arrival stops it and changes nothing else; the player still wins afterwards.
    aiFinish->OnTriggerEnter(*colliders[1]);
    EXPECT_TRUE(race->DidAICompleteLevel());
    const float stopped = AIZ();
    Frames(30);
    EXPECT_EQ(AIZ(), stopped);
    EXPECT_EQ(race->state, Level::State::Started);
    finish->OnTriggerEnter(*colliders[0]);
    Frames(2);
    EXPECT_EQ(race->state, Level::State::Succeed);
    // A count of one shows that the computer's arrival was not reported to the delegate as a
    // completion.
    EXPECT_EQ(recorder->completions, 1);
}

TEST_F(RaceLevelTest, ProgressOfBothWheelsIsMeasuredAgainstThePlayersTrackUnclamped) {
    Build();
    race->UpdateState(Level::State::Started);
    // The track runs from z = 0 to z = -8, so progress is -z / 8: -4 gives 0.5 and -2 gives 0.25.
    // Behind the start, 0.8 gives -0.1, and past the end, -12 gives 1.5; neither is cut to the
    // range 0 to 1.
    const struct {
        float playerZ, aiZ, progress, aiProgress;
    } cases[] = {{-4, -2, 0.5f, 0.25f}, {0.8f, -12, -0.1f, 1.5f}};
    for (const auto& c : cases) {
        race->player->transform().SetPosition({0, 0, c.playerZ});
        race->ai->transform().SetPosition({3, 0, c.aiZ});
        recorder->progress.clear();
        // Calling Update directly gives exactly one report and runs no physics step, which would
        // move the computer's wheel off the position just set.
        race->Update();
        ASSERT_EQ(recorder->progress.size(), 1u);
        EXPECT_NEAR(recorder->progress[0].first, c.progress, 1e-5f);
        EXPECT_NEAR(recorder->progress[0].second, c.aiProgress, 1e-5f);
    }
}

TEST_F(RaceLevelTest, TheEnvironmentIsRandomAndNeverTheSameTwiceInARow) {
    std::set<Environment> seen;
    // Empty until the first race has been built, so the comparison with the previous environment
    // starts at the second.
    std::optional<Environment> last;
    for (int i = 0; i < 80; ++i) {
        Build();
        ASSERT_TRUE(RaceLevel::LastLoadedEnvironment().has_value());
        const Environment e = race->environment;
        EXPECT_EQ(RaceLevel::LastLoadedEnvironment(), e);
        EXPECT_NE(e, Environment::None);  // asked for, but not given
        EXPECT_NE(e, Environment::Chill);
        if (last) {
            EXPECT_NE(e, *last);
        }
        last = e;
        seen.insert(e);
        Object::Destroy(root);
        Frames(1);
    }
    // Without this count a race that merely alternated between two environments would pass the
    // checks in the loop.
    EXPECT_EQ(seen.size(), 10u);
}

TEST_F(RaceLevelTest, ARaceMissingItsComputerWheelOrItsFinishSaysSoAndStillRuns) {
    Build(/*withAI=*/true, /*withAIFinish=*/false);
    EXPECT_EQ(
        CountLogs(LogLevel::Warning,
                  "RaceLevel 'Race' has no AIFinishTarget; the computer wheel rolls on to the level's bound"),
        1);
    race->UpdateState(Level::State::Started);
    // Even at speed 10 the wheel covers 10 / 100.8 units in each of 50 steps a second, about 5
    // units, so the 20 units to the bound take some four seconds and 600 frames are ample.
    Frames(600);
    EXPECT_FLOAT_EQ(AIZ(), race->rightBounds);  // held at the bound

    Object::Destroy(root);
    Frames(1);
    Build(/*withAI=*/false);
    EXPECT_EQ(CountLogs(LogLevel::Error, "RaceLevel 'Race' has no computer wheel; the race runs without one"),
              1);
    race->UpdateState(Level::State::Started);
    // Clears earlier reports, so the value checked below comes from the running race.
    recorder->progress.clear();
    Frames(5);
    ASSERT_FALSE(recorder->progress.empty());
    // With no computer wheel the delegate still gets both numbers, the second one being zero.
    EXPECT_EQ(recorder->progress.back().second, 0.0f);
    // The player's arrival has to win the race even with no opponent present.
    finish->OnTriggerEnter(*colliders[0]);
    Frames(2);
    EXPECT_EQ(race->state, Level::State::Succeed);
}

}  // namespace
}  // namespace rollover::testing

// The bot on a small level: it rolls the wheel to the finish, stops short of a closed gate, waits
// for it to open and rolls through without touching it.

#include <gtest/gtest.h>

#include <algorithm>

#include "app/Bot.h"
#include "levels/Level.h"
#include "levels/Obstacle.h"
#include "levels/Target.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "player/CameraFollow.h"
#include "player/PanGestureRecognizer.h"
#include "player/Player.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Stands in for the game as the level's delegate and counts endings, so a test can tell a win from
// a failure and from a run that is still going. The first movement has to move the level to
// Started here, because the delegate is what makes that change; the other callbacks are of no
// interest to these tests.
struct Outcome : Component, ILevel {
    int completed = 0;
    int failed = 0;
    void LevelDidMovePlayerFirstTime(Level& level) override { level.UpdateState(Level::State::Started); }
    void LevelDidProgress(Level&, float, float) override {}
    void LevelDidCollectKey(Level&) override {}
    void LevelDidSmash(Level&) override {}
    void LevelDidComplete(Level&, float) override { ++completed; }
    void LevelDidFail(Level&) override { ++failed; }
    void LevelDidDisplayTutorial(Level&) override {}
    void LevelDidHideTutorial(Level&) override {}
    void LevelDidEnterPitStop(Level&, PitStop&) override {}
};

// A gate that drops into the road for `closed` seconds, then lifts clear for `open` seconds.
struct Gate : Component {
    double closed = 1.5;
    double open = 1.5;
    void Update() override {
        // The cycle repeats every closed + open seconds, starting closed. With the defaults the
        // period is 3: at time 2 the gate is open, and at time 4 t is 1, so it is closed again.
        // The sum must be above zero, as fmod by zero gives no number.
        const double t = std::fmod(Engine::Current().time(), closed + open);
        const bool isClosed = t < closed;
        // The box is 1 high, so at y 0.5 it fills heights 0 to 1, just where the wheel rolls. At y
        // 4 its lower edge is at 3.5, well above the wheel's top at 1.
        transform().SetLocalPosition({0, isClosed ? 0.5f : 4.0f, -6});
    }
    // Reads the height last set rather than the clock, so it agrees with where the collider was
    // put. The limit of 1 lies between the two heights, 0.5 and 4.
    [[nodiscard]] bool isClosed() const { return transform().localPosition().y < 1; }
};

// Builds the level in code: the wheel starts at z 0 and rolls towards negative z, past a gate at
// -6, to a finish at -12.
class BotTest : public EngineFixture {
protected:
    BotTest() {
        Object* cam = Object::Create("Camera");
        cam->SetTag("MainCamera");
        cam->AddComponent<Camera>();
        cam->AddComponent<CameraFollow>();

        root = Object::Create("Level0");
        level = root->AddComponent<Level>();
        level->environment = Environment::None;
        // The two bounds, 2 and -14, enclose both the start at z 0 and the finish at z -12.
        level->leftBounds = 2;
        level->rightBounds = -14;
        outcome = root->AddComponent<Outcome>();
        level->levelDelegate = static_cast<ILevel*>(outcome);

        Object* wheel = Child("Wheel", "Player");
        wheel->transform().SetPosition({0, 0.5f, 0});
        auto* body = wheel->AddComponent<Rigidbody>();
        // The scene has no floor collider, so with gravity on nothing would hold the wheel at y
        // 0.5.
        body->SetUseGravity(false);
        auto* pan = wheel->AddComponent<PanGestureRecognizer>();
        pan->dragSpeed = 4;
        pan->speed = 4;
        pan->damping = 1;
        pan->velocityLimit = 2;
        wheel->AddComponent<SphereCollider>()->SetRadius(0.5f);
        player = wheel->AddComponent<Player>();
        level->player = player;

        Object* finish = Child("Finish", "FinishTarget");
        finish->transform().SetPosition({0, 0.5f, -12});
        auto* box = finish->AddComponent<BoxCollider>();
        box->SetIsTrigger(true);
        // Half a unit deep around z -12, so the near face is at -11.75 and a wheel of radius 0.5
        // touches it once its centre reaches -11.25.
        box->SetSize({3, 3, 0.5f});
        finish->AddComponent<Target>();

        Object* gateObject = Child("Gate");
        auto* gateBox = gateObject->AddComponent<BoxCollider>();
        gateBox->SetIsTrigger(true);
        gateBox->SetSize({3, 1, 0.4f});
        gateObject->AddComponent<Obstacle>();
        gate = gateObject->AddComponent<Gate>();
        // Gate::Update first places the gate during a tick. Until then it would sit at the origin,
        // overlapping the wheel, so it is put in its closed place here.
        gateObject->transform().SetLocalPosition({0, 0.5f, -6});
    }

    Object* Child(const std::string& name, const std::string& tag = "Untagged") {
        Object* o = Object::Create(name);
        o->SetTag(tag);
        o->transform().SetParent(&root->transform());
        return o;
    }

    Object* root = nullptr;
    Level* level = nullptr;
    Outcome* outcome = nullptr;
    Player* player = nullptr;
    Gate* gate = nullptr;
};

TEST_F(BotTest, RollsToTheFinishWaitingForTheGateToOpen) {
    app::Bot bot(engine, {});
    int framesStillAtTheGate = 0;
    // The limit of 3600 frames makes a stuck bot fail the checks below instead of looping forever.
    for (int frame = 0; frame < 60 * 60 && outcome->completed == 0 && outcome->failed == 0; ++frame) {
        bot.BeforeFrame();
        engine.Tick(kFrame);
        const float z = player->transform().position().z;
        // The gate's near face is at z -5.8, so the wheel would touch it with its centre at -5.3.
        // Standing still between -4 and there, while the gate is down, counts as waiting.
        if (gate->isClosed() && z > -6 && z < -4 && player->direction == Direction::still)
            ++framesStillAtTheGate;
    }
    bot.BeforeFrame();  // it sees the outcome before the next frame
    EXPECT_EQ(outcome->failed, 0);
    EXPECT_EQ(outcome->completed, 1);
    EXPECT_EQ(level->state, Level::State::Succeed);
    // It met the gate closed at least once and waited in front of it.
    EXPECT_GT(framesStillAtTheGate, 10);
    // An assertion that stops the test, since the lines after it index the first result.
    ASSERT_EQ(bot.results().size(), 1u);
    EXPECT_TRUE(bot.results()[0].won);
    EXPECT_EQ(bot.results()[0].level, "Level0");
}

TEST_F(BotTest, AGateThatNeverOpensIsWaitedAtNotRunInto) {
    // With open at 0 the period equals closed, so the remainder is always below closed and the
    // gate stays down for good. Both are set before the first tick, so no frame sees the default
    // cycle.
    gate->open = 0.0;
    gate->closed = 1000;
    app::Bot bot(engine, {});
    for (int frame = 0; frame < 60 * 20; ++frame) {
        bot.BeforeFrame();
        engine.Tick(kFrame);
    }
    EXPECT_EQ(outcome->failed, 0);
    EXPECT_EQ(outcome->completed, 0);
    // Stopped short of the gate, not pinned at the start.
    EXPECT_LT(player->transform().position().z, -3.5f);
    // The wheel must have covered at least 3.5 units yet not passed the gate's centre. Together
    // with the zero failures this shows a halt in front of it.
    EXPECT_GT(player->transform().position().z, -6);
}

}  // namespace
}  // namespace rollover::testing

// The level core in a small level: first-frame wiring, progress, targets and obstacles per state,
// the finish, the second chance and the environment switch.

#include <gmock/gmock.h>

#include <memory>
#include <string>
#include <vector>

#include "levels/Level.h"
#include "levels/Obstacle.h"
#include "levels/Target.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Camera.h"
#include "platform/render/RenderSettings.h"
#include "platform/services/CameraShake.h"
#include "platform/services/Haptics.h"
#include "player/CameraFollow.h"
#include "player/CameraTrigger.h"
#include "smashables/Smashable.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Runs a Level on a small hand-built stage and checks what it connects in its first frame and how
// its state then answers targets, obstacles, touches and passing time. The fixture's constructor
// builds the stage, a test may still change it, and Start() runs the frame in which the level
// gathers its parts. Most tests then set the state directly and call the trigger handlers through
// Reach() and Hit(), so no collision has to be simulated. Results are read from the recorder,
// which is the level's delegate, from the recorded haptics and from the objects themselves.
struct LevelRecorder : Component, ILevel {
    std::vector<std::string> calls;
    // A started level reports progress each frame, which would drown the single events if both
    // shared one list.
    std::vector<float> progress;
    void LevelDidMovePlayerFirstTime(Level&) override { calls.push_back("MovedFirstTime"); }
    void LevelDidProgress(Level&, float p, float) override { progress.push_back(p); }
    void LevelDidCollectKey(Level&) override { calls.push_back("CollectKey"); }
    void LevelDidSmash(Level&) override { calls.push_back("Smash"); }
    void LevelDidComplete(Level&, float score) override {
        // The cast drops the fraction, so "Complete 1" stands for any score from 1 up to, but not
        // including, 2.
        calls.push_back("Complete " + std::to_string(int(score)));
    }
    void LevelDidFail(Level&) override { calls.push_back("Fail"); }
    void LevelDidDisplayTutorial(Level&) override { calls.push_back("DisplayTutorial"); }
    void LevelDidHideTutorial(Level&) override { calls.push_back("HideTutorial"); }
    void LevelDidEnterPitStop(Level&, PitStop&) override { calls.push_back("PitStop"); }
};

// Takes the place of the engine's haptic service, so a test can read which patterns were played
// and in what order.
struct RecordingHaptics : HapticService {
    std::vector<HapticPattern> played;
    void Play(HapticPattern pattern) override { played.push_back(pattern); }
};

// The wheel starts at z 1 and travels towards smaller z, past the key at -3 and the tutorial at -5
// to the finish at -9.
class LevelTest : public EngineFixture {
protected:
    LevelTest() {
        haptics = std::make_shared<RecordingHaptics>();
        // The fixture keeps its own shared pointer, through which the tests read and clear the
        // played patterns.
        engine.SetService<HapticService>(haptics);

        Object* cameraObject = Object::Create("Camera");
        cameraObject->SetTag("MainCamera");
        camera = cameraObject->AddComponent<Camera>();
        follow = cameraObject->AddComponent<CameraFollow>();

        root = Object::Create("Level");
        level = root->AddComponent<Level>();
        level->environment = Environment::None;
        level->leftBounds = 5;
        level->rightBounds = -50;
        recorder = root->AddComponent<LevelRecorder>();
        level->levelDelegate = static_cast<ILevel*>(recorder);

        Object* wheelObject = Child("Wheel", "Player");
        // The first frame takes this z as the start of the progress, so the expected values below
        // count from 1.
        wheelObject->transform().SetPosition({0, 0, 1});
        wheelObject->AddComponent<Rigidbody>()->SetUseGravity(false);
        wheelObject->AddComponent<PanGestureRecognizer>();
        wheelCollider = wheelObject->AddComponent<SphereCollider>();
        player = wheelObject->AddComponent<Player>();
        level->player = player;

        finish = AddTarget("Finish", "FinishTarget", -9);
        tutorial = AddTarget("Tutorial", "FinishTutorialTarget", -5);
        key = AddTarget("Key", "KeyTarget", -3);
        // Collecting the key sets a flag on this animator.
        key->object().AddComponent<Animator>();

        smashable = Child("Apple")->AddComponent<Smashable>();
        smashable->hp = 2;
        // The tag sits on the group and the Obstacle on its child, so a second chance has to look
        // at the parent to remove the whole group.
        Object* group = Child("Spikes", "Obstacle");
        Object* spike = Object::Create("Spike");
        spike->transform().SetParent(&group->transform());
        obstacle = spike->AddComponent<Obstacle>();
        trigger = Child("CameraTrigger")->AddComponent<CameraTrigger>();
    }

    Object* Child(const std::string& name, const std::string& tag = "Untagged") {
        Object* o = Object::Create(name);
        o->SetTag(tag);
        o->transform().SetParent(&root->transform());
        return o;
    }
    // Progress is measured along z alone, so the finish still marks the end of the run although it
    // stands aside.
    Target* AddTarget(const std::string& name, const std::string& tag, float z) {
        Object* o = Child(name, tag);
        // Off to the side, so the wheel only reaches a target when a test says so.
        o->transform().SetPosition({50, 0, z});
        o->AddComponent<BoxCollider>()->SetIsTrigger(true);
        return o->AddComponent<Target>();
    }
    void Start() { Frames(1); }
    // Calls the handler as if the wheel had entered the trigger. The level must have had its first
    // frame, since that is when the target gets its delegate.
    void Reach(Target& target) { target.OnTriggerEnter(*wheelCollider); }
    void Hit() { obstacle->OnTriggerEnter(*wheelCollider); }

    std::shared_ptr<RecordingHaptics> haptics;
    Camera* camera = nullptr;
    CameraFollow* follow = nullptr;
    Object* root = nullptr;
    Level* level = nullptr;
    LevelRecorder* recorder = nullptr;
    SphereCollider* wheelCollider = nullptr;
    Player* player = nullptr;
    Target* finish = nullptr;
    Target* tutorial = nullptr;
    Target* key = nullptr;
    Smashable* smashable = nullptr;
    Obstacle* obstacle = nullptr;
    CameraTrigger* trigger = nullptr;
};

TEST_F(LevelTest, FirstFrameWiresEverythingAndStaysLoaded) {
    Start();
    EXPECT_EQ(level->state, Level::State::Loaded);
    EXPECT_EQ(player->level.get(), level);
    EXPECT_EQ(player->playerDelegate.get(), static_cast<IPlayer*>(level));
    EXPECT_EQ(smashable->level.get(), level);
    EXPECT_EQ(smashable->smashDelegate.get(), static_cast<ISmashable*>(level));
    EXPECT_EQ(obstacle->obstacleDelegate.get(), static_cast<IObstacle*>(level));
    for (Target* t : {finish, tutorial, key})
        EXPECT_EQ(t->targetDelegate.get(), static_cast<ITarget*>(level));
    EXPECT_EQ(trigger->player.get(), player);
    EXPECT_EQ(level->cameraFollow.get(), follow);
    EXPECT_EQ(follow->target.get(), &player->object());
    EXPECT_TRUE(follow->isPlaying);
    // These are the normal level's camera values; the first frame writes them to the follower and
    // the camera and also records the rotation in CameraTrigger's static.
    const Vector3 offset = follow->offset;
    EXPECT_FLOAT_EQ(offset.x, -4.62f);
    const Vector3 angles = camera->transform().localEulerAngles();
    EXPECT_NEAR(angles.x, 15, 1e-3f);
    EXPECT_NEAR(angles.y, 135, 1e-3f);
    EXPECT_NEAR(CameraTrigger::lastSetRotation().y, 135, 1e-3f);

    Frames(5);
    // Five more frames in the Loaded state must not send a single progress report.
    EXPECT_TRUE(recorder->progress.empty());
}

TEST_F(LevelTest, FirstMoveIsReportedOnce) {
    Start();
    level->PlayerDidMove(*player);
    level->PlayerDidMove(*player);
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("MovedFirstTime"));
}

// The wheel is placed by hand, and the targets stand aside, so passing the finish's z does not end
// the level.
TEST_F(LevelTest, ProgressRunsFromStartToTheFinishPlusTwoOnlyWhileStarted) {
    Start();
    level->state = Level::State::Started;
    // start z = 1, end z = -9 + 2 = -7: a span of -8; unclamped either side.
    for (float z : {1.0f, -3.0f, -7.0f, -11.0f, 3.0f}) {
        player->transform().SetPosition({0, 0, z});
        // Emptied before each frame, so the size check proves exactly one report per frame.
        recorder->progress.clear();
        Frames(1);
        ASSERT_EQ(recorder->progress.size(), 1u);
        // For example, -3 gives -4 / -8 = 0.5, -11 gives 1.5 beyond the end and 3 gives -0.25
        // behind the start.
        EXPECT_NEAR(recorder->progress[0], (z - 1) / -8.0f, 1e-5f) << z;
    }
    level->state = Level::State::Failed;
    recorder->progress.clear();
    Frames(3);
    EXPECT_TRUE(recorder->progress.empty());
}

TEST_F(LevelTest, WithoutAFinishTargetProgressSpansTwoUnits) {
    // The finish is found by its tag, so removing the tag before the first frame hides it from the
    // level.
    finish->object().SetTag("Untagged");
    Start();
    level->state = Level::State::Started;
    player->transform().SetPosition({0, 0, 2});  // one unit towards larger z from the start
    recorder->progress.clear();
    Frames(1);
    ASSERT_FALSE(recorder->progress.empty()) << static_cast<int>(level->state);
    // The end then lies 2 units beyond the start towards larger z, so the wheel at 2 is at (2 - 1)
    // / 2 = 0.5.
    EXPECT_NEAR(recorder->progress.back(), 0.5f, 1e-5f);
}

TEST_F(LevelTest, FinishTargetByState) {
    using S = Level::State;
    struct Case {
        S before;
        S after;
        std::vector<std::string> calls;
    };
    // Just the two running states lead to Finishing, and leaving the tutorial also hides its
    // display. In the other three the finish changes no state and sends no event.
    const Case cases[] = {
        {S::Started, S::Finishing, {}}, {S::FinishTutorial, S::Finishing, {"HideTutorial"}},
        {S::Loaded, S::Loaded, {}},     {S::Failed, S::Failed, {}},
        {S::Succeed, S::Succeed, {}},
    };
    Start();
    for (const Case& c : cases) {
        SCOPED_TRACE(static_cast<int>(c.before));
        // All cases share one level, so the state, the events and the haptics are reset before
        // each of them.
        level->state = c.before;
        recorder->calls.clear();
        haptics->played.clear();
        Reach(*finish);
        EXPECT_EQ(level->state, c.after);
        EXPECT_EQ(recorder->calls, c.calls);
        // The success pattern belongs to touching the target and is played even where the state
        // ignores it.
        EXPECT_THAT(haptics->played, ::testing::ElementsAre(HapticPattern::Success));
    }
}

TEST_F(LevelTest, ReleasedWheelAtTheFinishCompletesOnTheNextFrame) {
    Start();
    level->state = Level::State::Started;
    Reach(*finish);
    // No pointer is down, so the level need not wait for a release and one frame is enough.
    Frames(1);
    EXPECT_EQ(level->state, Level::State::Succeed);
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("Complete 1"));
    // Further frames in Succeed must not report the completion again.
    Frames(3);
    EXPECT_EQ(recorder->calls.size(), 1u);
}

TEST_F(LevelTest, FinishTutorialStopsOnceAndATouchResumes) {
    Start();
    level->state = Level::State::Started;
    Reach(*tutorial);
    EXPECT_EQ(level->state, Level::State::FinishTutorial);
    // A new touch is what ends the tutorial stop and returns the level to Started.
    level->PlayerDidStartTouching(*player);
    EXPECT_EQ(level->state, Level::State::Started);
    // The same target again: the tutorial has been shown, so the level keeps running.
    Reach(*tutorial);
    EXPECT_EQ(level->state, Level::State::Started);
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("DisplayTutorial", "HideTutorial"));
}

TEST_F(LevelTest, KeyCountsOnlyWhileStarted) {
    Start();
    // The refused attempts must leave the key usable, because the same key is collected right
    // after the loop.
    for (Level::State s : {Level::State::FinishTutorial, Level::State::Failed, Level::State::Loaded}) {
        level->state = s;
        Reach(*key);
        EXPECT_FALSE(level->DidCollectKey());
    }
    level->state = Level::State::Started;
    Reach(*key);
    EXPECT_TRUE(level->DidCollectKey());
    // The key now hangs from the camera and moves with it while its animation plays.
    EXPECT_EQ(key->transform().parent(), &camera->transform());
    EXPECT_TRUE(key->GetComponent<Animator>()->GetBool("KeyAnim"));
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("CollectKey"));
    Frames(1);
    // The collider is gone after one frame, so the key cannot be collected a second time.
    EXPECT_EQ(key->GetComponent<BoxCollider>(), nullptr);
    // With the frame before, 186 frames or 3.1 s have passed.
    Frames(185);  // the key goes after 3 s
    EXPECT_EQ(Object::FindWithTag("KeyTarget"), nullptr);
}

TEST_F(LevelTest, ObstacleFailsOnlyWhileStartedAndSecondChanceRemovesItsGroup) {
    Start();
    Hit();  // Loaded: ignored
    EXPECT_EQ(level->state, Level::State::Loaded);

    level->state = Level::State::Started;
    Hit();
    EXPECT_EQ(level->state, Level::State::Failed);
    // A kinematic body no longer answers to forces, which holds the wheel where it hit.
    EXPECT_TRUE(player->rigidbody->isKinematic());
    EXPECT_THAT(haptics->played, ::testing::ElementsAre(HapticPattern::Failure));
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("Fail"));
    EXPECT_FALSE(level->IsSecondChance());

    level->ApplySecondChance();
    EXPECT_EQ(level->state, Level::State::Started);
    EXPECT_TRUE(level->IsSecondChance());
    // The removal shows after a frame. The spike goes with its group, so Hit() must not be called
    // from here on.
    Frames(1);
    EXPECT_EQ(Object::FindWithTag("Obstacle"), nullptr);
}

TEST_F(LevelTest, SecondHitAfterASecondChanceFailsAgain) {
    // The first obstacle disappears with the second chance, so the second hit needs another one.
    // The cone hangs directly under the untagged level root.
    Object* other = Child("Cone");
    auto* cone = other->AddComponent<Obstacle>();
    Start();
    level->state = Level::State::Started;
    Hit();
    level->ApplySecondChance();
    Frames(1);
    cone->OnTriggerEnter(*wheelCollider);
    EXPECT_EQ(level->state, Level::State::Failed);
    // Failing again does not take back that the second chance was used.
    EXPECT_TRUE(level->IsSecondChance());
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("Fail", "Fail"));
    level->ApplySecondChance();  // an untagged parent: the obstacle's own object goes
    Frames(1);
    EXPECT_EQ(root->transform().Find("Cone"), nullptr);
}

TEST_F(LevelTest, EachSmashReportIsPassedOn) {
    Start();
    level->SmashableDidSmash(*smashable, 2, 1);
    // Even a report without any change in hit points is passed on; the level does not filter by
    // them.
    level->SmashableDidSmash(*smashable, 0, 0);
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("Smash", "Smash"));
}

TEST_F(LevelTest, LevelWithoutDelegateRunsSilently) {
    // Done before the first frame, so the level never has a delegate during its run.
    level->levelDelegate.reset();
    Start();
    level->state = Level::State::Started;
    level->PlayerDidMove(*player);
    Reach(*finish);
    Frames(3);
    // Without a delegate the level stays in Finishing, although the wheel is released and one
    // frame would otherwise complete it.
    EXPECT_EQ(level->state, Level::State::Finishing);
    EXPECT_TRUE(recorder->calls.empty());
}

TEST_F(LevelTest, NoEnvironmentShowsGreenAndChangesNothingElse) {
    const Color ambient{0.1f, 0.2f, 0.3f, 1};
    // Set before the first frame, so a change made by the level would show up afterwards.
    RenderSettings::Current().ambientLight = ambient;
    Start();
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::SolidColor);
    EXPECT_EQ(camera->backgroundColor.g, 1.0f);
    EXPECT_EQ(camera->backgroundColor.r, 0.0f);
    EXPECT_EQ(RenderSettings::Current().ambientLight.r, ambient.r);
    EXPECT_EQ(level->environment, Environment::None);
}

TEST_F(LevelTest, EnvironmentSwitchReplacesTheInstanceAndSetsSkyAndAmbient) {
    // The level finds an environment's template under this path, and the instance carries the
    // template's name, by which the test looks it up.
    TemplateLibrary::Current().Define("Environments/SnowEnvironment", json{{"name", "Snow"}});
    TemplateLibrary::Current().Define("Environments/CityEnvironment", json{{"name", "City"}});
    Start();
    level->UpdateEnvironment(Environment::Snow);
    EXPECT_EQ(camera->clearFlags, CameraClearFlags::Sky);
    EXPECT_NEAR(camera->backgroundColor.b, 127 / 255.0f, 1e-6f);
    EXPECT_NEAR(RenderSettings::Current().ambientLight.b, 183 / 255.0f, 1e-6f);
    EXPECT_NE(root->transform().Find("Snow"), nullptr);
    level->UpdateEnvironment(Environment::City);
    // The new instance is there at once, while the old one needs a frame to disappear.
    Frames(1);
    EXPECT_EQ(root->transform().Find("Snow"), nullptr);
    EXPECT_NE(root->transform().Find("City"), nullptr);
    EXPECT_NEAR(RenderSettings::Current().ambientLight.r, 204 / 255.0f, 1e-6f);
    EXPECT_EQ(level->environment, Environment::City);
}

TEST_F(LevelTest, TapAndHoldNormalLevelDropsTutorialAndDiamondsBeforeGathering) {
    Object* diamond = Child("Diamond", "Diamond");
    auto* gem = diamond->AddComponent<Smashable>();
    Object* finishPref = Child("FinishPref", "FinishPref");
    finishPref->transform().SetPosition({0, 0, -9});
    TemplateLibrary::Current().Define(
        "Prefabs/Roads/finishPref2",
        json{{"name", "Truck"}, {"components", json::array({json{{"type", "Animator"}}})}});
    // Must come before the first frame, in which the level sorts out its parts. The flag reaches
    // the player immediately.
    level->SetIsTapAndHold(true);
    EXPECT_TRUE(player->isTapAndHold);
    Start();
    EXPECT_FALSE(tutorial->object().activeSelf());
    // An empty delegate shows that the tutorial was switched off before the targets were gathered;
    // the same holds for the diamond below.
    EXPECT_FALSE(tutorial->targetDelegate);
    EXPECT_FALSE(diamond->activeSelf());
    EXPECT_FALSE(gem->smashDelegate);
    // Find() gives null if the truck is missing, so the pointer is checked first and the assertion
    // can report it.
    Object* truck = root->transform().Find("Truck") ? &root->transform().Find("Truck")->object() : nullptr;
    ASSERT_NE(truck, nullptr);
    // The truck takes the place of the old finish, which stood at z -9.
    EXPECT_NEAR(truck->transform().position().z, -9, 1e-5f);
    Frames(1);
    EXPECT_EQ(root->transform().Find("FinishPref"), nullptr);
}

TEST_F(LevelTest, StillTouchingAtTheFinishCompletesAfterOneSecond) {
    Start();
    level->state = Level::State::Started;
    engine.input().InjectPointerDown({100, 300});
    // The injected touch needs a frame to reach the gesture; the assertion below makes sure the
    // wheel really is held.
    Frames(1);
    ASSERT_TRUE(player->horizontalPanGesture->IsTouching());
    Reach(*finish);
    // Half a second after the finish the level still waits; 31 more frames bring the total to 61,
    // just over one second.
    Frames(30);
    EXPECT_EQ(level->state, Level::State::Finishing);
    Frames(31);
    EXPECT_EQ(level->state, Level::State::Succeed);
    // The touch itself counts as the first move, hence the extra event at the front.
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("MovedFirstTime", "Complete 1"));
}

TEST_F(LevelTest, TapAndHoldFinishGlidesTheCameraAndDrivesTheTruck) {
    Child("FinishPref", "FinishPref");
    TemplateLibrary::Current().Define(
        "Prefabs/Roads/finishPref2",
        json{{"name", "Truck"}, {"components", json::array({json{{"type", "Animator"}}})}});
    auto* shaker = camera->object().AddComponent<CameraShaker>();
    level->SetIsTapAndHold(true);
    Start();
    level->state = Level::State::Started;
    engine.input().InjectPointerDown({100, 300});
    Frames(1);
    Reach(*finish);
    // Checked right after the finish, before any frame: the shake is off while the camera glides.
    EXPECT_FALSE(shaker->enabled());
    Animator* truck = root->transform().Find("Truck")->object().GetComponent<Animator>();
    // After 61 frames the one-second glide has arrived and the truck is moving, but the level is
    // not done. It succeeds within the next 60 frames, about 2 s after the finish, where a normal
    // level takes one.
    Frames(61);
    EXPECT_NEAR(follow->offset.x, -10, 1e-4f);
    EXPECT_NEAR(follow->offset.y, 6, 1e-4f);
    EXPECT_NEAR(camera->transform().eulerAngles().y, 115, 1e-3f);
    EXPECT_TRUE(truck->GetBool("TruckAnim"));
    EXPECT_EQ(level->state, Level::State::Finishing);
    Frames(60);
    EXPECT_EQ(level->state, Level::State::Succeed);

    // The next level starts with the shake on again.
    Object::Destroy(root);
    // The camera is not part of the destroyed level, so its shaker stays disabled until another
    // level's first frame turns it on.
    Object::Create("NextLevel")->AddComponent<Level>()->environment = Environment::None;
    Frames(1);
    EXPECT_TRUE(shaker->enabled());
}

TEST_F(LevelTest, HitPointsBeyondTheIntRangeAddUpWithoutOverflowing) {
    smashable->hp = 2000000000;
    // Together 4,000,000,000 hit points, more than the 2,147,483,647 a 32-bit int can hold. Signed
    // overflow is undefined in C++, so the sum needs a wider type.
    Child("Melon")->AddComponent<Smashable>()->hp = 2000000000;
    Start();
    EXPECT_EQ(level->state, Level::State::Loaded);
}

}  // namespace
}  // namespace rollover::testing

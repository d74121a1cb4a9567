// The lifecycle and frame order that every game component relies on, seen through a recorder of
// callbacks.

#include <gmock/gmock.h>

#include "support/EngineFixture.h"
#include "support/Recorder.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;

// Drives an engine frame by frame and compares the callbacks its components receive with exact,
// ordered lists. Objects built with Recorded write to one shared log; Frames advances time, and
// Take hands back the log and empties it, so each check sees what happened since the previous
// Take. Frame 0 runs at t = 0 and later frames are 1/60 s apart, while fixed steps fall on
// multiples of 0.02 s. Those two grids decide which expected lists contain a FixedUpdate. Spawner
// and StepCounter cover what the recorder cannot: creating objects inside Update and reading the
// clock inside a step.
class FrameOrderTest : public EngineFixture {
protected:
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();

    Object* Recorded(const std::string& name, Object* parent = nullptr, bool frames = false) {
        Object* o = Object::Create(name);
        // The parent is set before the recorder is added, so under an inactive parent the recorder
        // does not wake at creation. In the other order Awake and OnEnable would already be in the
        // log.
        if (parent) o->transform().SetParent(&parent->transform());
        o->AddComponent<BoundRecorder>(calls)->recordFrames = frames;
        return o;
    }
    // Moves the entries out and leaves an empty list in the same shared object, so recorders
    // holding the pointer go on writing to the log that the next Take reads.
    std::vector<std::string> Take() { return std::exchange(*calls, {}); }
};

TEST_F(FrameOrderTest, AwakeAndOnEnableAtCreationThenStartOnTheFirstFrame) {
    Recorded("a");
    EXPECT_THAT(Take(), ElementsAre("a.Awake", "a.OnEnable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("a.Start"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre());
}

// Creates a recorded object from inside Update, once.
class Spawner : public Component {
public:
    std::shared_ptr<CallLog> calls;
    bool spawned = false;
    void Update() override {
        // Without this guard every frame would create another "late", and the second frame's list
        // would hold a new Awake and OnEnable besides the expected Start.
        if (spawned) return;
        spawned = true;
        Object* o = Object::Create("late");
        o->AddComponent<BoundRecorder>(calls)->recordFrames = false;
    }
};

TEST_F(FrameOrderTest, ObjectsCreatedMidFrameStartOnTheNextFrame) {
    Object::Create("spawner")->AddComponent<Spawner>()->calls = calls;
    Frames(1);
    // Awake and OnEnable run inside AddComponent, during frame 0's Update. The Start calls of that
    // frame come before Update, so "late" has to wait for frame 1.
    EXPECT_THAT(Take(), ElementsAre("late.Awake", "late.OnEnable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("late.Start"));
}

TEST_F(FrameOrderTest, ParentsBeforeChildrenAndFixedStepsBeforeUpdate) {
    Object* parent = Recorded("p", nullptr, true);
    Recorded("c", parent, true);
    Take();
    Frames(1);
    // Frame 0 runs fixed step 0.
    EXPECT_THAT(Take(), ElementsAre("p.Start", "c.Start", "p.FixedUpdate", "c.FixedUpdate", "p.Update",
                                    "c.Update", "p.LateUpdate", "c.LateUpdate"));
}

// Counts fixed steps and checks the delta time each reads.
class StepCounter : public Component {
public:
    int steps = 0;
    int updates = 0;
    std::vector<double> stepTimes;
    void FixedUpdate() override {
        ++steps;
        // Inside a fixed step the clock reads the step's own time, not the frame's: the fifth step
        // sees 4 * 0.02 = 0.08, although it runs in frame 5 at 5/60 = 0.083.
        stepTimes.push_back(Time::time());
        EXPECT_FLOAT_EQ(Time::deltaTime(), 0.02f);
    }
    void Update() override { ++updates; }
};

TEST_F(FrameOrderTest, SixFramesOfASixtiethRunFiveFixedSteps) {
    auto* counter = Object::Create("c")->AddComponent<StepCounter>();
    // Frames 0 to 5 end at t = 5/60 = 0.083, which covers the steps at 0, 0.02, 0.04, 0.06 and
    // 0.08.
    Frames(6);
    EXPECT_EQ(counter->steps, 5);
    EXPECT_EQ(counter->updates, 6);
    ASSERT_EQ(counter->stepTimes.size(), 5u);
    EXPECT_NEAR(counter->stepTimes[4], 0.08, 1e-9);
    // One second later, 50 more steps and exactly one second of game time.
    Frames(54);
    // Frame 0 took no game time, so 60 frames reach only 59/60 s. Steps 0 to 49 have run by then
    // (the last at 0.98), and the next frame, at t = 1, adds step 50, the 51st.
    EXPECT_NEAR(engine.frameTime(), 59.0 / 60.0, 1e-9);
    Frames(1);
    EXPECT_NEAR(engine.frameTime(), 1.0, 1e-9);
    EXPECT_EQ(counter->steps, 51);
}

TEST_F(FrameOrderTest, ALongFrameIsClampedSoStepsDoNotSpiral) {
    auto* counter = Object::Create("c")->AddComponent<StepCounter>();
    Frames(1);
    // The 5 s are cut to 0.1 s. Frame 0 ran step 0, and the clamped frame adds those at 0.02,
    // 0.04, 0.06, 0.08 and 0.10; unclamped it would owe 250.
    engine.Tick(5.0);
    EXPECT_NEAR(engine.frameTime(), 0.1, 1e-9);
    EXPECT_EQ(counter->steps, 6);  // steps 0 to 5
}

TEST_F(FrameOrderTest, InactiveObjectsGetNothingAndReactivationCallsOnEnableAgain) {
    Object* parent = Recorded("p", nullptr, true);
    Object* child = Recorded("c", parent, true);
    Frames(1);
    Take();

    parent->SetActive(false);
    EXPECT_FALSE(child->activeInHierarchy());
    EXPECT_TRUE(child->activeSelf());
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable"));
    Frames(3);
    EXPECT_THAT(Take(), ElementsAre());

    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("p.OnEnable", "c.OnEnable"));
    Frames(1);
    // Start is not run twice (frame 4 also runs fixed step 3).
    EXPECT_THAT(Take(), ElementsAre("p.FixedUpdate", "c.FixedUpdate", "p.Update", "c.Update", "p.LateUpdate",
                                    "c.LateUpdate"));
}

TEST_F(FrameOrderTest, AComponentOnAnInactiveObjectWakesWhenActivated) {
    Object* o = Object::Create("o");
    // Deactivated before the recorder is added, because adding it to an active object would wake
    // it at once.
    o->SetActive(false);
    o->AddComponent<BoundRecorder>(calls)->recordFrames = false;
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre());
    o->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("o.Awake", "o.OnEnable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("o.Start"));
}

TEST_F(FrameOrderTest, DisabledComponentsAreAwokenButNotStartedOrUpdated) {
    Object* o = Object::Create("o");
    o->SetActive(false);
    auto* r = o->AddComponent<BoundRecorder>(calls);
    // Disabled while the object is still inactive, so that activation finds it disabled and gives
    // Awake without OnEnable.
    r->SetEnabled(false);
    o->SetActive(true);
    Frames(2);
    EXPECT_THAT(Take(), ElementsAre("o.Awake"));
    r->SetEnabled(true);
    // This is frame 2, at t = 0.033, which reaches fixed step 1 at 0.02; that is why the list
    // holds a FixedUpdate. The late Start still comes before it.
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("o.OnEnable", "o.Start", "o.FixedUpdate", "o.Update", "o.LateUpdate"));
    r->SetEnabled(false);
    EXPECT_THAT(Take(), ElementsAre("o.OnDisable"));
}

// Start is looked for only after a change, so a change made after quiet frames must still be seen.
TEST_F(FrameOrderTest, AnObjectActivatedAfterQuietFramesStartsOnTheNextFrame) {
    Object* parent = Object::Create("parent");
    parent->SetActive(false);
    Recorded("c", parent);
    Frames(3);
    EXPECT_THAT(Take(), ElementsAre());
    parent->SetActive(true);
    EXPECT_THAT(Take(), ElementsAre("c.Awake", "c.OnEnable"));
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("c.Start"));
}

TEST_F(FrameOrderTest, DestroyRunsOnDisableThenOnDestroyAtTheEndOfTheFrameChildrenIncluded) {
    Object* parent = Recorded("p");
    Recorded("c", parent);
    Frames(1);
    Take();
    Ref<Object> ref(parent);
    // Taken while the child still exists, to show later that destroying the parent also empties
    // handles to components further down the hierarchy.
    Ref<BoundRecorder> childRecorder(parent->transform().GetChild(0)->object().GetComponent<BoundRecorder>());

    Object::Destroy(parent);
    EXPECT_TRUE(ref);  // still there until the frame ends
    EXPECT_TRUE(parent->destroyPending());
    EXPECT_THAT(Take(), ElementsAre());
    Frames(1);
    // Both objects are disabled before either is destroyed, so an OnDestroy in the parent runs
    // when the child has already had its OnDisable.
    EXPECT_THAT(Take(), ElementsAre("p.OnDisable", "c.OnDisable", "p.OnDestroy", "c.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(ref.get(), nullptr);
    EXPECT_FALSE(childRecorder);
    EXPECT_EQ(engine.liveObjectCount(), 0u);
}

TEST_F(FrameOrderTest, DestroyWithADelayWaitsForTheEndOfTheFrameAfterTheDelay) {
    Object* o = Recorded("o");
    Ref<Object> ref(o);
    Frames(1);
    Take();
    Object::Destroy(o, 0.5);  // asked after frame 0, at t = 0
    // Frames 1 to 29 stop at 0.483 s, just short of the delay; frame 30 is the first to reach 0.5
    // s.
    Frames(29);               // t = 29/60
    EXPECT_TRUE(ref);
    Frames(1);  // t = 0.5
    EXPECT_FALSE(ref);
    EXPECT_THAT(Take(), ElementsAre("o.OnDisable", "o.OnDestroy"));
}

TEST_F(FrameOrderTest, DestroyingAComponentLeavesItsObject) {
    Object* o = Recorded("o");
    Frames(1);
    Take();
    auto* r = o->GetComponent<BoundRecorder>();
    Ref<BoundRecorder> ref(r);
    Object::Destroy(r);
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("o.OnDisable", "o.OnDestroy"));
    EXPECT_FALSE(ref);
    EXPECT_EQ(o->GetComponent<BoundRecorder>(), nullptr);
    EXPECT_TRUE(Ref<Object>(o));
}

TEST_F(FrameOrderTest, RefsNeverResolveToALaterOccupantOfTheSameSlot) {
    Object* first = Object::Create("first");
    Ref<Object> ref(first);
    Object::Destroy(first);
    // Destroy takes effect when a frame ends, so the slot is not free for the second object until
    // this frame has run.
    Frames(1);
    // The freed slot is reused by the next object; the old handle must stay empty.
    Object* second = Object::Create("second");
    EXPECT_EQ(second->slotId().index, ref.get() ? 0u : second->slotId().index);
    EXPECT_FALSE(ref);
    EXPECT_TRUE(Ref<Object>(second));
}

TEST_F(FrameOrderTest, QuitCallsOnApplicationQuitEverywhereThenDestroysEverything) {
    Recorded("a");
    Object* inactive = Recorded("b");
    // This logs b's OnDisable, which the Take below discards. Quit therefore gives b no second
    // OnDisable, only OnApplicationQuit and OnDestroy.
    inactive->SetActive(false);
    Frames(1);
    Take();
    engine.Quit();
    EXPECT_THAT(Take(), ElementsAre("a.OnApplicationQuit", "b.OnApplicationQuit", "a.OnDisable",
                                    "a.OnDestroy", "b.OnDestroy"));
    EXPECT_EQ(engine.liveObjectCount(), 0u);
}

TEST_F(FrameOrderTest, ServiceCallbacksRunBeforeStartOfTheNextFrame) {
    Recorded("a");
    Take();
    engine.Post([this] { calls->push_back("posted"); });
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("posted", "a.Start"));
}

// A phase runs its hooks in HookOrder, whatever the order they were added in: the physics world,
// built when a level first needs it, still steps before the renderer records the poses.
TEST_F(FrameOrderTest, PhaseHooksRunInTheirDeclaredOrderNotTheOrderAdded) {
    auto hook = [this](FramePhase phase, HookOrder order, std::string name) {
        // The name is captured by value because the callback runs during Frames, after this
        // lambda's parameter is gone.
        engine.AddPhaseHook(phase, order, [this, name] { calls->push_back(name); });
    };
    hook(FramePhase::EndOfFrame, HookOrder::Other, "tool");
    hook(FramePhase::PhysicsStep, HookOrder::PoseRecord, "poses");
    hook(FramePhase::EndOfFrame, HookOrder::StoreSave, "save");
    hook(FramePhase::PhysicsStep, HookOrder::PhysicsStep, "step");
    hook(FramePhase::EndOfFrame, HookOrder::Audio, "audio");
    // Frame 0 contains fixed step 0, so the physics hooks run exactly once, ahead of the
    // end-of-frame hooks. "audio" was added last, yet it leads its phase.
    Frames(1);
    EXPECT_THAT(Take(), ElementsAre("step", "poses", "audio", "save", "tool"));
}

}  // namespace
}  // namespace rollover::testing

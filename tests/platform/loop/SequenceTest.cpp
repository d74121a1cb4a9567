// Timed sequences: when bodies run, when waits resume, and how they end with their owner.

#include <gmock/gmock.h>

#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;

// Starts coroutines on components and checks the exact frame in which each one resumes or ends.
// Host supplies the bodies: they append to steps, tagged with the frame number where timing
// matters, and HoldsALocal shows through the alive counter whether its coroutine frame still
// exists. A body runs as far as its first wait inside StartSequence, and after that Frames moves
// it on. The parameterised SequenceEndTest applies one check to every route that may end a
// sequence, while small local components cover waits that depend on their own state.
class Host : public Component {
public:
    std::vector<std::string> steps;
    std::shared_ptr<int> alive = std::make_shared<int>(0);

    Sequence WaitOneSecond() {
        steps.push_back("start@" + std::to_string(Time::frameCount()));
        co_await Wait(1.0);
        steps.push_back("resumed@" + std::to_string(Time::frameCount()));
    }
    // A local that records its destruction, to prove the frame is freed when the sequence ends.
    Sequence HoldsALocal() {
        struct Guard {
            // The guard shares ownership of the counter, so its destructor can still write to it
            // however the host's own teardown is ordered.
            std::shared_ptr<int> counter;
            explicit Guard(std::shared_ptr<int> c) : counter(std::move(c)) { ++*counter; }
            ~Guard() { --*counter; }
        } guard(alive);
        co_await Wait(10.0);
        steps.push_back("after wait");
    }
    Sequence Inner() {
        steps.push_back("inner");
        co_await NextFrame();
        steps.push_back("inner done@" + std::to_string(Time::frameCount()));
    }
    Sequence Outer() {
        // Outer goes on in the same frame in which Inner finishes, with no extra frame between
        // them, so both "done" entries carry the same number.
        co_await Inner();
        steps.push_back("outer done@" + std::to_string(Time::frameCount()));
    }
};

class SequenceTest : public EngineFixture {
protected:
    // The fixture base is constructed before this member, so objects can be created here. The
    // pointer does not own the host and must not be used once a test has destroyed it.
    Host* host = Object::Create("host")->AddComponent<Host>();
};

TEST_F(SequenceTest, BodyRunsAtOnceAndAOneSecondWaitResumesSixtyFramesLater) {
    Frames(1);  // frame 0 done; the sequence starts between frames 0 and 1, at t = 0
    host->StartSequence(host->WaitOneSecond());
    EXPECT_THAT(host->steps, ElementsAre("start@1"));
    Frames(59);  // frames 1..59
    EXPECT_EQ(host->steps.size(), 1u);
    Frames(1);  // frame 60, t = 1
    EXPECT_THAT(host->steps, ElementsAre("start@1", "resumed@60"));
    EXPECT_EQ(host->runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, AZeroWaitResumesOnTheNextFrameNotTheSameOne) {
    struct ZeroWaiter : Component {
        int resumed = -1;
        Sequence Run() {
            co_await Wait(0);
            resumed = Time::frameCount();
        }
        // Start runs in frame 0, so the wait begins inside a frame. The value -1 after that frame
        // shows it did not resume there, and 1 is the frame that followed.
        void Start() override { StartSequence(Run()); }
    };
    auto* z = Object::Create("z")->AddComponent<ZeroWaiter>();
    Frames(1);
    EXPECT_EQ(z->resumed, -1);
    Frames(1);
    EXPECT_EQ(z->resumed, 1);
}

TEST_F(SequenceTest, AwaitingAnotherSequenceRunsItFirst) {
    Frames(1);
    host->StartSequence(host->Outer());
    EXPECT_THAT(host->steps, ElementsAre("inner"));
    Frames(1);
    EXPECT_THAT(host->steps, ElementsAre("inner", "inner done@1", "outer done@1"));
}

TEST_F(SequenceTest, UntilResumesOnTheFirstFrameThePredicateHolds) {
    bool open = false;
    struct Waiter : Component {
        bool* flag = nullptr;
        int resumed = -1;
        Sequence Run() {
            co_await Until([this] { return *flag; });
            resumed = Time::frameCount();
        }
    };
    auto* w = Object::Create("w")->AddComponent<Waiter>();
    // Must be set before StartSequence, since the body starts at once and the predicate
    // dereferences the flag without a null check.
    w->flag = &open;
    w->StartSequence(w->Run());
    // Frames 0 to 2 pass with the flag down, so the next one, in which the wait ends, is frame 3.
    Frames(3);
    EXPECT_EQ(w->resumed, -1);
    open = true;
    Frames(1);
    EXPECT_EQ(w->resumed, 3);
}

// Ending mid-wait, by every route that should end a sequence. Run under ASan, this also proves the
// frame is freed exactly once and never resumed.
struct EndCase {
    const char* name;
    std::function<void(Host&)> end;
    // True if the coroutine must be gone two frames after the route is taken; false if it must
    // live on and finish its wait.
    bool ends;
};

class SequenceEndTest : public SequenceTest, public ::testing::WithParamInterface<EndCase> {};

TEST_P(SequenceEndTest, EndsOrSurvivesAsItsOwnerDoes) {
    host->StartSequence(host->HoldsALocal());
    EXPECT_EQ(*host->alive, 1);
    Frames(2);
    // Keeps the counter reachable after the routes that destroy the host. From here on the host is
    // read only in the case that survives.
    std::shared_ptr<int> alive = host->alive;
    GetParam().end(*host);
    // Destroy works at the end of a frame, so the count is checked only after frames have run.
    Frames(2);
    EXPECT_EQ(*alive, GetParam().ends ? 0 : 1);
    // 660 frames are 11 s, more than the 10 s wait, so a surviving sequence finishes and frees its
    // local, and one wrongly kept would show up in steps.
    Frames(660);
    if (!GetParam().ends) {
        EXPECT_THAT(host->steps, ElementsAre("after wait"));
    }
    EXPECT_EQ(*alive, 0);
}

// The names become part of the test names, so they must be unique and made of letters, digits or
// underscores. DisableComponent is the one route expected to leave the sequence running.
INSTANTIATE_TEST_SUITE_P(
    Routes, SequenceEndTest,
    ::testing::Values(EndCase{"DestroyObject", [](Host& h) { Object::Destroy(&h.object()); }, true},
                      EndCase{"DestroyComponent", [](Host& h) { Object::Destroy(&h); }, true},
                      EndCase{"Deactivate", [](Host& h) { h.object().SetActive(false); }, true},
                      EndCase{"DeactivateParent",
                              [](Host& h) {
                                  // Only the new parent is switched off; the host's own active
                                  // flag stays set, so the sequence must end because of the
                                  // hierarchy.
                                  Object* p = Object::Create("parent");
                                  h.transform().SetParent(&p->transform());
                                  p->SetActive(false);
                              },
                              true},
                      EndCase{"StopAll", [](Host& h) { h.StopAllSequences(); }, true},
                      EndCase{"DisableComponent", [](Host& h) { h.SetEnabled(false); }, false}),
    [](const auto& param) { return std::string(param.param.name); });

TEST_F(SequenceTest, ASequenceThatDeactivatesItsOwnObjectEndsCleanly) {
    struct SelfStopper : Component {
        int after = 0;
        Sequence Run() {
            co_await NextFrame();
            object().SetActive(false);  // ends this very sequence while it runs
            ++after;                    // the rest of this step still runs...
            co_await Wait(0.1);
            ++after;  // ...but nothing after the next wait
        }
    };
    auto* s = Object::Create("s")->AddComponent<SelfStopper>();
    s->StartSequence(s->Run());
    // 20 frames are a third of a second, well past the 0.1 s wait, so a sequence that was still
    // resumed would have raised the count to 2.
    Frames(20);
    EXPECT_EQ(s->after, 1);
    EXPECT_EQ(s->runningSequenceCount(), 0u);
}

TEST_F(SequenceTest, StartingOnAnInactiveObjectIsRefusedWithAWarning) {
    host->object().SetActive(false);
    // The call to WaitOneSecond only creates the coroutine; its body would begin in StartSequence,
    // so the refusal leaves steps empty.
    host->StartSequence(host->WaitOneSecond());
    EXPECT_TRUE(host->steps.empty());
    EXPECT_EQ(logs.size(), 1u);
    EXPECT_EQ(logs[0].level, LogLevel::Warning);
}

}  // namespace
}  // namespace rollover::testing

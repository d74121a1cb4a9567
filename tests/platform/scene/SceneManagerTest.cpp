// Scenes built in code: single, additive and held-back asynchronous loads, unloads and the scene
// that survives loads.

#include <gmock/gmock.h>

#include "support/EngineFixture.h"
#include "support/Recorder.h"

namespace rollover::testing {
namespace {

// Registers three scenes whose build callbacks each create one root object with a recorder, then
// checks when loads and unloads take effect. Every test asks the scene manager for a change, steps
// frames and reads back the scene list, the shared call log or the captured trace lines.
// Assertions stand on both sides of the frame step, because a request is only carried out while a
// frame runs.
class SceneManagerTest : public EngineFixture {
protected:
    SceneManagerTest() {
        for (auto [name, index] : {std::pair{"Loading", 1}, {"Game", 2}, {"Wash", 3}}) {
            // The callback runs when the scene loads, after this loop has ended, so it captures
            // its own copy of the name. C++17 lambdas cannot capture a structured binding directly
            // either.
            std::string n = name;
            engine.scenes().Register(n, index, [this, n](Scene&) {
                // Keeps per-frame calls out of the log while Awake, OnEnable, Start, OnDisable and
                // OnDestroy still reach it, so the tests can compare whole logs.
                Object::Create(n + "Root")->AddComponent<BoundRecorder>(calls)->recordFrames = false;
            });
        }
        engine.trace().SetSink([this](const nlohmann::json& line) { trace.push_back(line); });
    }
    std::vector<std::string> SceneNames() {
        std::vector<std::string> out;
        for (int i = 0; i < engine.scenes().sceneCount(); ++i)
            out.push_back(engine.scenes().GetSceneAt(i)->name());
        return out;
    }
    std::shared_ptr<CallLog> calls = std::make_shared<CallLog>();
    std::vector<nlohmann::json> trace;
};

TEST_F(SceneManagerTest, ASingleLoadReplacesEverySceneAtTheEndOfTheFrame) {
    Object* old = Object::Create("old");
    old->AddComponent<BoundRecorder>(calls)->recordFrames = false;
    // Drops what adding the recorder logged, so the list checked below begins with the frame's own
    // calls.
    calls->clear();
    ASSERT_TRUE(engine.scenes().LoadScene("Game"));
    EXPECT_THAT(SceneNames(), ::testing::ElementsAre("Untitled"));
    Frames(1);
    EXPECT_THAT(SceneNames(), ::testing::ElementsAre("Game"));
    EXPECT_EQ(engine.scenes().GetActiveScene()->buildIndex(), 2);
    // The old object still gets its Start in the frame that removes it, since the swap waits for
    // the end. The new root is built after that and has its Start in the next frame.
    EXPECT_THAT(*calls, ::testing::ElementsAre("old.Start", "old.OnDisable", "old.OnDestroy",
                                               "GameRoot.Awake", "GameRoot.OnEnable"));
    ASSERT_EQ(trace.size(), 2u);
    EXPECT_EQ(trace[0]["event"], "scene_unloaded");
    EXPECT_EQ(trace[1]["event"], "scene_loaded");
    EXPECT_EQ(trace[1]["scene"], "Game");
    Frames(1);
    EXPECT_EQ(calls->back(), "GameRoot.Start");
}

TEST_F(SceneManagerTest, AdditiveLoadsKeepTheActiveSceneAndUnloadsRemoveOnlyTheirScene) {
    ASSERT_TRUE(engine.scenes().LoadScene(2));
    Frames(1);
    ASSERT_NE(engine.scenes().LoadSceneAsync("Wash", LoadSceneMode::Additive), nullptr);
    Frames(2);
    EXPECT_THAT(SceneNames(), ::testing::ElementsAre("Game", "Wash"));
    EXPECT_EQ(engine.scenes().GetActiveScene()->name(), "Game");
    // New objects go to the active scene, not to the one loaded last.
    EXPECT_EQ(Object::Create("new")->scene()->name(), "Game");

    auto op = engine.scenes().UnloadSceneAsync("Wash");
    ASSERT_NE(op, nullptr);
    EXPECT_FALSE(op->isDone());
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_THAT(SceneNames(), ::testing::ElementsAre("Game"));
    EXPECT_EQ(engine.scenes().UnloadSceneAsync("Game"), nullptr);  // never the last scene
}

TEST_F(SceneManagerTest, AHeldBackAsyncLoadWaitsForPermissionToActivate) {
    auto op = engine.scenes().LoadSceneAsync("Game");
    ASSERT_NE(op, nullptr);
    // Set before a frame runs, or the load would activate by itself. Progress then stops at 0.9
    // and the scene stays out of the list however many frames pass.
    op->allowSceneActivation = false;
    bool completed = false;
    op->OnCompleted([&] { completed = true; });
    Frames(1);
    EXPECT_FLOAT_EQ(op->progress(), 0.9f);
    Frames(10);
    EXPECT_FALSE(op->isDone());
    EXPECT_EQ(engine.scenes().GetSceneByName("Game"), nullptr);
    op->allowSceneActivation = true;
    Frames(1);
    EXPECT_TRUE(op->isDone());
    EXPECT_TRUE(completed);
    EXPECT_FLOAT_EQ(op->progress(), 1.0f);
    EXPECT_THAT(SceneNames(), ::testing::ElementsAre("Game"));
}

TEST_F(SceneManagerTest, ObjectsMarkedToSurviveLoadsDoSo) {
    Object* keeper = Object::Create("keeper");
    Object* child = Object::Create("child");
    child->transform().SetParent(&keeper->transform());
    Object::DontDestroyOnLoad(child);  // moves its root
    Ref<Object> ref(keeper);
    engine.scenes().LoadScene("Game");
    Frames(1);
    engine.scenes().LoadScene("Loading");
    Frames(1);
    // An ASSERT, because keeper is a raw pointer that may only be followed if the object still
    // exists.
    ASSERT_TRUE(ref);
    EXPECT_EQ(keeper->scene()->name(), "DontDestroyOnLoad");
    // The scene holding the survivors is not counted: after two single loads only "Loading" is.
    EXPECT_EQ(engine.scenes().sceneCount(), 1);
}

TEST_F(SceneManagerTest, UnknownScenesAreAnErrorAndChangeNothing) {
    EXPECT_FALSE(engine.scenes().LoadScene("Nope"));
    EXPECT_EQ(engine.scenes().LoadSceneAsync(42), nullptr);
    Frames(1);
    EXPECT_THAT(SceneNames(), ::testing::ElementsAre("Untitled"));
    // One message for each refused request, the unknown name and the unknown index.
    EXPECT_EQ(logs.size(), 2u);
}

}  // namespace
}  // namespace rollover::testing

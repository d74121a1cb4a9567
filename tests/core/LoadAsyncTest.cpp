// The loading scene's loader: the game scene takes over only after the minimum display time, and
// a manual trigger loads from any scene.

#include <gtest/gtest.h>

#include "core/LoadAsync.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

class LoadAsyncTest : public EngineFixture {
protected:
    struct Setup {
        float targetTime = 0;
        bool isTriggerManual = false;
    };

    // "Loading" (build index 1) holds the loader and its canvas; "Game" (2) is what it loads;
    // "Menu" (5) holds a loader too, for the manual trigger.
    void RegisterScenes(Setup setup) {
        auto makeLoader = [this, setup](Scene&) {
            Object* c = Object::Create("Loading Canvas");
            c->SetActive(false);
            canvas = c;
            Object* o = Object::Create("Loader");
            loader = o->AddComponent<LoadAsync>();
            loader->targetTime = setup.targetTime;
            loader->isTriggerManual = setup.isTriggerManual;
            loader->loadedSceneIndex = 2;
            loader->loadingCanvas = c;
        };
        engine.scenes().Register("Loading", 1, makeLoader);
        engine.scenes().Register("Game", 2,
                                 [](Scene&) { Object::Create("Game Manager")->SetTag("GameController"); });
        engine.scenes().Register("Menu", 5, makeLoader);
    }
    [[nodiscard]] std::string Active() { return engine.scenes().GetActiveScene()->name(); }
    // Frames until the game scene is active, or -1 within the limit.
    int FramesUntilGame(int limit) {
        for (int i = 1; i <= limit; ++i) {
            Frames(1);
            if (Active() == "Game") return i;
        }
        return -1;
    }

    LoadAsync* loader = nullptr;
    Ref<Object> canvas;
};

TEST_F(LoadAsyncTest, TheGameSceneTakesOverNoEarlierThanTheMinimumTime) {
    RegisterScenes({.targetTime = 2, .isTriggerManual = true});
    engine.scenes().LoadScene("Loading");
    Frames(2);
    EXPECT_TRUE(canvas.get() && canvas->activeSelf());
    EXPECT_EQ(LoadAsync::GlobalAsync(), loader);
    // The game scene is built at once; the screen's progress follows the minimum time.
    Frames(58);
    EXPECT_NEAR(loader->DisplayedProgress(), 0.5f, 0.03f);
    const int frames = FramesUntilGame(300) + 60;
    ASSERT_GT(frames, 60);
    EXPECT_GE(frames, 120);
    EXPECT_LE(frames, 125);
    EXPECT_NE(Object::FindWithTag("GameController"), nullptr);
    EXPECT_EQ(LoadAsync::GlobalAsync(), nullptr);  // unloaded with its scene
}

TEST_F(LoadAsyncTest, AnEndedTimerSwitchesOnTheFirstFrameAfterTheLoadStarted) {
    RegisterScenes({.targetTime = 0, .isTriggerManual = true});
    engine.scenes().LoadScene("Loading");
    Frames(1);  // the loaded scene's objects start on the next frame
    const int frames = FramesUntilGame(10);
    EXPECT_GE(frames, 1);
    EXPECT_LE(frames, 3);
}

TEST_F(LoadAsyncTest, WithoutTheManualFlagTheLoadedSceneWaits) {
    RegisterScenes({.targetTime = 0, .isTriggerManual = false});
    engine.scenes().LoadScene("Loading");
    EXPECT_EQ(FramesUntilGame(120), -1);
    // A trigger (a button, an animation event) releases it.
    loader->TriggerManually();
    EXPECT_NE(FramesUntilGame(10), -1);
}

TEST_F(LoadAsyncTest, TheManualTriggerLoadsFromASceneOtherThanTheLoadingScene) {
    RegisterScenes({.targetTime = 0, .isTriggerManual = false});
    engine.scenes().LoadScene("Menu");
    EXPECT_EQ(FramesUntilGame(30), -1);
    loader->TriggerManually();
    EXPECT_TRUE(canvas.get() && canvas->activeSelf());
    EXPECT_NE(FramesUntilGame(10), -1);
}

}  // namespace
}  // namespace rollover::testing

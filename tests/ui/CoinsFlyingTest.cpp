// Coins flying on the game's real success panel: they leave the earned coins' icon and land in the
// balance's row one by one, the last as the claim's count-up ends, each with the coin sound; with
// reduced motion fewer coins fly, straight and without swelling, and the confetti and the mystery
// gift are gentler. None of it changes a count.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "economy/UnlockManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/render/Camera.h"
#include "platform/render/ParticleSystem.h"
#include "platform/services/ReducedMotion.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "support/UiSoundsStandIn.h"
#include "ui/CoinsFlying.h"
#include "ui/MenuManager.h"
#include "ui/SuccessConfetti.h"
#include "ui/UiSounds.h"

namespace rollover::testing {
namespace {

TEST(CoinFlightPlanTest, TheLastCoinLandsAsTheCountEndsAndReducedMotionIsFewerSlowerAndFlat) {
    struct Case {
        int added;
        double seconds;
        int coins, reducedCoins;
    };
    const Case cases[] = {
        {1, 1.0, 1, 1}, {3, 1.0, 3, 3}, {70, 0.8, 7, 3}, {140, 1.0, 10, 3}, {5000, 1.0, 10, 3}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.added);
        const CoinFlightPlan normal = CoinFlightPlan::For(c.added, c.seconds, false);
        const CoinFlightPlan reduced = CoinFlightPlan::For(c.added, c.seconds, true);
        EXPECT_EQ(normal.coins, c.coins);
        EXPECT_EQ(reduced.coins, c.reducedCoins);
        EXPECT_NEAR(normal.duration(), c.seconds, 1e-9);
        EXPECT_NEAR(reduced.duration(), c.seconds, 1e-9);
        EXPECT_GT(normal.arc, 0.0f);
        EXPECT_GT(normal.swell, 0.0f);
        EXPECT_EQ(reduced.arc, 0.0f);
        EXPECT_EQ(reduced.swell, 0.0f);
        EXPECT_GT(reduced.flight, normal.flight);
        // The first coin leaves at once unless it flies alone; then it waits to land with the count.
        EXPECT_EQ(normal.delay > 0, c.coins == 1);
    }
    EXPECT_EQ(CoinFlightPlan::For(0, 1.0, false).coins, 0);
    EXPECT_EQ(CoinFlightPlan::For(-5, 1.0, true).coins, 0);

    // A coin waits at the start, bows up in the middle (flat with reduced motion) and stays landed.
    const Vector2 from{-100, 50}, to{100, -50};
    const CoinFlightPlan plan = CoinFlightPlan::For(70, 0.8, false);
    EXPECT_EQ(CoinPoseAt(plan, 2, 0.0, from, to).position, from);
    EXPECT_EQ(CoinPoseAt(plan, 0, plan.flight, from, to).position, to);
    EXPECT_EQ(CoinPoseAt(plan, 0, 5.0, from, to).scale, 1.0f);
    const CoinPose middle = CoinPoseAt(plan, 0, plan.flight / 2, from, to);
    EXPECT_GT(middle.scale, 1.0f);
    const CoinFlightPlan flat = CoinFlightPlan::For(70, 0.8, true);
    for (double t = 0; t <= flat.flight; t += 0.05) {
        const CoinPose pose = CoinPoseAt(flat, 0, t, from, to);
        EXPECT_EQ(pose.scale, 1.0f);
        // On the straight line from `from` to `to`: y = -x / 2.
        EXPECT_NEAR(pose.position.y, -pose.position.x / 2, 1e-3);
    }
}

class CoinsFlyingTest : public EngineFixture {
protected:
    CoinsFlyingTest() {
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
        Object* cameraObject = Object::Create("Main Camera");
        cameraObject->SetTag("MainCamera");
        cameraObject->AddComponent<Camera>();
        economy = Object::Create("UnlockManager")->AddComponent<UnlockManager>();
        Prefs().SetInt(UnlockManager::coinCountKey, 200);
        economy->Refresh();
        // The interface sounds as the game scene has them, with a stand-in clip longer than the
        // time between two coins.
        sounds = AddUiSoundsStandIn("CoinChime");
        canvas = Instantiate("Prefabs/UI/GameCanvas");
        menu = canvas->GetComponent<MenuManager>();
        menu->unlockManager = economy;
        Frames(1);
        At("MainMenuPanel").SetActive(false);
    }

    Object& At(const std::string& path) {
        Transform* t = canvas->transform().Find(path);
        EXPECT_NE(t, nullptr) << path;
        return t ? t->object() : *canvas;
    }
    // The coins of the running flight, or none.
    std::vector<Object*> Coins() {
        std::vector<Object*> out;
        if (Transform* flight = At("SuccessPanel").transform().Find("CoinsFlying")) {
            for (Transform* coin : flight->children()) out.push_back(&coin->object());
        }
        return out;
    }
    // Runs frames until the flight ends (at most `limit`), counting coin sounds started and noting
    // the largest scale and the highest point any coin reaches.
    struct Watched {
        int frames = 0, tings = 0;
        float largestScale = 0, highest = -1e9f;
    };
    Watched Watch(int limit) {
        Watched w;
        const AudioSource* ting = sounds->Source(UiSound::Coin);
        bool wasPlaying = ting->isPlaying();
        double lastTime = ting->time();
        while (!Coins().empty() && w.frames < limit) {
            Frames(1);
            ++w.frames;
            // A ting started this frame: the sound began, or began again from its start.
            if (ting->isPlaying() && (!wasPlaying || ting->time() < lastTime)) ++w.tings;
            wasPlaying = ting->isPlaying();
            lastTime = ting->time();
            for (Object* coin : Coins()) {
                if (!coin->activeSelf()) continue;
                w.largestScale = std::max(w.largestScale, coin->transform().localScale().x);
                w.highest = std::max(w.highest, coin->GetComponent<RectTransform>()->anchoredPosition.y);
            }
        }
        return w;
    }

    UnlockManager* economy = nullptr;
    UiSounds* sounds = nullptr;
    Object* canvas = nullptr;
    MenuManager* menu = nullptr;
};

TEST_F(CoinsFlyingTest, AWinsCoinsFlyToTheBalanceAndTheClaimsLandAsTheCountUpEnds) {
    menu->DisplaySuccessPanel(0, 70);
    const std::vector<Object*> coins = Coins();
    ASSERT_EQ(coins.size(), 7u);
    const Watched opened = Watch(120);
    EXPECT_EQ(opened.frames, 48);  // 0.8 s
    EXPECT_EQ(opened.tings, 7);
    EXPECT_GT(opened.largestScale, 1.0f);
    // The counts are the panel's, untouched by the coins.
    EXPECT_EQ(At("SuccessPanel/Total/Count").GetComponent<Text>()->text, "200");

    menu->AnimateSuccessPanelAfterClaim(70, 200, 140);
    ASSERT_EQ(Coins().size(), 10u);
    const Watched claimed = Watch(120);
    EXPECT_EQ(claimed.frames, 60);  // with the one-second count-up
    EXPECT_EQ(claimed.tings, 10);
    EXPECT_EQ(At("SuccessPanel/Total/Count").GetComponent<Text>()->text, "340");

    // Hidden mid-flight, the panel's coins land unheard.
    menu->DisplaySuccessPanel(1, 70);
    Frames(5);
    menu->HideSuccessPanel();
    EXPECT_EQ(Watch(120).tings, 0);

    // A new round ends a flight still running, without more landings.
    menu->DisplaySuccessPanel(1, 70);
    Frames(5);
    menu->DisplaySuccessPanel(2, 70);
    Frames(1);
    EXPECT_EQ(Coins().size(), 7u);
    int flights = 0;
    for (Transform* child : At("SuccessPanel").transform().children())
        flights += child->object().name() == "CoinsFlying";
    EXPECT_EQ(flights, 1);
}

TEST_F(CoinsFlyingTest, ReducedMotionFliesFewerFlatterCoinsAndCalmsTheConfetti) {
    menu->DisplaySuccessPanel(0, 70);
    const Watched normal = Watch(120);
    auto* confetti = At("SuccessConfetti").GetComponent<ParticleSystem>();
    const int normalBurst = confetti->bursts[0].count;
    const float normalSpeed = confetti->startSpeed;
    menu->HideParticles();

    ReducedMotion::Set(true);
    menu->DisplaySuccessPanel(1, 70);
    EXPECT_EQ(Coins().size(), 3u);
    const Watched reduced = Watch(120);
    EXPECT_EQ(reduced.frames, 48);  // the same length: it still ends with the count
    EXPECT_EQ(reduced.tings, 3);
    EXPECT_EQ(reduced.largestScale, 1.0f);
    EXPECT_LT(reduced.highest, normal.highest);
    EXPECT_EQ(confetti->bursts[0].count, static_cast<int>(normalBurst * SuccessConfetti::kReducedShare));
    EXPECT_FLOAT_EQ(confetti->startSpeed, normalSpeed * SuccessConfetti::kReducedSpeed);
    menu->HideParticles();

    // Switched back, the next win is as lively as the first.
    ReducedMotion::Set(false);
    menu->DisplaySuccessPanel(2, 70);
    EXPECT_EQ(Coins().size(), 7u);
    EXPECT_EQ(confetti->bursts[0].count, normalBurst);
    EXPECT_FLOAT_EQ(confetti->startSpeed, normalSpeed);
}

}  // namespace
}  // namespace rollover::testing

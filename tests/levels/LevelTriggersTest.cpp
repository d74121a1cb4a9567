// Targets, obstacles and the finish trigger reached through real contacts.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "levels/FinishTrigger.h"
#include "levels/Obstacle.h"
#include "levels/Target.h"
#include "platform/anim/Animator.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

// Rolls a tagged collider into a trigger volume and checks what the target, obstacle or finish
// trigger there reports or does. The recorder acts as delegate for both interfaces and stores one
// string per callback, so comparing the whole list catches missing, extra and misrouted calls
// alike. A test builds a volume, hooks up the recorder where a report is expected, then calls
// RollIn, which also steps the frames in which the contact happens.
struct TriggerRecorder : Component, ITarget, IObstacle {
    std::vector<std::string> calls;
    void TargetDidHitPlayer(Target&) override { calls.push_back("Player"); }
    void TargetDidHitAIPlayer(Target&) override { calls.push_back("AIPlayer"); }
    void ObstacleDidHitPlayer(Obstacle&) override { calls.push_back("Obstacle"); }
};

class TargetObstacleTest : public EngineFixture {
protected:
    TargetObstacleTest() { recorder = Object::Create("Recorder")->AddComponent<TriggerRecorder>(); }

    Object* Volume(const std::string& name) {
        Object* o = Object::Create(name);
        o->AddComponent<BoxCollider>()->SetIsTrigger(true);
        return o;
    }
    // A wheel that starts far away and rolls into the volume at the origin.
    void RollIn(const std::string& tag) {
        Object* wheel = Object::Create("Wheel");
        wheel->SetTag(tag);
        wheel->transform().SetPosition({0, 0, 20});
        // Without gravity the wheel stays at height 0 during the frames below instead of dropping
        // past the volume.
        wheel->AddComponent<Rigidbody>()->SetUseGravity(false);
        wheel->AddComponent<SphereCollider>();
        // These frames pass with the wheel still at z = 20, so the move to the origin makes a new
        // contact rather than a wheel that began inside.
        Frames(2);
        wheel->transform().SetPosition({0, 0, 0});
        Frames(3);
    }
    TriggerRecorder* recorder = nullptr;
};

TEST_F(TargetObstacleTest, TargetReportsByTheWheelsTag) {
    struct Case {
        std::string tag;
        std::vector<std::string> calls;
    };
    for (const Case& c : {Case{"Player", {"Player"}}, Case{"AIPlayer", {"AIPlayer"}}, Case{"Untagged", {}}}) {
        SCOPED_TRACE(c.tag);
        recorder->calls.clear();
        Object* volume = Volume("Target");
        volume->AddComponent<Target>()->targetDelegate = static_cast<ITarget*>(recorder);
        RollIn(c.tag);
        EXPECT_EQ(recorder->calls, c.calls);
        // Both objects must go before the next case: a leftover volume at the origin would meet
        // the next wheel too and report to the same recorder.
        for (Object* o : {volume, Object::FindWithTag(c.tag)}) {
            if (o) Object::Destroy(o);
        }
        Frames(1);
    }
}

TEST_F(TargetObstacleTest, ObstacleSlowsItsAnimationAndFreezesItOnTheHit) {
    Object* volume = Volume("Obstacle");
    auto* animator = volume->AddComponent<Animator>();
    auto* obstacle = volume->AddComponent<Obstacle>();
    Frames(1);
    // The obstacle sets 0.8 by itself during that first frame; the test never writes the speed.
    EXPECT_FLOAT_EQ(animator->speed, 0.8f);

    RollIn("AIPlayer");  // only the person's wheel counts; no delegate yet either
    EXPECT_FLOAT_EQ(animator->speed, 0.8f);
    // The computer's wheel still sits at the origin, so it is removed to leave the player's wheel
    // as the only possible cause of the next hit.
    Object::Destroy(Object::FindWithTag("AIPlayer"));
    Frames(1);

    obstacle->obstacleDelegate = static_cast<IObstacle*>(recorder);
    RollIn("Player");
    EXPECT_EQ(animator->speed, 0.0f);
    EXPECT_THAT(recorder->calls, ::testing::ElementsAre("Obstacle"));
}

TEST_F(TargetObstacleTest, FinishTriggerScalesAndThrowsConfettiForTwoSeconds) {
    TemplateLibrary::Current().Define("Effects/Confetti",
                                      json{{"name", "Confetti"}, {"rotation", {0, 90, 0}}});
    Object* volume = Volume("FinishGate");
    auto* animator = volume->AddComponent<Animator>();
    auto* gate = volume->AddComponent<FinishTrigger>();
    gate->confettiParticle.path = "Effects/Confetti";
    gate->confettiParticle.value = TemplateLibrary::Current().Get("Effects/Confetti");
    Object* spot = Object::Create("ConfettiPos");
    spot->transform().SetPosition({1, 2, 3});
    gate->confettiPos = spot;
    RollIn("Player");
    EXPECT_TRUE(animator->GetBool("CubeScale"));
    std::vector<Object*> confetti;
    engine.ForEachObject([&](Object* o) {
        if (o->name() == "Confetti") confetti.push_back(o);
        return true;
    });
    ASSERT_EQ(confetti.size(), 1u);
    // The height comes from the spot at (1, 2, 3), while the 90 degrees come from the template, so
    // placing the effect has to keep its own rotation.
    EXPECT_NEAR(confetti[0]->transform().position().y, 2, 1e-5f);
    EXPECT_NEAR(confetti[0]->transform().eulerAngles().y, 90, 1e-3f);
    // At about sixty frames a second, 125 frames last just over two seconds.
    Frames(125);
    confetti.clear();
    engine.ForEachObject([&](Object* o) {
        if (o->name() == "Confetti") confetti.push_back(o);
        return true;
    });
    EXPECT_TRUE(confetti.empty());
}

}  // namespace
}  // namespace rollover::testing

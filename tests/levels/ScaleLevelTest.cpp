// The scale level in a small level made in code: the wheel rolling by itself once started, and
// growing and shrinking with the touch.

#include <gtest/gtest.h>

#include "levels/ScaleLevel.h"
#include "platform/physics/Rigidbody.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

class ScaleLevelTest : public EngineFixture {
protected:
    ScaleLevelTest() {
        root = Object::Create("Level");
        level = root->AddComponent<ScaleLevel>();
        level->environment = Environment::None;
        level->leftBounds = 5;
        level->rightBounds = -100;
        Object* wheelObject = Object::Create("Wheel");
        wheelObject->SetTag("Player");
        wheelObject->transform().SetParent(&root->transform());
        wheelObject->transform().SetLocalScale({2, 2, 2});
        wheelObject->AddComponent<Rigidbody>()->SetUseGravity(false);
        wheelObject->AddComponent<PanGestureRecognizer>();
        player = wheelObject->AddComponent<Player>();
        level->player = player;
        Frames(1);
    }
    [[nodiscard]] Vector3 Scale() const { return player->transform().localScale(); }
    [[nodiscard]] float Z() const { return player->transform().position().z; }

    Object* root = nullptr;
    ScaleLevel* level = nullptr;
    Player* player = nullptr;
};

TEST_F(ScaleLevelTest, TheWheelRollsByItselfOnlyOnceStarted) {
    EXPECT_EQ(level->type(), Level::Type::Scale);
    Frames(30);
    EXPECT_FLOAT_EQ(Z(), 0);
    level->UpdateState(Level::State::Started);
    Frames(60);  // 50 physics steps of 10 / 100.8 units each
    EXPECT_NEAR(Z(), -50 * 10 / 100.8f, 0.15f);
    const float z = Z();
    level->UpdateState(Level::State::Finishing);
    Frames(30);
    EXPECT_FLOAT_EQ(Z(), z);
}

TEST_F(ScaleLevelTest, TouchGrowsHeightAndDepthAndReleaseShrinksFromWhereverItGot) {
    level->PlayerDidStartTouching(*player);
    Frames(9);  // half of the 0.3 s growth
    const Vector3 half = Scale();
    EXPECT_FLOAT_EQ(half.x, 2);
    EXPECT_GT(half.y, 2.5f);
    EXPECT_LT(half.y, 5.5f);

    // Released before growing finished: it shrinks from there and nothing grows it again.
    level->PlayerDidEndTouching(*player);
    Frames(1);
    EXPECT_LE(Scale().y, half.y);
    Frames(30);
    EXPECT_FLOAT_EQ(Scale().x, 2);
    EXPECT_FLOAT_EQ(Scale().y, 2);
    EXPECT_FLOAT_EQ(Scale().z, 2);

    level->PlayerDidStartTouching(*player);
    Frames(30);
    EXPECT_FLOAT_EQ(Scale().x, 2);
    EXPECT_FLOAT_EQ(Scale().y, 6);
    EXPECT_FLOAT_EQ(Scale().z, 6);
}

}  // namespace
}  // namespace rollover::testing

// A level template written in the content format loads through the registered editor fields and
// wires itself on its first frame.

#include <gtest/gtest.h>

#include "economy/EconomyTypes.h"
#include "levels/Level.h"
#include "levels/LevelTypes.h"
#include "levels/Target.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "player/PlayerTypes.h"
#include "smashables/Smashable.h"
#include "smashables/SmashableTypes.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

class LevelTypesTest : public EngineFixture {};

TEST_F(LevelTypesTest, LevelTemplateLoadsAndWiresItsChildren) {
    ComponentRegistry& registry = Registry();
    RegisterEconomyTypes(registry);
    RegisterPanGestureRecognizer(registry);
    RegisterSmashableTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterLevelTypes(registry);

    TemplateLibrary::Current().Define("Test/Level", json::parse(R"({
      "name": "Level",
      "components": [{"type": "Level", "environment": "None", "player": "Wheel", "leftBounds": 4,
                      "rightBounds": -30, "isBonusLevel": true}],
      "children": [
        {"name": "Wheel", "tag": "Player", "position": [0, 0, 1],
         "components": [{"type": "Rigidbody"}, {"type": "PanGestureRecognizer"},
                        {"type": "Player", "decorationContainer": "Wheel/Decorations", "wheelMeshes": [{}]}],
         "children": [{"name": "Decorations", "components": [{"type": "PlayerDecoration", "coefficent": 3}]}]},
        {"name": "Finish", "tag": "FinishTarget", "position": [0, 0, -20],
         "components": [{"type": "BoxCollider"}, {"type": "Target"}]},
        {"name": "Apple", "components": [{"type": "Smashable", "hp": 3, "playerType": "Player"}]},
        {"name": "Trigger", "components": [{"type": "CameraTrigger", "shouldIgnore": false, "duration": 0.5,
                                            "forwardOffset": [1, 2, 3]}]}
      ]
    })"));
    Object* root = Instantiate("Test/Level");
    ASSERT_NE(root, nullptr);
    Frames(1);
    auto* level = root->GetComponent<Level>();
    ASSERT_NE(level, nullptr);
    EXPECT_EQ(level->environment, Environment::None);
    EXPECT_EQ(level->leftBounds, 4.0f);
    EXPECT_TRUE(level->isBonusLevel);
    Player* player = level->player.get();
    ASSERT_NE(player, nullptr);
    EXPECT_EQ(player->level.get(), level);
    EXPECT_NE(player->decorationContainer.get(), nullptr);
    EXPECT_EQ(root->GetComponentInChildren<Target>()->targetDelegate.get(), static_cast<ITarget*>(level));
    EXPECT_EQ(root->GetComponentInChildren<Smashable>()->hp, 3);
    EXPECT_EQ(root->GetComponentInChildren<Smashable>()->level.get(), level);
}

}  // namespace
}  // namespace rollover::testing

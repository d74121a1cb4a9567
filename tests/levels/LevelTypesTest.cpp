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

// Checks that templates written as JSON become live components with the right field values and
// links. Each test registers component types first, then defines its templates, then instantiates
// them, because a template refers to components by their registered names and to other templates
// by library path. The results are read from the live objects; one test goes further, copying an
// instance and serializing it back to JSON.
class LevelTypesTest : public EngineFixture {};

TEST_F(LevelTypesTest, AComputerWheelKeepsItsTypeThroughLoadOverrideCopyAndDump) {
    ComponentRegistry& registry = Registry();
    RegisterEconomyTypes(registry);
    RegisterPanGestureRecognizer(registry);
    RegisterPlayerTypes(registry);
    TemplateLibrary& library = TemplateLibrary::Current();
    library.Define("Test/Wheel", json::parse(R"({"name": "Wheel", "tag": "Player",
        "components": [{"type": "Rigidbody"}, {"type": "Player", "wheelContainer": ""}]})"));
    // In a component entry the key "type" already names the component, so a field that is itself
    // called type has to be written inside "fields". With both present, the outer one selects
    // Player and the inner one sets its value to AI.
    library.Define("Test/AIWheel", json::parse(R"({"name": "AIWheel", "tag": "AIPlayer",
        "components": [{"type": "Player", "fields": {"type": "AI"}}]})"));
    // The override replaces the Player's type and nothing else in that component. The new name and
    // tag sit beside the prefab reference, outside the overrides.
    library.Define("Test/Race", json::parse(R"({"name": "Race", "children": [
        {"prefab": "Test/Wheel", "name": "Opponent", "tag": "AIPlayer",
         "overrides": {"": {"components": {"Player": {"fields": {"type": "AI"}}}}}}]})"));

    Object* written = Instantiate("Test/AIWheel");
    Object* race = Instantiate("Test/Race");
    ASSERT_NE(written, nullptr);
    // The first log line is added to the failure message; the check for an empty list keeps
    // logs[0] from being read when nothing was logged.
    ASSERT_NE(race, nullptr) << (logs.empty() ? "" : logs[0].text);
    Player* overridden = race->GetComponentInChildren<Player>();
    EXPECT_EQ(written->GetComponent<Player>()->type, Player::Type::AI);
    EXPECT_EQ(overridden->type, Player::Type::AI);
    EXPECT_EQ(overridden->wheelContainer.get(), &overridden->object());  // the rest kept

    // This copies the live instance, not a template, so the overridden type has to be carried over
    // from the component itself.
    Object* copy = Instantiate(overridden->object());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(copy->GetComponent<Player>()->type, Player::Type::AI);
    EXPECT_EQ(copy->tag(), "AIPlayer");
    // The written form names the component and holds the field apart from its name.
    std::vector<Ref<Object>> externals;
    WriteContext w{copy, {}, true, &externals};
    const json tree = Serialize(*copy, w);
    // Index 1 relies on the components keeping their template order: Test/Wheel lists Rigidbody
    // first and Player second.
    const json& player = tree["components"][1];
    EXPECT_EQ(player["type"], "Player");
    EXPECT_EQ(player["fields"]["type"], "AI");
}

TEST_F(LevelTypesTest, LevelTemplateLoadsAndWiresItsChildren) {
    ComponentRegistry& registry = Registry();
    RegisterEconomyTypes(registry);
    RegisterPanGestureRecognizer(registry);
    RegisterSmashableTypes(registry);
    RegisterPlayerTypes(registry);
    RegisterLevelTypes(registry);

    // References to objects are paths from the template's root: the wheel's own Player still
    // writes "Wheel/Decorations", not "Decorations". The Target, the Smashable and the Player say
    // nothing about the level they belong to, which leaves those links for the level to make.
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
    // The checks on the player's level, the target's delegate and the smashable's level depend on
    // this frame, since instantiating alone only fills the fields written in the template.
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
    // The cast turns the level into its ITarget base, the type the delegate holds, so both sides
    // compare the same interface pointer.
    EXPECT_EQ(root->GetComponentInChildren<Target>()->targetDelegate.get(), static_cast<ITarget*>(level));
    EXPECT_EQ(root->GetComponentInChildren<Smashable>()->hp, 3);
    EXPECT_EQ(root->GetComponentInChildren<Smashable>()->level.get(), level);
}

}  // namespace
}  // namespace rollover::testing

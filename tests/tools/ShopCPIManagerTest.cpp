// The store-video scene as shipped: the defaults of an empty store, a choice made in the editor panel
// kept across reloads, and choices that name nothing.

#include <gmock/gmock.h>

#include <string>

#include "platform/store/Prefs.h"
#include "support/EngineFixture.h"
#include "support/ShippedScenes.h"
#include "tools/ShopCPIManager.h"

namespace rollover::testing {
namespace {

// These tests load the shipped ShopCPI scene and read which object each of its three containers
// shows. A choice travels from the drop-downs through the load button into Prefs, and the next
// load of the scene shows it. Tests therefore either work the panel or write Prefs before calling
// Open.
class ShopCPIManagerTest : public EngineFixture {
protected:
    ShopCPIManagerTest() { UseShippedScenes(engine); }
    // Can be called again within a test: each call loads the scene anew and points `manager` at
    // the new scene's component.
    ShopCPIManager& Open() {
        EXPECT_TRUE(engine.scenes().LoadScene("ShopCPI"));
        Frames(2);
        manager = Object::FindObjectOfType<ShopCPIManager>();
        EXPECT_NE(manager, nullptr);
        return *manager;
    }
    // Joins the names in the order A, B, wheel, as in "Apple EggCartoon RareA".
    std::string Shown() const {
        return manager->shown(manager->smashableContainerA) + " " +
               manager->shown(manager->smashableContainerB) + " " + manager->shown(manager->wheelContainer);
    }

    ShopCPIManager* manager = nullptr;
};

TEST_F(ShopCPIManagerTest, AnEmptyStoreShowsTheFirstTwoItemsAndTheFirstWheel) {
    ShopCPIManager& m = Open();
    EXPECT_EQ(Shown(), "Apple EggCartoon RareA");
    EXPECT_TRUE(m.gamePanel->activeSelf());
    EXPECT_FALSE(m.editorPanel->activeSelf());
    ASSERT_EQ(m.smashableDropdownA->options, ShopCPIManager::ItemNames());
    EXPECT_EQ(m.smashableDropdownA->options.front(), "Apple");
    EXPECT_EQ(m.smashableDropdownA->options.back(), "Coin");
    EXPECT_EQ(m.wheelDropdown->options.size(), 24u);
    EXPECT_EQ(m.wheelDropdown->value(), 0);
    for (const LogLine& l : logs) EXPECT_LT(l.level, LogLevel::Warning) << l.text;
}

TEST_F(ShopCPIManagerTest, TheLoadButtonKeepsTheChoiceAcrossReloadsAndAnIndexPastTheListTakesTheLast) {
    Open();
    Tap("GamePanel/EditorButton");
    ASSERT_TRUE(manager->editorPanel->activeSelf());
    Tap("EditorPanel/SmashableA");
    EXPECT_TRUE(manager->smashableDropdownA->isOpen());
    manager->smashableDropdownA->Hide();
    // Options count from 0, so 6 is the seventh, SodaCan.
    manager->smashableDropdownA->SetValue(6);
    manager->smashableDropdownB->SetValue(999);  // no such option: the last one
    manager->wheelDropdown->SetValue(-3);        // the first one
    Tap("EditorPanel/LoadButton");
    Frames(2);
    // The button reloaded the scene, so the pointer from before the tap must not be used any more.
    manager = Object::FindObjectOfType<ShopCPIManager>();
    ASSERT_NE(manager, nullptr);
    EXPECT_EQ(Shown(), "SodaCan Coin RareA");
    // The store keeps the option's name, not its index: 999 ends up as "Coin".
    EXPECT_EQ(Prefs().GetString(ShopCPIManager::SmashableBKey), "Coin");
    EXPECT_FALSE(manager->editorPanel->activeSelf());
    EXPECT_EQ(manager->smashableDropdownA->value(), 0);  // the drop-downs start on their first option

    // Loading again without touching the panel shows that the choice comes from the store, as the
    // drop-downs are back at 0.
    Open();
    EXPECT_EQ(Shown(), "SodaCan Coin RareA");
}

TEST_F(ShopCPIManagerTest, AStoredNameThatNoCandidateHasShowsTheDefaultWithOneWarning) {
    // Written before Open, since the stored names decide what the loading scene shows. The second
    // object's key stays unset.
    Prefs().SetString(ShopCPIManager::SmashableAKey, "Bogus");
    Prefs().SetString(ShopCPIManager::WheelKey, "EpicC");
    Open();
    EXPECT_EQ(Shown(), "Apple EggCartoon EpicC");
    int warnings = 0;
    for (const LogLine& l : logs) warnings += l.level == LogLevel::Warning ? 1 : 0;
    // Only "Bogus" warns; the unset key falls back to EggCartoon silently.
    EXPECT_EQ(warnings, 1);
}

TEST_F(ShopCPIManagerTest, TheBackButtonOpensTheGameScene) {
    Open();
    Tap("GamePanel/BackButton");
    Frames(1);
    // The scene is identified by its position in the build list, so kGameSceneIndex must match
    // that list's order.
    EXPECT_EQ(engine.scenes().GetActiveScene()->buildIndex(), ShopCPIManager::kGameSceneIndex);
}

}  // namespace
}  // namespace rollover::testing

// A panel component finds the parts it declares below its object once, and a part missing from the
// content is reported and skipped rather than written through.

#include <gmock/gmock.h>

#include <string>

#include "core/GameTypes.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/MapPanel.h"

namespace rollover::testing {
namespace {

using ::testing::ElementsAre;

class MenuPanelTest : public EngineFixture {
protected:
    MenuPanelTest() { RegisterGameTypes(Registry()); }

    Object* Child(Object& parent, const std::string& name) {
        Object* child = Object::Create(name);
        child->transform().SetParent(&parent.transform(), false);
        return child;
    }
};

TEST_F(MenuPanelTest, PartsAreFoundOnceWhenThePanelWakesAndAMissingOneIsReportedAndSkipped) {
    // The map's title is there; its coin count has no text and its shop button no badge.
    Object* root = Object::Create("MapPanel");
    Text* title = Child(*root, "Title")->AddComponent<Text>();
    Child(*Child(*root, "Coins"), "Count");
    Object* shopButton = Child(*root, "ShopButton");
    root->AddComponent<Map>();
    MapPanel* map = root->AddComponent<MapPanel>();

    EXPECT_THAT(map->MissingParts(), ElementsAre("Coins/Count", "ShopButton/Badge"));
    EXPECT_EQ(CountLogs(LogLevel::Error, "MapPanel on 'MapPanel' has no part at 'Coins/Count'"), 1);
    EXPECT_EQ(CountLogs(LogLevel::Error, "MapPanel on 'MapPanel' has no part at 'ShopButton/Badge'"), 1);

    map->ShowLevel(4, 1000);
    EXPECT_EQ(title->text, "LEVEL 5");

    // A badge added later is not looked for again, and binding again reports nothing new.
    Child(*shopButton, "Badge");
    map->Bind();
    EXPECT_THAT(map->MissingParts(), ElementsAre("Coins/Count", "ShopButton/Badge"));
    int errors = 0;
    for (const auto& l : logs) errors += l.level == LogLevel::Error;
    EXPECT_EQ(errors, 2);
}

}  // namespace
}  // namespace rollover::testing

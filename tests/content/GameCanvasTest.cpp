// The game's UI canvas as content: the menu manager finds every panel, each panel finds its parts,
// every button is bound, and the play area stays free for dragging the wheel while only the main
// menu or a HUD shows.

#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "core/GameTypes.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/ui/Button.h"
#include "platform/ui/UiSystem.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"
#include "ui/MenuManager.h"
#include "ui/MenuPanel.h"

namespace rollover::testing {
namespace {

using ::testing::IsEmpty;

class GameCanvasTest : public EngineFixture {
protected:
    GameCanvasTest() {
        RegisterGameTypes(Registry());
        TemplateLibrary::Current().SetRoot(SourceDir() + "/content");
    }

    // The game canvas, with the mystery box's rig (it has a canvas of its own) beside it as in the
    // game scene.
    Object* Load() {
        rig = Instantiate("Prefabs/MysteryBox/MysteryBox");
        EXPECT_NE(rig, nullptr);
        return Instantiate("Prefabs/UI/GameCanvas");
    }

    Object* rig = nullptr;
};

TEST_F(GameCanvasTest, EveryPanelAndEachOfItsPartsIsFoundAndEveryButtonIsBound) {
    Object* canvas = Load();
    ASSERT_NE(canvas, nullptr);
    const MenuManager* menu = canvas->GetComponent<MenuManager>();
    ASSERT_NE(menu, nullptr);
    EXPECT_THAT(menu->MissingPanels(), IsEmpty());
    const std::vector<MenuPanel*> panels = canvas->GetComponentsInChildren<MenuPanel>(true);
    EXPECT_EQ(static_cast<int>(panels.size()), canvas->transform().childCount());
    for (const MenuPanel* panel : panels) EXPECT_THAT(panel->MissingParts(), IsEmpty()) << panel->name();
    ASSERT_NE(rig, nullptr);
    EXPECT_THAT(rig->GetComponent<MysteryBoxPanel>()->MissingParts(), IsEmpty());

    std::vector<Button*> buttons = canvas->GetComponentsInChildren<Button>(true);
    for (Button* button : rig->GetComponentsInChildren<Button>(true)) buttons.push_back(button);
    for (const Button* button : buttons) {
        if (button->object().name() == "EditorBuildButton") continue;  // its panel comes later
        EXPECT_FALSE(button->onClick.empty()) << button->object().name();
    }
    for (const auto& l : logs) EXPECT_NE(l.level, LogLevel::Error) << l.text;
}

TEST_F(GameCanvasTest, TheMainMenuAndTheHudsLeaveThePlayAreaToTheWheelAndModalPanelsTakeEveryPress) {
    Object* canvas = Load();
    ASSERT_NE(canvas, nullptr);
    Frames(1);
    const std::vector<std::string> panels{"MainMenuPanel",      "GamePanel",         "TutorialPanel",
                                          "RaceGamePanel",      "ArenaGamePanel",    "ChillGamePanel",
                                          "SwipeToFinishPanel", "SecondChancePanel", "FailPanel",
                                          "SuccessPanel",       "MapPanel",          "LevelSelectPanel"};
    const std::vector<std::string> modal{"SecondChancePanel", "FailPanel", "SuccessPanel", "MapPanel",
                                         "LevelSelectPanel"};
    UiSystem& ui = UiSystem::Of(engine);
    for (const std::string& shown : panels) {
        SCOPED_TRACE(shown);
        for (const std::string& p : panels) canvas->transform().Find(p)->object().SetActive(p == shown);
        if (shown == "RaceGamePanel")
            canvas->transform().Find("RaceGamePanel/Countdown")->object().SetActive(true);
        const UiLayout layout = ui.Layout();
        const bool blocks = std::find(modal.begin(), modal.end(), shown) != modal.end();
        // The middle of the screen, where a drag steers the wheel.
        for (float y = 0.25f; y <= 0.76f; y += 0.05f) {
            for (float x = 0.1f; x <= 0.91f; x += 0.1f) {
                const Vector2 at{x * 540, y * 960};
                EXPECT_EQ(ui.HitTest(layout, at).any(), blocks) << at.x << ", " << at.y;
            }
        }
    }
}

}  // namespace
}  // namespace rollover::testing

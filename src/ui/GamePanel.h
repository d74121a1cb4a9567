#pragma once
// The HUD of normal and scale levels: the level's progress bar and number, the keys collected and
// the coin balance.

#include "platform/ui/Button.h"
#include "ui/MenuPanel.h"

namespace rollover {

class GamePanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "GamePanel";

    // Hidden until the editor build panel exists.
    void HideEditorBuildButton();
    void UpdateCoins(int coins);
    // Shows the first keyCount key images (all of them for more) and hides the rest.
    void UpdateKeys(int keyCount);
    void UpdateLevelIndex(int levelIndex);
    // The bar never moves back during a level; a forced value (a new level) may.
    void UpdateLevelProgress(float progress, bool force);

private:
    Part<Text> totalCoinsText{*this, "Coins/Count"};
    Part<Image> keyImages[3]{{*this, "Keys/Slot1/Key"}, {*this, "Keys/Slot2/Key"}, {*this, "Keys/Slot3/Key"}};
    Part<Button> editorBuildButton{*this, "EditorBuildButton"};
    Part<Image> progressImage{*this, "ProgressBar/Fill"};
    Part<Text> currentLevelText{*this, "LevelText"};
};

}  // namespace rollover

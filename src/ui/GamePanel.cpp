/*
 * Writes the level's running values into the HUD's widgets.
 */
#include "ui/GamePanel.h"

#include <algorithm>
#include <string>

namespace rollover {

void GamePanel::HideEditorBuildButton() {
    Show(editorBuildButton.get(), false);
}

void GamePanel::UpdateCoins(int coins) {
    SetText(totalCoinsText.get(), std::to_string(coins));
}

void GamePanel::UpdateKeys(int keyCount) {
    int index = 0;
    // A count of 2 shows the first two images and hides the rest.
    for (const Part<Image>& key : keyImages) Show(key.get(), index++ < keyCount);
}

void GamePanel::UpdateLevelIndex(int levelIndex) {
    SetLevelLabel(currentLevelText.get(), levelIndex);
}

void GamePanel::UpdateLevelProgress(float progress, bool force) {
    // Without force the bar never shrinks: at 0.6, a report of 0.4 leaves 0.6. With force it can
    // drop back.
    if (Image* bar = progressImage.get())
        bar->fillAmount = force ? progress : std::max(bar->fillAmount, progress);
}

}  // namespace rollover

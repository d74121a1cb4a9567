/*
 * Copies the economy's counters and the player's settings into the main menu's widgets; the panel
 * itself keeps no copy of those values.
 */
#include "ui/MainMenuPanel.h"

#include <string>

#include "economy/Const.h"
#include "economy/UnlockManager.h"

namespace rollover {

void MainMenuPanel::ShowProgress(const UnlockManager& economy) {
    SetFill(wrProgressImage.get(), economy.GetRaceProgress());
    SetText(wrProgressText.get(),
            std::to_string(economy.GetRaceCount()) + "/" + std::to_string(UnlockManager::raceStride));
    SetFill(saProgressImage.get(), economy.GetArenaProgress());
    SetText(saProgressText.get(),
            std::to_string(economy.GetArenaCount()) + "/" + std::to_string(UnlockManager::arenaStride));
    // A balance exactly equal to the price already shows the badge.
    Show(storeBadgeContainer.get(), economy.GetCurrentCoinCount() >= Const::WheelPrice);
}

void MainMenuPanel::ToggleSettings() {
    // Uses the drawer's own flag, so a hidden parent does not affect the toggle.
    if (Object* drawer = settingsPanel.get()) drawer->SetActive(!drawer->activeSelf());
}

void MainMenuPanel::ShowVolume(bool on) {
    Show(volumeOnToOff.get(), on);
    Show(volumeOffToOn.get(), !on);
}

void MainMenuPanel::ShowReducedMotion(bool reduced) {
    // Each button stands for the setting in force, so full motion shows motionOn.
    Show(motionOn.get(), !reduced);
    Show(motionOff.get(), reduced);
}

}  // namespace rollover

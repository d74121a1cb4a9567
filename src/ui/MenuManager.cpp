#include "ui/MenuManager.h"

#include "economy/UnlockManager.h"
#include "platform/loop/Engine.h"

namespace rollover {

namespace {

void Show(const Ref<Object>& panel, bool display) {
    if (Object* o = panel.get()) o->SetActive(display);
}

}  // namespace

void MenuManager::Record(std::string_view call, nlohmann::json args) const {
    object().engine().TraceEvent("menu", {{"call", std::string(call)}, {"args", std::move(args)}});
}

void MenuManager::Start() {}

// Main menu.

void MenuManager::DisplayMainMenu(bool display) {
    Record("DisplayMainMenu", {display});
    Show(mainMenuPanel, display);
}
void MenuManager::MainMenuSettingsButtonTapped(bool) {}
void MenuManager::MainMenuVolumeButtonTapped(bool) {}
void MenuManager::MainMenuUpdateVolume() {}

// HUD.

void MenuManager::DisplayGamePanel(bool display) {
    Record("DisplayGamePanel", {display});
    Show(gamePanel, display);
}
void MenuManager::UpdateGamePanelCoins() { Record("UpdateGamePanelCoins"); }
void MenuManager::UpdateGamePanelKeys(int keyCount) { Record("UpdateGamePanelKeys", {keyCount}); }
void MenuManager::UpdateLevelIndex(int levelIndex) { Record("UpdateLevelIndex", {levelIndex}); }
void MenuManager::UpdateLevelProgress(float progress, bool force) {
    Record("UpdateLevelProgress", {progress, force});
}

void MenuManager::DisplayRaceGamePanel(bool display) {
    Record("DisplayRaceGamePanel", {display});
    Show(raceGamePanel, display);
}
void MenuManager::UpdateRaceLevelProgress(float progress, float aiProgress) {
    Record("UpdateRaceLevelProgress", {progress, aiProgress});
}
void MenuManager::DisplayRaceCountdown(bool display) { Record("DisplayRaceCountdown", {display}); }
void MenuManager::UpdateRaceCountdown(const std::string& count) { Record("UpdateRaceCountdown", {count}); }
void MenuManager::DisplayArenaGamePanel(bool display) {
    Record("DisplayArenaGamePanel", {display});
    Show(arenaGamePanel, display);
}
void MenuManager::UpdateArenaLevelProgress(float progress, bool animated) {
    Record("UpdateArenaLevelProgress", {progress, animated});
}
void MenuManager::UpdateArenaLevelCountdown(int seconds) { Record("UpdateArenaLevelCountdown", {seconds}); }
void MenuManager::DisplayChillGamePanel(bool display) {
    Record("DisplayChillGamePanel", {display});
    Show(chillGamePanel, display);
}

// Offers, hints, outcome panels.

void MenuManager::DisplayWannaRacePanel(bool display) {
    Record("DisplayWannaRacePanel", {display});
    Show(wannaRacePanel, display);
}
void MenuManager::DisplayWannaSmashPanel(bool display) {
    Record("DisplayWannaSmashPanel", {display});
    Show(wannaSmashPanel, display);
}
void MenuManager::DisplayWannaChillPanel(bool display) {
    Record("DisplayWannaChillPanel", {display});
    Show(wannaChillPanel, display);
}
void MenuManager::DisplayTutorialPanel(bool display, bool isTapAndHold) {
    Record("DisplayTutorialPanel", {display, isTapAndHold});
    Show(tutorialPanel, display);
}
void MenuManager::DisplaySwipeToFinishPanel(bool display) {
    Record("DisplaySwipeToFinishPanel", {display});
    Show(swipeToFinishPanel, display);
}
void MenuManager::DisplayFailPanel() {
    Record("DisplayFailPanel");
    Show(failPanel, true);
}
void MenuManager::DisplaySecondChance(bool display) {
    Record("DisplaySecondChance", {display});
    Show(secondChancePanel, display);
}
void MenuManager::DisplayBannerAdPanel(bool display) {
    Record("DisplayBannerAdPanel", {display});
    Show(bannerAdPanel, display);
}
void MenuManager::HideParticles() { Record("HideParticles"); }
void MenuManager::DisplayLevelSelectionPanel(bool display) {
    Record("DisplayLevelSelectionPanel", {display});
    Show(levelSelectPanel, display);
}

// Success, map, chest, mystery box, shop: recorded only for now.

void MenuManager::DisplaySuccessPanel(int levelIndex, int earnedCoins) {
    Record("DisplaySuccessPanel", {levelIndex, earnedCoins});
}
void MenuManager::HideSuccessPanel() { Record("HideSuccessPanel"); }
void MenuManager::AnimateSuccessPanelAfterClaim(int earnedCoins, int totalCoins, int addedCoins) {
    Record("AnimateSuccessPanelAfterClaim", {earnedCoins, totalCoins, addedCoins});
}
void MenuManager::DisplayMapPanel(bool display, int levelIndex) { Record("DisplayMapPanel", {display, levelIndex}); }
void MenuManager::DisplayMysteryBoxPanel(Item item) {
    Record("DisplayMysteryBoxPanel", {static_cast<int>(item)});
}
void MenuManager::HideMysteryBoxPanel() { Record("HideMysteryBoxPanel"); }
void MenuManager::DisplayChestPanel(Wheel wheel) { Record("DisplayChestPanel", {static_cast<int>(wheel)}); }
void MenuManager::HideChestPanel() { Record("HideChestPanel"); }
void MenuManager::DisplayShopPanel(bool display) {
    Record("DisplayShopPanel", {display});
    Show(shopPanel, display);
}

// Buttons.

#define ROLLOVER_FORWARD(button, call)                              \
    void MenuManager::button() {                                     \
        if (IMenuManager* d = menuDelegate.get()) d->call(*this);    \
    }

ROLLOVER_FORWARD(MainMenuWRButtonTapped, MenuManagerMainMenuWRButtonTapped)
ROLLOVER_FORWARD(MainMenuSAButtonTapped, MenuManagerMainMenuSAButtonTapped)
ROLLOVER_FORWARD(MainMenuChillButtonTapped, MenuManagerMainMenuChillButtonTapped)
ROLLOVER_FORWARD(MainMenuStoreButtonTapped, MenuManagerMainMenuShopButtonTapped)
ROLLOVER_FORWARD(SuccessPanelContinueButtonTapped, MenuManagerSuccessPanelContinueButtonTapped)
ROLLOVER_FORWARD(SuccessPanelAdButtonTapped, MenuManagerSuccessPanelAdButtonTapped)
ROLLOVER_FORWARD(MapShopButtonTapped, MenuManagerMapShopButtonTapped)
ROLLOVER_FORWARD(ShopBackButtonTapped, MenuManagerShopWillDismiss)
ROLLOVER_FORWARD(MysteryBoxPopupLoseButtonTapped, MenuManagerMysteryBoxDone)
ROLLOVER_FORWARD(SecondChanceAdButtonTapped, MenuManagerSecondChanceAdButtonTapped)
ROLLOVER_FORWARD(SecondChanceNoButtonTapped, MenuManagerSecondChanceNoButtonTapped)
ROLLOVER_FORWARD(ChestContinueButtonTapped, MenuManagerChestContinueButtonTapped)
ROLLOVER_FORWARD(WannaRaceAcceptedButtonTapped, MenuManagerWannaRaceAcceptedButtonTapped)
ROLLOVER_FORWARD(WannaRaceNoThanksButtonTapped, MenuManagerWannaRaceNoThanksButtonTapped)
ROLLOVER_FORWARD(WannaSmashAcceptedButtonTapped, MenuManagerWannaSmashAcceptedButtonTapped)
ROLLOVER_FORWARD(WannaSmashNoThanksButtonTapped, MenuManagerWannaSmashNoThanksButtonTapped)
ROLLOVER_FORWARD(WannaChillAcceptedButtonTapped, MenuManagerWannaChillAcceptedButtonTapped)
ROLLOVER_FORWARD(WannaChillNoThanksButtonTapped, MenuManagerWannaChillNoThanksButtonTapped)
ROLLOVER_FORWARD(ChillGamePanelBackButtonTapped, MenuManagerChillGamePanelBackButtonTapped)

#undef ROLLOVER_FORWARD

// The restart button forwards first and then hides its panel; the level list hides first.
void MenuManager::RestartLevelButtonTapped() {
    if (IMenuManager* d = menuDelegate.get()) d->MenuManagerRestartLevelTapped(*this);
    Show(failPanel, false);
}
void MenuManager::LoadLevelButtonTapped(int index) {
    Show(levelSelectPanel, false);
    if (IMenuManager* d = menuDelegate.get()) d->MenuManagerLoadLevelTapped(*this, index);
}
void MenuManager::MapNextLevelButtonTapped() {
    if (IMenuManager* d = menuDelegate.get()) d->MenuManagerMapNextLevelButtonTapped(*this);
    Show(mapPanel, false);
}

void RegisterMenuManager(ComponentRegistry& registry) {
    registry.Add<MenuManager>("MenuManager")
        .Field("mainCanvas", &MenuManager::mainCanvas)
        .Field("failPanel", &MenuManager::failPanel)
        .Field("secondChancePanel", &MenuManager::secondChancePanel)
        .Field("gamePanel", &MenuManager::gamePanel)
        .Field("raceGamePanel", &MenuManager::raceGamePanel)
        .Field("arenaGamePanel", &MenuManager::arenaGamePanel)
        .Field("tutorialPanel", &MenuManager::tutorialPanel)
        .Field("levelSelectPanel", &MenuManager::levelSelectPanel)
        .Field("swipeToFinishPanel", &MenuManager::swipeToFinishPanel)
        .Field("chillGamePanel", &MenuManager::chillGamePanel)
        .Field("tutorialSwipeToMoveText", &MenuManager::tutorialSwipeToMoveText)
        .Field("tutorialLine", &MenuManager::tutorialLine)
        .Field("tutorialHand", &MenuManager::tutorialHand)
        .Field("gameTotalCoinsText", &MenuManager::gameTotalCoinsText)
        .Field("gameKeyImages", &MenuManager::gameKeyImages)
        .Field("gameEditorBuildButton", &MenuManager::gameEditorBuildButton)
        .Field("mainMenuPanel", &MenuManager::mainMenuPanel)
        .Field("mainMenuWRProgressImage", &MenuManager::mainMenuWRProgressImage)
        .Field("mainMenuWRProgressText", &MenuManager::mainMenuWRProgressText)
        .Field("mainMenuStoreBadgeContainer", &MenuManager::mainMenuStoreBadgeContainer)
        .Field("mainMenuSAProgressImage", &MenuManager::mainMenuSAProgressImage)
        .Field("mainMenuSAProgressText", &MenuManager::mainMenuSAProgressText)
        .Field("mainMenuSettingsPanel", &MenuManager::mainMenuSettingsPanel)
        .Field("mainMenuVolumeOnToOff", &MenuManager::mainMenuVolumeOnToOff)
        .Field("mainMenuVolumeOffToOn", &MenuManager::mainMenuVolumeOffToOn)
        .Field("raceCountdownText", &MenuManager::raceCountdownText)
        .Field("raceProgressImage", &MenuManager::raceProgressImage)
        .Field("raceOpponentPointImage", &MenuManager::raceOpponentPointImage)
        .Field("arenaCountdownText", &MenuManager::arenaCountdownText)
        .Field("arenaProgressImage", &MenuManager::arenaProgressImage)
        .Field("wannaRacePanel", &MenuManager::wannaRacePanel)
        .Field("wannaSmashPanel", &MenuManager::wannaSmashPanel)
        .Field("wannaChillPanel", &MenuManager::wannaChillPanel)
        .Field("successLevelParticle", &MenuManager::successLevelParticle)
        .Field("progressImage", &MenuManager::progressImage)
        .Field("currentLevelText", &MenuManager::currentLevelText)
        .Field("bannerAdPanel", &MenuManager::bannerAdPanel)
        .Field("shopPanel", &MenuManager::shopPanel)
        .Field("mapPanel", &MenuManager::mapPanel)
        .Field("unlockManager", &MenuManager::unlockManager)
        .Operation("MainMenuSettingsButtonTapped", &MenuManager::MainMenuSettingsButtonTapped)
        .Operation("MainMenuVolumeButtonTapped", &MenuManager::MainMenuVolumeButtonTapped)
        .Operation("DisplayLevelSelectionPanel", &MenuManager::DisplayLevelSelectionPanel)
        .Operation("MainMenuWRButtonTapped", &MenuManager::MainMenuWRButtonTapped)
        .Operation("MainMenuSAButtonTapped", &MenuManager::MainMenuSAButtonTapped)
        .Operation("MainMenuChillButtonTapped", &MenuManager::MainMenuChillButtonTapped)
        .Operation("MainMenuStoreButtonTapped", &MenuManager::MainMenuStoreButtonTapped)
        .Operation("RestartLevelButtonTapped", &MenuManager::RestartLevelButtonTapped)
        .Operation("LoadLevelButtonTapped", &MenuManager::LoadLevelButtonTapped)
        .Operation("SuccessPanelContinueButtonTapped", &MenuManager::SuccessPanelContinueButtonTapped)
        .Operation("SuccessPanelAdButtonTapped", &MenuManager::SuccessPanelAdButtonTapped)
        .Operation("MapNextLevelButtonTapped", &MenuManager::MapNextLevelButtonTapped)
        .Operation("MapShopButtonTapped", &MenuManager::MapShopButtonTapped)
        .Operation("ShopBackButtonTapped", &MenuManager::ShopBackButtonTapped)
        .Operation("MysteryBoxPopupLoseButtonTapped", &MenuManager::MysteryBoxPopupLoseButtonTapped)
        .Operation("SecondChanceAdButtonTapped", &MenuManager::SecondChanceAdButtonTapped)
        .Operation("SecondChanceNoButtonTapped", &MenuManager::SecondChanceNoButtonTapped)
        .Operation("ChestContinueButtonTapped", &MenuManager::ChestContinueButtonTapped)
        .Operation("WannaRaceAcceptedButtonTapped", &MenuManager::WannaRaceAcceptedButtonTapped)
        .Operation("WannaRaceNoThanksButtonTapped", &MenuManager::WannaRaceNoThanksButtonTapped)
        .Operation("WannaSmashAcceptedButtonTapped", &MenuManager::WannaSmashAcceptedButtonTapped)
        .Operation("WannaSmashNoThanksButtonTapped", &MenuManager::WannaSmashNoThanksButtonTapped)
        .Operation("WannaChillAcceptedButtonTapped", &MenuManager::WannaChillAcceptedButtonTapped)
        .Operation("WannaChillNoThanksButtonTapped", &MenuManager::WannaChillNoThanksButtonTapped)
        .Operation("ChillGamePanelBackButtonTapped", &MenuManager::ChillGamePanelBackButtonTapped);
}

}  // namespace rollover

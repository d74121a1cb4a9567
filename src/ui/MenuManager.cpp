#include "ui/MenuManager.h"

#include <algorithm>
#include <cstdio>
#include <utility>

#include "economy/Const.h"
#include "economy/UnlockManager.h"
#include "platform/audio/AudioSource.h"
#include "platform/loop/Engine.h"
#include "platform/render/ParticleSystem.h"
#include "platform/store/Prefs.h"
#include "platform/ui/RectTransform.h"

namespace rollover {

namespace {

void Show(const Ref<Object>& panel, bool display) {
    if (Object* o = panel.get()) o->SetActive(display);
}

template <class T>
void ShowObjectOf(const Ref<T>& component, bool display) {
    if (T* c = component.get()) c->object().SetActive(display);
}

void SetText(const Ref<Text>& label, std::string text) {
    if (Text* t = label.get()) t->text = std::move(text);
}

void SetFill(const Ref<Image>& image, float fill) {
    if (Image* i = image.get()) i->fillAmount = fill;
}

// English texts of the localization keys the menus write, used until the localization table is
// part of the game. An unknown key reads as itself, as it does in the table.
std::string LocalizedText(std::string_view key) {
    static constexpr std::pair<std::string_view, std::string_view> kEnglish[] = {{"ID_LEVEL", "LEVEL"}};
    for (const auto& [k, text] : kEnglish) {
        if (k == key) return std::string(text);
    }
    return std::string(key);
}

std::string LevelLabel(int levelIndex) {
    return LocalizedText("ID_LEVEL") + " " + std::to_string(levelIndex + 1);
}

}  // namespace

bool MenuManager::Tracing() const { return object().engine().tracing(); }

void MenuManager::WriteRecord(std::string_view call, nlohmann::json args) const {
    object().engine().TraceEvent("menu", {{"call", std::string(call)}, {"args", std::move(args)}});
}

void MenuManager::Start() {
    ShowObjectOf(gameEditorBuildButton, false);
    Show(shopPanel, false);
    Show(mapPanel, false);
    mainCamera_ = Camera::Main();
    MainMenuUpdateVolume();
}

// Main menu.

void MenuManager::DisplayMainMenu(bool display) {
    Record("DisplayMainMenu", display);
    Show(mainMenuPanel, display);
    if (!display) return;
    const UnlockManager* economy = unlockManager.get();
    if (!economy) return;
    SetFill(mainMenuWRProgressImage, economy->GetRaceProgress());
    SetText(mainMenuWRProgressText,
            std::to_string(economy->GetRaceCount()) + "/" + std::to_string(UnlockManager::raceStride));
    SetFill(mainMenuSAProgressImage, economy->GetArenaProgress());
    SetText(mainMenuSAProgressText,
            std::to_string(economy->GetArenaCount()) + "/" + std::to_string(UnlockManager::arenaStride));
    Show(mainMenuStoreBadgeContainer, economy->GetCurrentCoinCount() >= Const::WheelPrice);
}

void MenuManager::MainMenuSettingsButtonTapped(bool) {
    if (Object* drawer = mainMenuSettingsPanel.get()) drawer->SetActive(!drawer->activeSelf());
}

void MenuManager::MainMenuVolumeButtonTapped(bool) {
    audioVolume_ = audioVolume_ == 1 ? 0 : 1;
    Prefs().SetInt(audioVolumeKey, audioVolume_);
    ApplyVolume();
}

void MenuManager::MainMenuUpdateVolume() {
    audioVolume_ = Prefs().GetInt(audioVolumeKey, 1);
    ApplyVolume();
}

// Only 1 means sound on; any other stored value counts as off, like the buttons show it.
void MenuManager::ApplyVolume() {
    const bool on = audioVolume_ == 1;
    AudioListener::SetVolume(on ? 1.0f : 0.0f);
    ShowObjectOf(mainMenuVolumeOnToOff, on);
    ShowObjectOf(mainMenuVolumeOffToOn, !on);
}

// HUD.

void MenuManager::DisplayGamePanel(bool display) {
    Record("DisplayGamePanel", display);
    Show(gamePanel, display);
}
void MenuManager::UpdateGamePanelCoins() {
    Record("UpdateGamePanelCoins");
    if (const UnlockManager* economy = unlockManager.get()) {
        SetText(gameTotalCoinsText, std::to_string(economy->GetCurrentCoinCount()));
    }
}
void MenuManager::UpdateGamePanelKeys(int keyCount) {
    Record("UpdateGamePanelKeys", keyCount);
    for (size_t i = 0; i < gameKeyImages.size(); ++i) {
        ShowObjectOf(gameKeyImages[i], static_cast<int>(i) < keyCount);
    }
}
void MenuManager::UpdateLevelIndex(int levelIndex) {
    Record("UpdateLevelIndex", levelIndex);
    SetText(currentLevelText, LevelLabel(levelIndex));
}
// The bar never moves back during a level; a forced value (a new level) may.
void MenuManager::UpdateLevelProgress(float progress, bool force) {
    Record("UpdateLevelProgress", progress, force);
    if (Image* bar = progressImage.get())
        bar->fillAmount = force ? progress : std::max(bar->fillAmount, progress);
}

void MenuManager::DisplayRaceGamePanel(bool display) {
    Record("DisplayRaceGamePanel", display);
    Show(raceGamePanel, display);
}
// The opponent's marker slides along the bar from -250 (start) to 224 (finish) canvas units.
void MenuManager::UpdateRaceLevelProgress(float progress, float aiProgress) {
    Record("UpdateRaceLevelProgress", progress, aiProgress);
    SetFill(raceProgressImage, progress);
    if (Image* marker = raceOpponentPointImage.get()) {
        if (auto* rect = marker->GetComponent<RectTransform>()) {
            rect->anchoredPosition.x = std::min(aiProgress * 474.0f - 250.0f, 224.0f);
        }
    }
}
void MenuManager::DisplayRaceCountdown(bool display) {
    Record("DisplayRaceCountdown", display);
    ShowObjectOf(raceCountdownText, display);
}
void MenuManager::UpdateRaceCountdown(const std::string& count) {
    Record("UpdateRaceCountdown", count);
    SetText(raceCountdownText, count);
}
void MenuManager::DisplayArenaGamePanel(bool display) {
    Record("DisplayArenaGamePanel", display);
    Show(arenaGamePanel, display);
}
// Animated reports glide the fill from what shows now over 0.2 s. A newer report replaces a glide
// still running, so two never fight over the bar.
void MenuManager::UpdateArenaLevelProgress(float progress, bool animated) {
    Record("UpdateArenaLevelProgress", progress, animated);
    arenaFillTween_.Cancel();
    Image* bar = arenaProgressImage.get();
    if (!bar) return;
    if (!animated) {
        bar->fillAmount = progress;
        return;
    }
    Ref<Image> target = arenaProgressImage;
    arenaFillTween_ =
        object()
            .engine()
            .tweens()
            .Value(object(), bar->fillAmount, progress, 0.2, [target](float fill) { SetFill(target, fill); })
            .SetEase(Ease::Linear);
}
void MenuManager::UpdateArenaLevelCountdown(int seconds) {
    Record("UpdateArenaLevelCountdown", seconds);
    char digits[16];
    std::snprintf(digits, sizeof digits, "%02d", seconds);
    SetText(arenaCountdownText, std::string("00:") + digits);
}
void MenuManager::DisplayChillGamePanel(bool display) {
    Record("DisplayChillGamePanel", display);
    Show(chillGamePanel, display);
}

// Offers, hints, outcome panels.

void MenuManager::DisplayWannaRacePanel(bool display) {
    Record("DisplayWannaRacePanel", display);
    Show(wannaRacePanel, display);
}
void MenuManager::DisplayWannaSmashPanel(bool display) {
    Record("DisplayWannaSmashPanel", display);
    Show(wannaSmashPanel, display);
}
void MenuManager::DisplayWannaChillPanel(bool display) {
    Record("DisplayWannaChillPanel", display);
    Show(wannaChillPanel, display);
}
// Tap-and-hold steering needs no swipe illustration, so the hand and the line go; a later call in
// swipe mode leaves them as they are. The text's localized label is switched off in tap-and-hold
// mode once labels are localized, so the fixed text below stays.
void MenuManager::DisplayTutorialPanel(bool display, bool isTapAndHold) {
    Record("DisplayTutorialPanel", display, isTapAndHold);
    if (display) {
        if (isTapAndHold) {
            Show(tutorialHand, false);
            Show(tutorialLine, false);
        }
        SetText(tutorialSwipeToMoveText, isTapAndHold ? "Tap & hold to move" : "Swipe to move");
    }
    Show(tutorialPanel, display);
}
void MenuManager::DisplaySwipeToFinishPanel(bool display) {
    Record("DisplaySwipeToFinishPanel", display);
    Show(swipeToFinishPanel, display);
}
void MenuManager::DisplayFailPanel() {
    Record("DisplayFailPanel");
    Show(failPanel, true);
}
void MenuManager::DisplaySecondChance(bool display) {
    Record("DisplaySecondChance", display);
    Show(secondChancePanel, display);
}
void MenuManager::DisplayBannerAdPanel(bool display) {
    Record("DisplayBannerAdPanel", display);
    Show(bannerAdPanel, display);
}
// Hiding the effect stops and clears its systems, and showing it again plays them from the start;
// the rewind after the hiding reaches only systems that are still active.
void MenuManager::HideParticles() {
    Record("HideParticles");
    Object* effect = successLevelParticle.get();
    if (!effect) return;
    effect->SetActive(false);
    for (ParticleSystem* system : effect->GetComponentsInChildren<ParticleSystem>()) system->SetTime(0);
}
void MenuManager::DisplayLevelSelectionPanel(bool display) {
    Record("DisplayLevelSelectionPanel", display);
    Show(levelSelectPanel, display);
}

// Success, map, chest, mystery box, shop.

void MenuManager::DisplaySuccessPanel(int levelIndex, int earnedCoins) {
    Record("DisplaySuccessPanel", levelIndex, earnedCoins);
    successCountTween_.Cancel();
    ShowObjectOf(successClaimButton, true);
    Show(successLevelParticle, true);
    Show(successPanel, true);
    // After showing the panel: the sound sits on it, and an inactive source cannot play.
    if (AudioSource* sound = succesLevelSound.get()) sound->Play();
    SetText(successCoinText, std::to_string(earnedCoins));
    if (const UnlockManager* economy = unlockManager.get()) {
        SetText(successTotalCoinsText, std::to_string(economy->GetCurrentCoinCount()));
    }
}
void MenuManager::HideSuccessPanel() {
    Record("HideSuccessPanel");
    Show(successPanel, false);
}
// The claim is paid already; both labels count up by the claimed coins over one second.
void MenuManager::AnimateSuccessPanelAfterClaim(int earnedCoins, int totalCoins, int addedCoins) {
    Record("AnimateSuccessPanelAfterClaim", earnedCoins, totalCoins, addedCoins);
    ShowObjectOf(successClaimButton, false);
    successCountTween_.Cancel();
    Ref<Text> earned = successCoinText;
    Ref<Text> total = successTotalCoinsText;
    successCountTween_ = object()
                             .engine()
                             .tweens()
                             .ValueInt(object(), 0, addedCoins, 1.0,
                                       [earned, total, earnedCoins, totalCoins](int v) {
                                           SetText(earned, std::to_string(earnedCoins + v));
                                           SetText(total, std::to_string(totalCoins + v));
                                       })
                             .SetEase(Ease::Linear);
}
void MenuManager::DisplayMapPanel(bool display, int levelIndex) {
    Record("DisplayMapPanel", display, levelIndex);
    Show(mapPanel, display);
    if (!display) return;
    SetText(mapLevelText, LevelLabel(levelIndex));
    if (const UnlockManager* economy = unlockManager.get()) {
        SetText(mapCoinText, std::to_string(economy->GetCurrentCoinCount()));
        Show(mapStoreBadgeContainer, economy->GetCurrentCoinCount() >= Const::WheelPrice);
    }
}
void MenuManager::DisplayMysteryBoxPanel(Item item) {
    Record("DisplayMysteryBoxPanel", static_cast<int>(item));
    SetText(mysteryBoxGiftText,
            item == Item::Coin ? std::string("A coin gift!") : "New item: " + std::string(ItemName(item)));
    Show(mysteryBoxPanel, true);
}
void MenuManager::HideMysteryBoxPanel() {
    Record("HideMysteryBoxPanel");
    Show(mysteryBoxPanel, false);
}
void MenuManager::DisplayChestPanel(Wheel wheel) {
    Record("DisplayChestPanel", static_cast<int>(wheel));
    Show(chestPanel, true);
}
void MenuManager::HideChestPanel() {
    Record("HideChestPanel");
    Show(chestPanel, false);
}
void MenuManager::DisplayShopPanel(bool display) {
    Record("DisplayShopPanel", display);
    Show(shopPanel, display);
}

// Buttons.

#define ROLLOVER_FORWARD(button, call)                            \
    void MenuManager::button() {                                  \
        if (IMenuManager* d = menuDelegate.get()) d->call(*this); \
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
        .Field("successPanel", &MenuManager::successPanel)
        .Field("successCoinText", &MenuManager::successCoinText)
        .Field("successTotalCoinsText", &MenuManager::successTotalCoinsText)
        .Field("successClaimButton", &MenuManager::successClaimButton)
        .Field("succesLevelSound", &MenuManager::succesLevelSound)
        .Field("mapPanel", &MenuManager::mapPanel)
        .Field("mapLevelText", &MenuManager::mapLevelText)
        .Field("mapCoinText", &MenuManager::mapCoinText)
        .Field("mapStoreBadgeContainer", &MenuManager::mapStoreBadgeContainer)
        .Field("mysteryBoxPanel", &MenuManager::mysteryBoxPanel)
        .Field("mysteryBoxGiftText", &MenuManager::mysteryBoxGiftText)
        .Field("chestPanel", &MenuManager::chestPanel)
        .Field("shopPanel", &MenuManager::shopPanel)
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

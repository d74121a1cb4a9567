#pragma once
// The one controller of every panel of the game's UI. It shows and hides panels on command
// (Display...), writes labels and fills (Update...), and forwards every button tap to its
// IMenuManager (the game manager) without deciding anything itself.
//
// Every operation the game calls is also recorded in the trace as a "menu" event {call, args}, so
// tests and tools can follow the flow. Fields left empty in the content are skipped.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/Item.h"
#include "economy/Wheel.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Registry.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/tween/TweenService.h"
#include "platform/ui/Button.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/Image.h"
#include "platform/ui/Text.h"
#include "ui/IMenuManager.h"

namespace rollover {

class GameManager;
class UnlockManager;

class MenuManager : public Component {
public:
    // Stored sound setting: 1 on (also when absent), 0 off.
    static constexpr std::string_view audioVolumeKey = "AudioVolume";

    Ref<Canvas> mainCanvas;
    Ref<Object> failPanel;
    Ref<Object> secondChancePanel;
    Ref<Object> gamePanel;
    Ref<Object> raceGamePanel;
    Ref<Object> arenaGamePanel;
    Ref<Object> tutorialPanel;
    Ref<Object> levelSelectPanel;
    Ref<Object> swipeToFinishPanel;
    Ref<Object> chillGamePanel;
    Ref<Text> tutorialSwipeToMoveText;
    Ref<Object> tutorialLine;
    Ref<Object> tutorialHand;
    Ref<Text> gameTotalCoinsText;
    std::vector<Ref<Image>> gameKeyImages;
    Ref<Button> gameEditorBuildButton;
    Ref<Object> mainMenuPanel;
    Ref<Image> mainMenuWRProgressImage;
    Ref<Text> mainMenuWRProgressText;
    Ref<Object> mainMenuStoreBadgeContainer;
    Ref<Image> mainMenuSAProgressImage;
    Ref<Text> mainMenuSAProgressText;
    Ref<Object> mainMenuSettingsPanel;
    Ref<Button> mainMenuVolumeOnToOff;
    Ref<Button> mainMenuVolumeOffToOn;
    Ref<Text> raceCountdownText;
    Ref<Image> raceProgressImage;
    Ref<Image> raceOpponentPointImage;
    Ref<Text> arenaCountdownText;
    Ref<Image> arenaProgressImage;
    Ref<Object> wannaRacePanel;
    Ref<Object> wannaSmashPanel;
    Ref<Object> wannaChillPanel;
    Ref<Object> successLevelParticle;
    Ref<Image> progressImage;
    Ref<Text> currentLevelText;
    Ref<Object> bannerAdPanel;

    // Success panel: coins earned, the balance and the offer of more coins for a video.
    Ref<Object> successPanel;
    Ref<Text> successCoinText;
    Ref<Text> successTotalCoinsText;
    Ref<Button> successClaimButton;
    Ref<AudioSource> succesLevelSound;
    // Map panel: the level to play next, the balance and the shop's badge.
    Ref<Object> mapPanel;
    Ref<Text> mapLevelText;
    Ref<Text> mapCoinText;
    Ref<Object> mapStoreBadgeContainer;
    // Mystery box and chest, each a plain panel with a caption and a continue button for now.
    Ref<Object> mysteryBoxPanel;
    Ref<Text> mysteryBoxGiftText;
    Ref<Object> chestPanel;
    // Shop, hidden at creation.
    Ref<Object> shopPanel;

    Ref<UnlockManager> unlockManager;
    Ref<GameManager> gameManager;
    Ref<IMenuManager> menuDelegate;

    [[nodiscard]] int audioVolume() const { return audioVolume_; }
    [[nodiscard]] Camera* mainCamera() const { return mainCamera_.get(); }

    void Start() override;

    // Main menu.
    void DisplayMainMenu(bool display);
    void MainMenuSettingsButtonTapped(bool display);
    void MainMenuVolumeButtonTapped(bool display);
    void MainMenuUpdateVolume();

    // HUD of normal and scale levels.
    void DisplayGamePanel(bool display);
    void UpdateGamePanelCoins();
    void UpdateGamePanelKeys(int keyCount);
    void UpdateLevelIndex(int levelIndex);
    void UpdateLevelProgress(float progress, bool force);

    // HUDs of the other modes.
    void DisplayRaceGamePanel(bool display);
    void UpdateRaceLevelProgress(float progress, float aiProgress);
    void DisplayRaceCountdown(bool display);
    void UpdateRaceCountdown(const std::string& count);
    void DisplayArenaGamePanel(bool display);
    void UpdateArenaLevelProgress(float progress, bool animated);
    void UpdateArenaLevelCountdown(int seconds);
    void DisplayChillGamePanel(bool display);

    // Offers, hints, outcome panels.
    void DisplayWannaRacePanel(bool display);
    void DisplayWannaSmashPanel(bool display);
    void DisplayWannaChillPanel(bool display);
    void DisplayTutorialPanel(bool display, bool isTapAndHold);
    void DisplaySwipeToFinishPanel(bool display);
    void DisplayFailPanel();
    void DisplaySecondChance(bool display);
    void DisplayBannerAdPanel(bool display);
    void HideParticles();
    void DisplayLevelSelectionPanel(bool display);

    // Success, map, chest, mystery box and shop.
    void DisplaySuccessPanel(int levelIndex, int earnedCoins);
    void HideSuccessPanel();
    void AnimateSuccessPanelAfterClaim(int earnedCoins, int totalCoins, int addedCoins);
    void DisplayMapPanel(bool display, int levelIndex);
    void DisplayMysteryBoxPanel(Item item);
    void HideMysteryBoxPanel();
    void DisplayChestPanel(Wheel wheel);
    void HideChestPanel();
    void DisplayShopPanel(bool display);

    // Buttons: each forwards to menuDelegate when it is set.
    void MainMenuWRButtonTapped();
    void MainMenuSAButtonTapped();
    void MainMenuChillButtonTapped();
    void MainMenuStoreButtonTapped();
    void RestartLevelButtonTapped();
    void LoadLevelButtonTapped(int index);
    void SuccessPanelContinueButtonTapped();
    void SuccessPanelAdButtonTapped();
    void MapNextLevelButtonTapped();
    void MapShopButtonTapped();
    void ShopBackButtonTapped();
    void MysteryBoxPopupLoseButtonTapped();
    void SecondChanceAdButtonTapped();
    void SecondChanceNoButtonTapped();
    void ChestContinueButtonTapped();
    void WannaRaceAcceptedButtonTapped();
    void WannaRaceNoThanksButtonTapped();
    void WannaSmashAcceptedButtonTapped();
    void WannaSmashNoThanksButtonTapped();
    void WannaChillAcceptedButtonTapped();
    void WannaChillNoThanksButtonTapped();
    void ChillGamePanelBackButtonTapped();

private:
    // Writes the "menu" trace event of one call; the arguments become JSON only while a trace is
    // written, since the HUD calls in every frame.
    template <class... Args>
    void Record(std::string_view call, const Args&... args) const {
        if (Tracing()) WriteRecord(call, nlohmann::json::array({nlohmann::json(args)...}));
    }
    [[nodiscard]] bool Tracing() const;
    void WriteRecord(std::string_view call, nlohmann::json args) const;

    // Sets the listener volume and shows the one volume button that matches audioVolume_.
    void ApplyVolume();

    int audioVolume_ = 1;
    Ref<Camera> mainCamera_;
    TweenHandle arenaFillTween_;
    TweenHandle successCountTween_;
};

void RegisterMenuManager(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// The one controller of every panel of the game's UI. It shows and hides panels on command
// (Display...), writes labels and fills (Update...), and forwards every button tap to its
// IMenuManager (the game manager) without deciding anything itself. Each panel is its own component
// on its panel object (MainMenuPanel, GamePanel, ...), which owns its labels, fills and tweens; the
// manager finds them below itself and delegates to them.
//
// Every operation the game calls is also recorded in the trace as a "menu" event {call, args}, so
// tests and tools can follow the flow. A panel or part missing from the content is skipped.

#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "economy/Item.h"
#include "economy/Wheel.h"
#include "levels/ChillLevel.h"
#include "platform/content/Registry.h"
#include "platform/render/Camera.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Canvas.h"
#include "ui/ArenaGamePanel.h"
#include "ui/BannerAdPanel.h"
#include "ui/ChestItem.h"
#include "ui/ChestPanel.h"
#include "ui/ChillGamePanel.h"
#include "ui/EditorBuildPanel.h"
#include "ui/EditorSlider.h"
#include "ui/FailPanel.h"
#include "ui/GamePanel.h"
#include "ui/IChestItem.h"
#include "ui/IMenuManager.h"
#include "ui/IShopWheelItem.h"
#include "ui/ISmashStoreCell.h"
#include "ui/LanguagePanel.h"
#include "ui/LevelSelectPanel.h"
#include "ui/MainMenuPanel.h"
#include "ui/MapPanel.h"
#include "ui/MysteryBoxPanel.h"
#include "ui/PitStopSSPanel.h"
#include "ui/PitStopWSPanel.h"
#include "ui/PitStopWWPanel.h"
#include "ui/RaceGamePanel.h"
#include "ui/SecondChancePanel.h"
#include "ui/ShopPanel.h"
#include "ui/SmashStoreCell.h"
#include "ui/SuccessConfetti.h"
#include "ui/SuccessPanel.h"
#include "ui/SwipeToFinishPanel.h"
#include "ui/TutorialPanel.h"
#include "ui/WannaChillPanel.h"
#include "ui/WannaRacePanel.h"
#include "ui/WannaSmashPanel.h"

namespace rollover {

class CameraFollow;
class GameManager;
class Level;
class UnlockManager;

class MenuManager : public Component,
                    public IEditorSlider,
                    public IChestItem,
                    public IShopWheelItem,
                    public ISmashStoreCell {
public:
    // Stored sound setting: 1 on (also when absent), 0 off.
    static constexpr std::string_view audioVolumeKey = "AudioVolume";
    // Stored motion setting: 1 reduced (no camera shake), 0 or absent full motion.
    static constexpr std::string_view reducedMotionKey = "ReducedMotion";

    Ref<Canvas> mainCanvas;  // the canvas on the manager's own object, found when it wakes
    Ref<UnlockManager> unlockManager;
    Ref<GameManager> gameManager;
    Ref<IMenuManager> menuDelegate;

    // The camera follower the editor build panel's sliders move (the main camera's, found when the
    // manager starts), and the current level's camera defaults they start from.
    Ref<CameraFollow> editorBuildCameraFollow;
    Vector3 editorBuildDefaultCameraOffset{0, 0, 0};
    Vector3 editorBuildDefaultCameraRotation{0, 0, 0};

    [[nodiscard]] int audioVolume() const { return audioVolume_; }
    [[nodiscard]] Camera* mainCamera() const { return mainCamera_.get(); }

    // Finds the panels below the manager (shown or not) and their parts.
    void Awake() override;
    void Start() override;

    // Type names of the panels the manager did not find below it.
    [[nodiscard]] std::vector<std::string> MissingPanels() const;

    // Main menu.
    void DisplayMainMenu(bool display);
    void MainMenuSettingsButtonTapped(bool display);
    void MainMenuVolumeButtonTapped(bool display);
    void MainMenuUpdateVolume();
    // Shows or hides the main menu's chill button (hidden while the content has no chill run).
    void DisplayMainMenuChillButton(bool display);
    // Switches between full and reduced motion, stores the choice and applies it.
    void MainMenuMotionButtonTapped();
    [[nodiscard]] bool reducedMotion() const { return reducedMotion_; }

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
    // The language list of the settings drawer, with the current language marked.
    void DisplayLanguagePanel(bool display);

    // Success, map, chest, mystery box and shop.
    void DisplaySuccessPanel(int levelIndex, int earnedCoins);
    void HideSuccessPanel();
    void AnimateSuccessPanelAfterClaim(int earnedCoins, int totalCoins, int addedCoins);
    void DisplayMapPanel(bool display, int levelIndex);
    void DisplayChestPanel(Wheel wheel);
    void HideChestPanel();

    // The wheel shop (MenuManagerShop.cpp).
    void DisplayShopPanel(bool display);
    void UpdateStoreItems();
    void UpdateStoreCoinText();
    void ShopWheelItemDidTap(ShopWheelItem& shopWheelItem, Wheel wheel) override;
    void ShopWheelTabDidTap(int index);
    void ShopRareUnlockRandomButtonTapped();
    void ShopRareRewardButtonTapped();
    void ShopEpicUnlockRandomButtonTapped();
    void ShopBackButtonTapped();

    // Editor build panel (developer runs only; its button is hidden otherwise).
    void EditorBuildButtonTapped();
    void EditorBuildLoadButtonTapped();
    void EditorPlayerDecorationChanged();
    void EditorAIPlayerDecorationChanged();
    void EditorLanguageChanged();
    void GarrageButtonTapped();
    void EditorBuildCacheInitialLevelValues(const Level& level);
    void EditorSliderValueChanged(EditorSlider& slider, float value) override;
    // Chest panel (MenuManagerChest.cpp): the keys shown, a chest's tap and the video offer.
    void ChestUpdateKeyImages();
    void ChestItemDidTap(ChestItem& chestItem, ChestItem::Item item) override;
    void ChestRewardButtonTapped();
    // Mystery box (MenuManagerMysteryBox.cpp): its own canvas and camera replace the game's view.
    void DisplayMysteryBoxPanel(Item item);
    void HideMysteryBoxPanel();
    void MysteryBoxTapToOpenButtonTapped();
    void MysteryBoxPopupRewardButtonTapped();
    // Level map: the balance and the shop's badge, refreshed by the map itself and the shop's back button.
    void MapPanelUpdateCoins();
    void MapUpdateStoreBadge();

    // Pit stops of the chill run (MenuManagerPitStop.cpp): the wheel-store, wheel-wash and
    // smash-store panels. Their buttons forward to menuDelegate; a smash store is rebuilt from the
    // items it is shown with, one cell each, all unselected (callers that hide pass no list).
    static constexpr std::string_view smashStoreCellTemplate = "Prefabs/UI/SmashStoreCell";
    void DisplayPitStopWS(bool display);
    void PitStopWSRewardButtonTapped();
    void PitStopWSNoThanksButtonTapped();
    void DisplayPitStopWW(bool display);
    void PitStopWWRewardButtonTapped();
    void PitStopWWNoThanksButtonTapped();
    void DisplayPitStopSS(bool display, const std::vector<ChillLevel::SmashStoreItem>* smashStoreItems);
    // Forwards the indices of the selected cells, in grid order (empty when none is selected).
    void PitStopSSRewardButtonTapped();
    void PitStopSSNoThanksButtonTapped();
    void SmashStoreCellDidTap(SmashStoreCell& cell, int index) override;
    // The cells of the smash store's grid, in grid order (inactive ones left out).
    [[nodiscard]] std::vector<SmashStoreCell*> SmashStoreCells() const;
    // The width of a grid of `count` cells in columns of three: at least the reference width.
    [[nodiscard]] static float SmashStoreGridWidth(const GridLayoutGroup& grid, int count);
    // Whether the cell of a smash store item is locked, and the level that unlocks it (-1: none).
    [[nodiscard]] std::pair<bool, int> SmashStoreLock(const Template& objects) const;
    static void RegisterPitStopOperations(TypeBuilder<MenuManager>& type);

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
    // A language of the list: the game switches to it (the same handler as the editor build panel's
    // choice) and the mark moves to it.
    void LanguageButtonTapped(int languageIdx);

private:
    // Writes the "menu" trace event of one call; the arguments become JSON only while a trace is
    // written, since the HUD calls in every frame.
    template <class... Args>
    void Record(std::string_view call, const Args&... args) const {
        if (Tracing()) WriteRecord(call, nlohmann::json::array({nlohmann::json(args)...}));
    }
    [[nodiscard]] bool Tracing() const;
    void WriteRecord(std::string_view call, nlohmann::json args) const;

    // The coin balance, when the unlock manager is set.
    [[nodiscard]] std::optional<int> CoinBalance() const;

    // Sets the listener volume and shows the one volume button that matches audioVolume_.
    void ApplyVolume();
    void ApplyMotion();

    // Every panel the manager runs, each found by its type; registration takes the list from here.
    using Panels =
        std::tuple<Ref<MainMenuPanel>, Ref<GamePanel>, Ref<RaceGamePanel>, Ref<ArenaGamePanel>,
                   Ref<ChillGamePanel>, Ref<TutorialPanel>, Ref<SwipeToFinishPanel>, Ref<WannaRacePanel>,
                   Ref<WannaSmashPanel>, Ref<WannaChillPanel>, Ref<SecondChancePanel>, Ref<FailPanel>,
                   Ref<SuccessPanel>, Ref<SuccessConfetti>, Ref<MapPanel>, Ref<MysteryBoxPanel>,
                   Ref<ChestPanel>, Ref<ShopPanel>, Ref<LevelSelectPanel>, Ref<BannerAdPanel>,
                   Ref<LanguagePanel>, Ref<EditorBuildPanel>, Ref<PitStopWSPanel>, Ref<PitStopSSPanel>,
                   Ref<PitStopWWPanel>>;
    friend void RegisterMenuManager(ComponentRegistry& registry);

    // The panel of type T, or nullptr when the canvas has none.
    template <class T>
    [[nodiscard]] T* Get() const {
        return std::get<Ref<T>>(panels_).get();
    }
    // Shows or hides the panel of type T when there is one.
    template <class T>
    void Show(bool display) const {
        if (T* panel = Get<T>()) panel->Display(display);
    }

    int audioVolume_ = 1;
    bool reducedMotion_ = false;
    Ref<Camera> mainCamera_;
    Panels panels_;
};

void RegisterMenuManager(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// The hub of the game scene. It starts the game, owns the level-progress entries of the preference
// store, is the only code that creates and destroys level instances, and reacts to the level's
// reports (ILevel), to every button the menu manager forwards (IMenuManager) and to a newly selected
// wheel (IUnlockManager); it also answers the ad manager (IAdManager). Each handler is a short,
// ordered list of menu calls: the order is what the player sees, since panels are shown and hidden
// by those calls.
//
// Every load takes one path, driven by a row of the level-mode table (GameManagerModes.cpp). At
// most one level instance exists through the game manager; each load destroys the previous one
// first. A template that is missing, or whose root carries no level, is a logged error and the load
// is skipped with the previous level kept.

#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "economy/IUnlockManager.h"
#include "economy/Wheel.h"
#include "levels/Environment.h"
#include "levels/ILevel.h"
#include "levels/ILevelView.h"
#include "monetisation/IAdManager.h"
#include "platform/content/Registry.h"
#include "platform/loop/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "player/PlayerDecoration.h"
#include "ui/IMenuManager.h"

namespace rollover {

class ChillLevel;
class Level;
class MenuManager;
class UnlockManager;

class GameManager : public Component,
                    public ILevel,
                    public IMenuManager,
                    public IUnlockManager,
                    public IAdManager {
public:
    // Preference store keys (32-bit integers). Shipped keys: never rename them.
    static constexpr std::string_view CurrentLevelIndexKey = "CurrentLevelIndex_v1.6";
    static constexpr std::string_view DisplayingLevelKey = "DisplayingLevel_v1.6";
    static constexpr std::string_view LevelCountBeforeRandomKey = "LevelCountBeforeRandom_v1.6";  // unused
    static constexpr std::string_view LastLoadedRaceLevelIdxKey = "LastLoadedRaceLevelIdx";
    static constexpr std::string_view LastLoadedArenaLevelIdxKey = "LastLoadedArenaLevelIdx";
    static constexpr std::string_view EditorBuildPlayerDecorationKey = "EditorBuildPlayerDecoration";
    static constexpr std::string_view EditorBuildAIPlayerDecorationKey = "EditorBuildAIPlayerDecoration";

    // Seconds between a first failure and the second-chance offer.
    static constexpr double secondChanceDelay = 0.8;

    // Content.
    Ref<MenuManager> menuManager;
    Ref<UnlockManager> unlockManager;
    int levelCount = 0;                            // normal level templates
    int raceLevelCount = 0;                        // race level templates
    int arenaLevelCount = 0;                       // arena level templates
    int forceLevel = 0;                            // not read at run time
    LevelKind forceLevelType = LevelKind::Normal;  // not read at run time

    // Registers with the ad manager and starts advertising.
    void Awake() override;
    // Frame rate, steering mode, delegates, stored indices and the first load.
    void Start() override;

    // The player's level number as stored (from 0).
    [[nodiscard]] int GetDisplayingLevelIndex() const { return displayingLevelIdx_; }
    // The level component of the loaded level instance, or nullptr.
    [[nodiscard]] Level* GetCurrentLevel() const;
    [[nodiscard]] int currentLevelIdx() const { return currentLevelIdx_; }
    [[nodiscard]] int lastLoadedLevelIdx() const { return lastLoadedLevelIdx_; }
    [[nodiscard]] int lastEarnedCoins() const { return lastEarnedCoins_; }
    [[nodiscard]] bool isTapAndHold() const { return isTapAndHold_; }

    // Sends the attribution event stored under `eventName` in the deployment settings (the menus'
    // video rewards send theirs through it too).
    static void SendAttribution(std::string_view eventName);

    // A random race (arena) template index, never the one loaded last. With fewer than two
    // templates there is nothing else to pick: the answer is 0 (with an error in the log).
    [[nodiscard]] int GetRandomRaceLevelIdx() const;
    [[nodiscard]] int GetRandomAreanaLevelIdx() const;
    // Loads race template `index` behind its offer over the main menu, as the main menu's race
    // button does with a full counter, for the built-in player to race any template. False, the
    // current level kept, when it cannot.
    bool OfferRace(int index);

    // Loads "Prefabs/EmojiParticles/EmojiParticle0" and destroys it after 2 s.
    void GenerateEmoji();

    // ILevel.
    void LevelDidMovePlayerFirstTime(Level& level) override;
    void LevelDidProgress(Level& level, float progress, float aiProgress) override;
    void LevelDidCollectKey(Level& level) override;
    void LevelDidSmash(Level& level) override;
    void LevelDidComplete(Level& level, float score) override;
    void LevelDidFail(Level& level) override;
    void LevelDidDisplayTutorial(Level& level) override;
    void LevelDidHideTutorial(Level& level) override;
    void LevelDidEnterPitStop(Level& level, PitStop& pitStop) override;

    // Loads arena template `index` behind its offer, as the map does when the arena counter is
    // full (the bot's --bot-arena). False, with the current level kept, when it cannot be loaded.
    bool OfferArenaLevel(int index, MenuManager& m);

    // IMenuManager.
    void MenuManagerMainMenuWRButtonTapped(MenuManager& m) override;
    void MenuManagerMainMenuSAButtonTapped(MenuManager& m) override;
    void MenuManagerMainMenuChillButtonTapped(MenuManager& m) override;
    void MenuManagerMainMenuShopButtonTapped(MenuManager& m) override;
    void MenuManagerRestartLevelTapped(MenuManager& m) override;
    void MenuManagerLoadLevelTapped(MenuManager& m, int index) override;
    void MenuManagerSuccessPanelContinueButtonTapped(MenuManager& m) override;
    void MenuManagerSuccessPanelAdButtonTapped(MenuManager& m) override;
    void MenuManagerMapNextLevelButtonTapped(MenuManager& m) override;
    void MenuManagerMapShopButtonTapped(MenuManager& m) override;
    void MenuManagerShopWillDismiss(MenuManager& m) override;
    void MenuManagerMysteryBoxDone(MenuManager& m) override;
    void MenuManagerSecondChanceAdButtonTapped(MenuManager& m) override;
    void MenuManagerSecondChanceNoButtonTapped(MenuManager& m) override;
    void MenuManagerChestContinueButtonTapped(MenuManager& m) override;
    void MenuManagerWannaRaceAcceptedButtonTapped(MenuManager& m) override;
    void MenuManagerWannaRaceNoThanksButtonTapped(MenuManager& m) override;
    void MenuManagerWannaSmashAcceptedButtonTapped(MenuManager& m) override;
    void MenuManagerWannaSmashNoThanksButtonTapped(MenuManager& m) override;
    void MenuManagerEditorBuildLoadLevelButtonTapped(MenuManager& m, Environment environment,
                                                     int levelIndex) override;
    void MenuManagerEditorBuildPlayerDecorationChanged(MenuManager& m, PlayerDecoration::Type type) override;
    void MenuManagerEditorBuildAIPlayerDecorationChanged(MenuManager& m,
                                                         PlayerDecoration::Type type) override;
    void MenuManagerEditorBuildLanguageChanged(MenuManager& m, int languageIdx) override;
    void MenuManagerPitStopWSRewardButtonTapped(MenuManager& m) override;
    void MenuManagerPitStopSSRewardButtonTapped(MenuManager& m, std::vector<int> smashables) override;
    void MenuManagerPitStopWWRewardButtonTapped(MenuManager& m) override;
    void MenuManagerPitStopNoThanksButtonTapped(MenuManager& m) override;
    void MenuManagerChillGamePanelBackButtonTapped(MenuManager& m) override;
    void MenuManagerWannaChillAcceptedButtonTapped(MenuManager& m) override;
    void MenuManagerWannaChillNoThanksButtonTapped(MenuManager& m) override;

    // IUnlockManager.
    void UnlockManagerDidSelectWheel(UnlockManager& unlockManager) override;

    // IAdManager. The widget belongs to the main menu, which is up only while the level has not
    // started; the banner panel is hidden with the banner.
    bool AdManagerMayShowCrossPromo(AdManager& adManager) override;
    void AdManagerDidLoadBanner(AdManager& adManager) override;

private:
    // A way of loading a level and of answering its reports: one row of the mode table
    // (GameManagerModes.cpp). The scale row only answers reports; its levels load as normal ones.
    struct LevelMode;
    enum class ModeId { Normal, Race, Arena, Chill, Editor, Scale };
    struct LoadRequest {
        int index = 0;
        Environment environment = Environment::City;  // editor loads
        Wheel opponent = Wheel::RareA;                // race loads: the computer wheel's look
    };
    [[nodiscard]] static const LevelMode& Mode(ModeId id);
    [[nodiscard]] static std::span<const LevelMode> Modes();
    // The row that answers the reports of a level of `kind`.
    [[nodiscard]] static const LevelMode& ModeOfKind(LevelKind kind);
    // Reads back the last loaded index of every mode that keeps one.
    void RestoreLastIndices();

    // The loads. Each answers false, changing nothing, when its template cannot be used.
    bool LoadLevel(int levelIdx);
    bool LoadEditorLevel(int levelIdx, Environment environment);
    // The one path of every load: the template of the request's index replaces the current
    // level, which is adopted with the mode's steering, then the mode's own steps run and the load
    // is traced.
    bool Load(const LevelMode& mode, const LoadRequest& request);
    // The modes' own steps, each in the order that is its mode's behaviour.
    void NormalSteps(const LevelMode& mode, Level& level, const LoadRequest& request);
    void EditorSteps(const LevelMode& mode, Level& level, const LoadRequest& request);
    void OfferedModeSteps(const LevelMode& mode, Level& level, const LoadRequest& request);
    // The modes' own steps of the level's reports.
    void StartWithGamePanel(Level& level);
    void StopCameraFollow(Level& level);
    void NormalCompletionSteps(const LevelMode& mode);
    void OfferedCompletionSteps(const LevelMode& mode);
    // The main menu's steps over a race or arena offer, and over the chill run.
    void OfferOverMainMenu(const LevelMode& mode, MenuManager& m);
    void ChillOverMainMenu(const LevelMode& mode, MenuManager& m);
    // Whether the mode's counter allows its offer (always, for a mode without one).
    [[nodiscard]] bool CounterAllowsOffer(const LevelMode& mode) const;
    // Loads an offered mode with a random template (and, for the race, a computer wheel).
    bool LoadOffer(const LevelMode& mode);
    // Whether the mode's first template is in the content (for the chill run, one with its road
    // piece and pit stops); the chill run is not offered without.
    [[nodiscard]] static bool ModeBuilt(const LevelMode& mode);
    // The main menu's button of an offered mode: the load over the menu, then the tap reported.
    void MainMenuModeButtonTapped(ModeId id, MenuManager& m);
    // After the map: the mode's offer over its loaded level, or the next normal level.
    void OfferOrReload(ModeId id, MenuManager& m);
    // An offer refused: its counter (if it has one) restarts and the next normal level loads.
    void DeclineOffer(ModeId id, MenuManager& m);
    [[nodiscard]] int RandomTemplateIdx(const LevelMode& mode) const;
    // Destroys the current instance and creates one of `path`; the new level component, or nullptr
    // (the current level kept) when the template is missing or its root carries no level.
    Level* ReplaceLevel(const std::string& path);
    // Reads the template of the normal level the map opens next, and its environment's, while the
    // success panel is up, so that the tap that opens it does not parse them in its frame. Past
    // the table the next level is a random pick made at the tap: nothing is read then.
    void PrepareNextLevel() const;
    // Makes this game manager the level's delegate and hands it the steering mode and the menus.
    void AdoptLevel(Level& level, bool tapAndHold);
    void RefreshEconomy();
    // Puts the unlock manager's selected wheel on the level's player.
    void PutSelectedWheel(Level& level);
    // Gives a race's computer wheel its look (nothing for other levels).
    static void PutOpponentWheel(Level& level, Wheel wheel);
    // The mode's progress display reset, the HUDs hidden and the main menu with its tutorial hint
    // shown over a newly loaded level.
    void ShowMainMenuOver(const LevelMode& mode, bool hideChillPanel);
    // The load with the stored current template index.
    bool ReloadCurrentLevel();
    // Loads the stored template index; one that names no level, or whose template cannot be loaded,
    // is replaced by level 0 in the store (with a warning), so a bad save never leaves no level.
    bool LoadStoredLevel();
    // Moves to the next displaying number and template index; answers the displaying number before.
    int AdvanceLevel();
    void SendAttributionMilestone();
    void TraceLevelLoaded(std::string_view mode, const std::string& path) const;
    // Hides the four HUD panels before an offer is shown.
    static void HideGamePanels(MenuManager& m);
    static void SavePrefs();
    // Asks for a rewarded video whose answer applies to `level` only while it is still the current
    // level in state `waiting`: an answer may come late, once the player has moved on.
    void RewardedForLevel(MenuManager& m, Level* level, LevelState waiting,
                          std::function<void(GameManager&, Level&, MenuManager*)> apply);
    // Runs `continuation` at once, or after an interstitial when remote configuration asks for one.
    void ContinueAfterOutcome(std::function<void()> continuation);
    // The chill run (GameManagerChill.cpp). The current level as a chill level waiting at a pit
    // stop, or nullptr.
    [[nodiscard]] ChillLevel* ChillAtPitStop() const;
    // The next section by the next-section rule, then the run resumes: the next kind of the cycle,
    // a wheel store replaced by a smash store when no wheel is left to unlock.
    void BuildNextChillSection(ChillLevel& chill, const std::vector<int>* smashables);
    // The pit stop's reward after a rewarded video, while the run still waits at that pit stop.
    void ChillRewarded(MenuManager& m, std::function<void(GameManager&, ChillLevel&, MenuManager*)> apply);

    [[nodiscard]] int RandomIndexExcept(int count, int except, std::string_view mode) const;
    Sequence DisplaySecondChangePanel();

    int currentLevelIdx_ = 0;
    int displayingLevelIdx_ = 0;
    int lastLoadedLevelIdx_ = 0;
    int lastLoadedRaceLevelIdx_ = 0;
    int lastLoadedArenaLevelIdx_ = 0;
    Ref<Object> currentLevelObj_;
    int lastEarnedCoins_ = 0;
    std::optional<Wheel> lastOfferedChestWheel_;  // never assigned
    bool isTapAndHold_ = false;
};

void RegisterGameManager(ComponentRegistry& registry);

}  // namespace rollover

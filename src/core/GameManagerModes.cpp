// The game manager's level modes: one row each in a table, the one load path they all take and the
// level's reports that each mode answers in its own way. A row holds what the modes differ in by
// value (template path, label, stored index, steering, progress display, offer panels and
// counters, completion coins) and names the mode's own steps, whose order is behaviour: the menu
// calls, reports and stores of a load or a report come in exactly that order. A new mode is a new
// row plus its own steps.

#include <array>
#include <optional>
#include <utility>

#include "core/GameManager.h"
#include "economy/Const.h"
#include "economy/UnlockManager.h"
#include "levels/ArenaLevel.h"
#include "levels/ChillLevel.h"
#include "levels/Level.h"
#include "levels/RaceLevel.h"
#include "platform/content/Instantiate.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/math/Random.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/store/Prefs.h"
#include "player/CameraFollow.h"
#include "player/Player.h"
#include "ui/MenuManager.h"

namespace rollover {

namespace {

// How the wheel of a mode's level steers.
enum class Steering {
    Remote,             // as the remote setting says
    Swipe,              // by swiping, whatever the remote setting
    RemoteUnlessScale,  // as the remote setting says, but scale levels by swiping
};

// Above this share of its counter a race or an arena is offered.
constexpr float kOfferProgress = 0.9f;

bool RootCarriesLevel(const Template& level) {
    const TypeInfo* levelType = Registry().Find(typeid(Level));
    if (!levelType) return false;
    for (const ComponentEntry& entry : level.root.components) {
        if (entry.type && entry.Is(*levelType)) return true;
    }
    return false;
}

// The parameters of a level report that name the level's mode.
AnalyticsParameters LevelType(std::string_view label) {
    return {{"level_type", std::string(label)}};
}

}  // namespace

struct GameManager::LevelMode {
    // The template of index i is pathPrefix followed by i in decimal.
    std::string_view pathPrefix;
    // The "level_type" of its level start report and the mode of its level_loaded trace.
    std::string_view label;
    Steering steering;
    // Where the index of its last load is stored (empty: nowhere), and the member that keeps it
    // between loads, read back from the store at start (nullptr: the store is read when needed).
    std::string_view storeKey;
    int GameManager::*lastIndex = nullptr;
    // How many templates a random pick chooses from (nullptr: the mode is not picked at random).
    int GameManager::*templateCount = nullptr;
    // The progress display's state at load (nullptr: none).
    void (*resetProgress)(MenuManager&) = nullptr;
    // The mode's own steps between the adoption of the level and the trace of the load.
    void (GameManager::*steps)(const LevelMode&, Level&, const LoadRequest&) = nullptr;

    // Offered modes only. The mode's HUD panel and its offer panel.
    void (*gamePanel)(MenuManager&, bool) = nullptr;
    void (*offerPanel)(MenuManager&, bool) = nullptr;
    // The counter that must be nearly full for an offer (nullptr: always offered), the count
    // reported with a main-menu tap (nullptr: none) and the reset of a refused offer.
    float (UnlockManager::*offerProgress)() const = nullptr;
    int (UnlockManager::*count)() const = nullptr;
    void (UnlockManager::*resetCount)() = nullptr;
    // Whether a load draws the computer wheel's look.
    bool drawsOpponent = false;
    // The main menu's steps over the loaded offer, and the event its button reports.
    void (GameManager::*mainMenuSteps)(const LevelMode&, MenuManager&) = nullptr;
    std::string_view mainMenuEvent;

    // The level's reports. A level's kind picks the row that answers them (none: the row only
    // loads, and its levels report as their own kind).
    std::optional<Level::Type> kind;
    // After the HUD-wide steps of the wheel's first move (nullptr: the level starts itself).
    void (GameManager::*firstMoveSteps)(Level&) = nullptr;
    // The progress display of a progress report (nullptr: none).
    void (*showProgress)(MenuManager&, float progress, float aiProgress) = nullptr;
    // The coins of a completion, given the price drawn for it (nullptr: that price). The price is
    // drawn for every completion, so the random sequence does not depend on the mode.
    int (*completionCoins)(const Level&, int price) = nullptr;
    // After the coins and the key are paid: the completion report and counters (nullptr: none).
    void (GameManager::*completionSteps)(const LevelMode&) = nullptr;
};

const GameManager::LevelMode& GameManager::Mode(ModeId id) {
    return Modes()[static_cast<size_t>(id)];
}

std::span<const GameManager::LevelMode> GameManager::Modes() {
    // In ModeId order.
    static const std::array<LevelMode, 6> modes{{
        {
            .pathPrefix = "Prefabs/ShortLevels/Level",
            .label = "normal",
            .steering = Steering::RemoteUnlessScale,
            .storeKey = CurrentLevelIndexKey,
            .resetProgress = [](MenuManager& m) { m.UpdateLevelProgress(0, true); },
            .steps = &GameManager::NormalSteps,
            .kind = Level::Type::Normal,
            .firstMoveSteps = &GameManager::StartWithGamePanel,
            .showProgress = [](MenuManager& m, float progress,
                               float) { m.UpdateLevelProgress(progress, false); },
            .completionCoins = [](const Level& l,
                                  int price) { return l.isBonusLevel ? Const::BonusCoins : price; },
            .completionSteps = &GameManager::NormalCompletionSteps,
        },
        {
            .pathPrefix = "Prefabs/RaceLevels/Level",
            .label = "race",
            .steering = Steering::Swipe,
            .storeKey = LastLoadedRaceLevelIdxKey,
            .lastIndex = &GameManager::lastLoadedRaceLevelIdx_,
            .templateCount = &GameManager::raceLevelCount,
            .resetProgress = [](MenuManager& m) { m.UpdateRaceLevelProgress(0, 0); },
            .steps = &GameManager::OfferedModeSteps,
            .gamePanel = [](MenuManager& m, bool on) { m.DisplayRaceGamePanel(on); },
            .offerPanel = [](MenuManager& m, bool on) { m.DisplayWannaRacePanel(on); },
            .offerProgress = &UnlockManager::GetRaceProgress,
            .count = &UnlockManager::GetRaceCount,
            .resetCount = &UnlockManager::ResetRaceCount,
            .drawsOpponent = true,
            .mainMenuSteps = &GameManager::OfferOverMainMenu,
            .mainMenuEvent = "wheel_race_button_tapped",
            // The race starts itself.
            .kind = Level::Type::Race,
            .showProgress = [](MenuManager& m, float progress,
                               float aiProgress) { m.UpdateRaceLevelProgress(progress, aiProgress); },
            .completionCoins = [](const Level&, int) { return Const::RaceCoins; },
            .completionSteps = &GameManager::OfferedCompletionSteps,
        },
        {
            .pathPrefix = "Prefabs/ArenaLevels/Level",
            .label = "arena",
            .steering = Steering::Swipe,
            .storeKey = LastLoadedArenaLevelIdxKey,
            .lastIndex = &GameManager::lastLoadedArenaLevelIdx_,
            .templateCount = &GameManager::arenaLevelCount,
            // The clock shows the whole arena before it starts.
            .resetProgress =
                [](MenuManager& m) {
                    m.UpdateArenaLevelProgress(0, false);
                    m.UpdateArenaLevelCountdown(ArenaLevel::duration);
                },
            .steps = &GameManager::OfferedModeSteps,
            .gamePanel = [](MenuManager& m, bool on) { m.DisplayArenaGamePanel(on); },
            .offerPanel = [](MenuManager& m, bool on) { m.DisplayWannaSmashPanel(on); },
            .offerProgress = &UnlockManager::GetArenaProgress,
            .count = &UnlockManager::GetArenaCount,
            .resetCount = &UnlockManager::ResetArenaCount,
            .mainMenuSteps = &GameManager::OfferOverMainMenu,
            .mainMenuEvent = "smash_arena_button_tapped",
            .kind = Level::Type::Arena,
            .firstMoveSteps = &GameManager::StopCameraFollow,
            .showProgress = [](MenuManager& m, float progress,
                               float) { m.UpdateArenaLevelProgress(progress, true); },
            .completionCoins = [](const Level&, int) { return Const::ArenaCoins; },
            .completionSteps = &GameManager::OfferedCompletionSteps,
        },
        {
            // One template, index 0.
            .pathPrefix = "Prefabs/ChillLevels/Level",
            .label = "chill",
            .steering = Steering::Remote,
            .steps = &GameManager::OfferedModeSteps,
            .gamePanel = [](MenuManager& m, bool on) { m.DisplayChillGamePanel(on); },
            .offerPanel = [](MenuManager& m, bool on) { m.DisplayWannaChillPanel(on); },
            .mainMenuSteps = &GameManager::ChillOverMainMenu,
            .mainMenuEvent = "chill_button_tapped",
            // The chill run starts itself, shows no progress and reports no completion.
            .kind = Level::Type::Chill,
        },
        {
            // A normal template with an environment chosen in the editor build.
            .pathPrefix = "Prefabs/ShortLevels/Level",
            .label = "normal",
            .steering = Steering::Remote,
            .resetProgress = [](MenuManager& m) { m.UpdateLevelProgress(0, true); },
            .steps = &GameManager::EditorSteps,
        },
        {
            // Scale templates are normal templates, loaded through the normal row; only their
            // reports are their own. They start like a normal level but show no progress and
            // report no completion.
            .label = "scale",
            .kind = Level::Type::Scale,
            .firstMoveSteps = &GameManager::StartWithGamePanel,
        },
    }};
    return modes;
}

const GameManager::LevelMode& GameManager::ModeOfKind(Level::Type kind) {
    for (const LevelMode& mode : Modes()) {
        if (mode.kind == kind) return mode;
    }
    Log::Error("GameManager has no mode for level kind " + std::to_string(static_cast<int>(kind)));
    return Mode(ModeId::Normal);
}

void GameManager::RestoreLastIndices() {
    for (const LevelMode& mode : Modes()) {
        if (mode.lastIndex) this->*mode.lastIndex = Prefs().GetInt(mode.storeKey, 0);
    }
}

// --- the load path ---

bool GameManager::LoadLevel(int levelIdx) {
    return Load(Mode(ModeId::Normal), {.index = levelIdx});
}

bool GameManager::LoadEditorLevel(int levelIdx, Environment environment) {
    return Load(Mode(ModeId::Editor), {.index = levelIdx, .environment = environment});
}

bool GameManager::Load(const LevelMode& mode, const LoadRequest& request) {
    const std::string path = std::string(mode.pathPrefix) + std::to_string(request.index);
    Level* level = ReplaceLevel(path);
    if (!level) return false;
    bool tapAndHold = isTapAndHold_;
    if (mode.steering == Steering::Swipe) tapAndHold = false;
    if (mode.steering == Steering::RemoteUnlessScale && level->type() == Level::Type::Scale)
        tapAndHold = false;
    AdoptLevel(*level, tapAndHold);
    (this->*mode.steps)(mode, *level, request);
    // A scale template loads through the normal row but is traced as what it is.
    TraceLevelLoaded(level->type() == Level::Type::Scale ? ModeOfKind(Level::Type::Scale).label : mode.label,
                     path);
    return true;
}

Level* GameManager::ReplaceLevel(const std::string& path) {
    std::shared_ptr<const Template> level = TemplateLibrary::Current().TryGet(path);
    if (!level) {
        Log::Error("Level template '" + path + "' could not be loaded; the current level is kept");
        return nullptr;
    }
    if (!RootCarriesLevel(*level)) {
        Log::Error("Level template '" + path + "' has no Level on its root; the current level is kept");
        return nullptr;
    }
    if (Object* previous = currentLevelObj_.get()) Object::Destroy(previous);
    Object* instance = Instantiate(*level);
    currentLevelObj_ = instance;
    return instance ? instance->GetComponent<Level>() : nullptr;
}

void GameManager::PrepareNextLevel() const {
    if (math::SaturatingAdd(displayingLevelIdx_, 1) >= levelCount) return;
    const int next = math::SaturatingAdd(Prefs().GetInt(CurrentLevelIndexKey, 0), 1);
    const std::shared_ptr<const Template> level = TemplateLibrary::Current().TryGet(
        std::string(Mode(ModeId::Normal).pathPrefix) + std::to_string(next));
    if (!level) return;
    const TypeInfo* levelType = Registry().Find(typeid(Level));
    for (const ComponentEntry& entry : level->root.components) {
        Environment environment = Environment::None;
        if (!levelType || !entry.type || !entry.Is(*levelType) || !entry.Get("environment", environment) ||
            environment == Environment::None)
            continue;
        (void)TemplateLibrary::Current().TryGet("Environments/" + std::string(EnvironmentName(environment)) +
                                                "Environment");
    }
}

void GameManager::AdoptLevel(Level& level, bool tapAndHold) {
    level.SetIsTapAndHold(tapAndHold);
    level.levelDelegate = static_cast<ILevel*>(this);
    level.menuManager = menuManager;
    if (MenuManager* m = menuManager.get()) m->EditorBuildCacheInitialLevelValues(level);
}

void GameManager::TraceLevelLoaded(std::string_view mode, const std::string& path) const {
    Engine::Current().TraceEvent("level_loaded",
                                 {{"mode", mode}, {"template", path}, {"displaying", displayingLevelIdx_}});
}

// --- the modes' own steps ---

void GameManager::NormalSteps(const LevelMode& mode, Level& level, const LoadRequest& request) {
    currentLevelIdx_ = request.index;
    if (UnlockManager* u = unlockManager.get(); u && u->GetCurrentKeyCount() > 2) u->ClearKeys();
    RefreshEconomy();
    PutSelectedWheel(level);
    ShowMainMenuOver(mode, /*hideChillPanel=*/true);
    AdService::Current().ShowCrossPromo();
    lastEarnedCoins_ = 0;

    Prefs().SetInt(mode.storeKey, request.index);
    SavePrefs();
    AnalyticsService::Current().LevelStarted(displayingLevelIdx_, LevelType(mode.label));
    SendAttributionMilestone();
    lastLoadedLevelIdx_ = request.index;
}

void GameManager::EditorSteps(const LevelMode& mode, Level& level, const LoadRequest& request) {
    currentLevelIdx_ = request.index;
    RefreshEconomy();
    PutSelectedWheel(level);
    level.UpdateEnvironment(request.environment);
    ShowMainMenuOver(mode, /*hideChillPanel=*/false);
    lastEarnedCoins_ = 0;
    lastLoadedLevelIdx_ = request.index;
}

void GameManager::OfferedModeSteps(const LevelMode& mode, Level& level, const LoadRequest& request) {
    PutSelectedWheel(level);
    if (mode.drawsOpponent) PutOpponentWheel(level, request.opponent);
    RefreshEconomy();
    if (MenuManager* m = menuManager.get()) {
        if (mode.resetProgress) mode.resetProgress(*m);
        m->HideParticles();
    }
    lastEarnedCoins_ = 0;
    AnalyticsService::Current().LevelStarted(request.index, LevelType(mode.label));
    if (mode.lastIndex) {
        this->*mode.lastIndex = request.index;
        Prefs().SetInt(mode.storeKey, request.index);
    }
}

void GameManager::PutOpponentWheel(Level& level, Wheel wheel) {
    auto* race = dynamic_cast<RaceLevel*>(&level);
    if (Player* opponent = race ? race->ai.get() : nullptr) opponent->UpdateWheel(wheel);
}

void GameManager::ShowMainMenuOver(const LevelMode& mode, bool hideChillPanel) {
    MenuManager* m = menuManager.get();
    if (!m) return;
    if (mode.resetProgress) mode.resetProgress(*m);
    m->DisplayRaceGamePanel(false);
    m->DisplayArenaGamePanel(false);
    m->DisplayGamePanel(false);
    if (hideChillPanel) m->DisplayChillGamePanel(false);
    // The remote steering mode, also over a scale level.
    m->DisplayTutorialPanel(true, isTapAndHold_);
    m->DisplayMainMenu(true);
    m->HideParticles();
}

// --- random picks and offers ---

int GameManager::RandomTemplateIdx(const LevelMode& mode) const {
    return RandomIndexExcept(this->*mode.templateCount, this->*mode.lastIndex, mode.label);
}

int GameManager::GetRandomRaceLevelIdx() const {
    return RandomTemplateIdx(Mode(ModeId::Race));
}

int GameManager::GetRandomAreanaLevelIdx() const {
    return RandomTemplateIdx(Mode(ModeId::Arena));
}

bool GameManager::CounterAllowsOffer(const LevelMode& mode) const {
    if (!mode.offerProgress) return true;
    const UnlockManager* u = unlockManager.get();
    return u && (u->*mode.offerProgress)() > kOfferProgress;
}

bool GameManager::LoadOffer(const LevelMode& mode) {
    // The chill run is not even tried while the content has none that can run.
    if (mode.kind == Level::Type::Chill && !ModeBuilt(mode)) return false;
    LoadRequest request;
    // The computer wheel is drawn before the template, the order the game has always drawn them in.
    if (const UnlockManager* u = unlockManager.get(); u && mode.drawsOpponent) {
        request.opponent = u->GetRandomWheelForAI();
    }
    if (mode.templateCount) request.index = RandomTemplateIdx(mode);
    return Load(mode, request);
}

bool GameManager::ModeBuilt(const LevelMode& mode) {
    const std::string path = std::string(mode.pathPrefix) + "0";
    if (!TemplateLibrary::Current().Exists(path)) return false;
    if (mode.kind != Level::Type::Chill) return true;
    // A chill template that cannot build its sections would leave the wheel with nowhere to go.
    std::shared_ptr<const Template> chill = TemplateLibrary::Current().TryGet(path);
    const std::string missing = chill ? ChillLevel::MissingContent(*chill) : "it cannot be loaded";
    if (missing.empty()) return true;
    Log::Error("Chill level template '" + path + "': " + missing + "; the chill run is not offered");
    return false;
}

void GameManager::OfferOrReload(ModeId id, MenuManager& m) {
    // A mode whose template cannot be loaded falls back to the next normal level, so the player is
    // never left without a level once the map has closed.
    const LevelMode& mode = Mode(id);
    if (LoadOffer(mode)) {
        HideGamePanels(m);
        mode.offerPanel(m, true);
    } else {
        ReloadCurrentLevel();
    }
}

bool GameManager::OfferRace(int index) {
    const LevelMode& mode = Mode(ModeId::Race);
    LoadRequest request{.index = index};
    if (const UnlockManager* u = unlockManager.get()) request.opponent = u->GetRandomWheelForAI();
    if (!Load(mode, request)) return false;
    if (MenuManager* m = menuManager.get()) (this->*mode.mainMenuSteps)(mode, *m);
    AdService::Current().HideCrossPromo();
    return true;
}

bool GameManager::OfferArenaLevel(int index, MenuManager& m) {
    const LevelMode& mode = Mode(ModeId::Arena);
    if (!Load(mode, {.index = index})) return false;
    HideGamePanels(m);
    mode.offerPanel(m, true);
    return true;
}

void GameManager::DeclineOffer(ModeId id, MenuManager& m) {
    const LevelMode& mode = Mode(id);
    if (UnlockManager* u = unlockManager.get(); u && mode.resetCount) (u->*mode.resetCount)();
    mode.offerPanel(m, false);
    ReloadCurrentLevel();
}

void GameManager::MainMenuModeButtonTapped(ModeId id, MenuManager& m) {
    const LevelMode& mode = Mode(id);
    if (CounterAllowsOffer(mode) && LoadOffer(mode)) {
        (this->*mode.mainMenuSteps)(mode, m);
        AdService::Current().HideCrossPromo();
    }
    AnalyticsParameters parameters;
    if (mode.count) {
        const UnlockManager* u = unlockManager.get();
        parameters = {{"progress", u ? (u->*mode.count)() : 0}};
    }
    AnalyticsService::Current().Event(std::string(mode.mainMenuEvent), displayingLevelIdx_,
                                      std::move(parameters));
}

void GameManager::OfferOverMainMenu(const LevelMode& mode, MenuManager& m) {
    m.DisplayMainMenu(false);
    m.DisplayGamePanel(false);
    mode.gamePanel(m, false);
    m.DisplayTutorialPanel(false, isTapAndHold_);
    mode.offerPanel(m, true);
}

void GameManager::ChillOverMainMenu(const LevelMode& mode, MenuManager& m) {
    // The chill run starts without an offer, over the other modes' panels hidden.
    m.DisplayMainMenu(false);
    m.DisplayGamePanel(false);
    m.DisplayRaceGamePanel(false);
    m.DisplayArenaGamePanel(false);
    m.DisplayTutorialPanel(true, isTapAndHold_);
    mode.gamePanel(m, true);
}

// --- the level's reports, answered by the row of the level's kind ---

void GameManager::LevelDidMovePlayerFirstTime(Level& level) {
    if (MenuManager* m = menuManager.get()) {
        m->DisplayMainMenu(false);
        m->DisplayTutorialPanel(false, isTapAndHold_);
    }
    AdService::Current().HideCrossPromo();
    const LevelMode& mode = ModeOfKind(level.type());
    if (mode.firstMoveSteps) (this->*mode.firstMoveSteps)(level);
}

void GameManager::LevelDidProgress(Level& level, float progress, float aiProgress) {
    MenuManager* m = menuManager.get();
    if (!m) return;
    const LevelMode& mode = ModeOfKind(level.type());
    if (mode.showProgress) mode.showProgress(*m, progress, aiProgress);
}

void GameManager::LevelDidComplete(Level& level, float /*score*/) {
    const LevelMode& mode = ModeOfKind(level.type());
    lastEarnedCoins_ = Const::LevelCompletionPrice();
    if (mode.completionCoins) lastEarnedCoins_ = mode.completionCoins(level, lastEarnedCoins_);

    if (UnlockManager* u = unlockManager.get()) {
        u->IncreaseCoins(lastEarnedCoins_);
        if (level.DidCollectKey()) u->IncreaseKeys(1);
    }
    if (mode.completionSteps) (this->*mode.completionSteps)(mode);
    if (level.type() == Level::Type::Normal || level.type() == Level::Type::Scale) {
        // In the frame after the finish's own, with the success panel on its way.
        Engine::Current().Post([self = Ref<GameManager>(this)] {
            if (const GameManager* game = self.get()) game->PrepareNextLevel();
        });
    }

    ContinueAfterOutcome([self = Ref<GameManager>(this)] {
        GameManager* game = self.get();
        MenuManager* m = game ? game->menuManager.get() : nullptr;
        if (!m) return;
        m->DisplayTutorialPanel(false, game->isTapAndHold_);
        m->DisplaySuccessPanel(game->displayingLevelIdx_, game->lastEarnedCoins_);
        m->DisplaySwipeToFinishPanel(false);
    });
}

// --- the modes' own report steps ---

void GameManager::StartWithGamePanel(Level& level) {
    if (MenuManager* m = menuManager.get()) {
        m->DisplayGamePanel(true);
        m->UpdateLevelIndex(displayingLevelIdx_);
        m->UpdateGamePanelCoins();
        const UnlockManager* u = unlockManager.get();
        m->UpdateGamePanelKeys(u ? u->GetCurrentKeyCount() : 0);
    }
    level.UpdateState(Level::State::Started);
}

void GameManager::StopCameraFollow(Level& level) {
    if (CameraFollow* follow = level.cameraFollow.get()) follow->isPlaying = false;
}

void GameManager::NormalCompletionSteps(const LevelMode& mode) {
    AnalyticsService::Current().LevelCompleted(displayingLevelIdx_, LevelType(mode.label));
    if (UnlockManager* u = unlockManager.get()) {
        u->IncreaseRaceCount();
        u->IncreaseArenaCount();
    }
}

void GameManager::OfferedCompletionSteps(const LevelMode& mode) {
    // The index of the last normal load: the offered modes' loads do not change it.
    AnalyticsService::Current().LevelCompleted(lastLoadedLevelIdx_, LevelType(mode.label));
}

}  // namespace rollover

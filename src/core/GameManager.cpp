// The game manager's start-up, its stored progress and the level's reports that all kinds of level
// share. The loads, the mode table and the reports each mode answers in its own way are in
// GameManagerModes.cpp, the menu handlers in GameManagerMenus.cpp.

#include "core/GameManager.h"

#include <algorithm>
#include <array>
#include <utility>

#include "core/RequiredContent.h"
#include "economy/UnlockManager.h"
#include "levels/Level.h"
#include "monetisation/AdManager.h"
#include "monetisation/Attribution.h"
#include "platform/content/Instantiate.h"
#include "platform/loop/Engine.h"
#include "platform/math/Random.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/services/RemoteConfigService.h"
#include "platform/store/Prefs.h"
#include "player/Player.h"
#include "ui/MenuManager.h"
#include "ui/UiSounds.h"

namespace rollover {

namespace {

constexpr std::string_view kAttributionMilestoneKey = "AdjustLevelLog";
constexpr std::string_view kEmojiTemplate = "Prefabs/EmojiParticles/EmojiParticle0";
constexpr double kEmojiLifetime = 2;

struct Milestone {
    int level;
    std::string_view event;
};
constexpr std::array<Milestone, 4> kMilestones{
    {{2, "level_2"}, {9, "level_9"}, {49, "level_49"}, {99, "level_99"}}};

}  // namespace

void GameManager::SavePrefs() {
    // Written without waiting; a failed save is logged by the store and retried.
    Prefs().RequestSave();
}

// --- start-up ---

void GameManager::Awake() {
    AdManager* ads = AdManager::Instance();
    if (!ads) return;
    ads->adDelegate = static_cast<IAdManager*>(this);
    if (!ads->DidInitialize()) {
        ads->InitializeAds();
    } else {
        ads->LoadBanner("");
    }
}

void GameManager::Start() {
    Engine::Current().targetFrameRate = 60;
    isTapAndHold_ = RemoteConfigService::Current().GetBool("tap_and_hold", false);

    if (MenuManager* m = menuManager.get()) {
        m->unlockManager = unlockManager;
        m->gameManager = this;
        m->menuDelegate = static_cast<IMenuManager*>(this);
        // No button leads to a mode the content does not have yet.
        m->DisplayMainMenuChillButton(ModeBuilt(Mode(ModeId::Chill)));
    }
    if (UnlockManager* u = unlockManager.get()) u->unlockDelegate = static_cast<IUnlockManager*>(this);

    PreferenceStore& prefs = Prefs();
    RestoreLastIndices();
    displayingLevelIdx_ = prefs.GetInt(DisplayingLevelKey, 0);
    LoadStoredLevel();
}

bool GameManager::LoadStoredLevel() {
    PreferenceStore& prefs = Prefs();
    int index = prefs.GetInt(CurrentLevelIndexKey, 0);
    // A stored index that names no template (an older or damaged save) would leave no level at all.
    if (index < 0 || (levelCount > 0 && index >= levelCount)) {
        Log::Warning("The stored level index " + std::to_string(index) + " names none of the " +
                     std::to_string(levelCount) + " levels; level 0 is played and stored instead");
        index = 0;
        prefs.SetInt(CurrentLevelIndexKey, index);
    }
    if (LoadLevel(index)) return true;
    if (index == 0) return false;
    Log::Warning("Level " + std::to_string(index) +
                 " could not be loaded; level 0 is played and stored instead");
    prefs.SetInt(CurrentLevelIndexKey, 0);
    return LoadLevel(0);
}

Level* GameManager::GetCurrentLevel() const {
    Object* level = currentLevelObj_.get();
    return level ? level->GetComponent<Level>() : nullptr;
}

bool GameManager::AdManagerMayShowCrossPromo(AdManager& /*adManager*/) {
    const Level* level = GetCurrentLevel();
    return level && level->state == Level::State::Loaded;
}

void GameManager::AdManagerDidLoadBanner(AdManager& /*adManager*/) {
    if (MenuManager* m = menuManager.get()) m->DisplayBannerAdPanel(false);
}

// --- loads ---

void GameManager::RefreshEconomy() {
    if (UnlockManager* u = unlockManager.get()) u->Refresh();
}

void GameManager::PutSelectedWheel(Level& level) {
    const UnlockManager* u = unlockManager.get();
    if (Player* player = level.player.get(); player && u) player->UpdateWheel(u->GetSelectedWheel());
}

bool GameManager::ReloadCurrentLevel() {
    return LoadStoredLevel();
}

void GameManager::SendAttributionMilestone() {
    PreferenceStore& prefs = Prefs();
    const int logged = prefs.GetInt(kAttributionMilestoneKey, 0);
    for (const Milestone& milestone : kMilestones) {
        if (displayingLevelIdx_ != milestone.level || logged >= milestone.level) continue;
        // Stored first, so a restart of the same level never sends it again.
        prefs.SetInt(kAttributionMilestoneKey, milestone.level);
        SendAttribution(milestone.event);
        return;
    }
}

void GameManager::SendAttribution(std::string_view eventName) {
    rollover::SendAttribution(eventName);
}

int GameManager::RandomIndexExcept(int count, int except, std::string_view mode) const {
    // A uniform pick among [0, count) without `except`, drawn as an index into that list.
    const bool skips = except >= 0 && except < count;
    const int candidates = skips ? count - 1 : std::max(count, 0);
    if (candidates == 0) {
        // One template has nothing else to alternate with; none at all is a content error.
        if (count < 1) Log::Error("GameManager has no " + std::string(mode) + " level templates");
        return 0;
    }
    const int pick = Random::Range(0, candidates);
    return skips && pick >= except ? pick + 1 : pick;
}

int GameManager::AdvanceLevel() {
    PreferenceStore& prefs = Prefs();
    const int before = displayingLevelIdx_;
    displayingLevelIdx_ = math::SaturatingAdd(before, 1);
    prefs.SetInt(DisplayingLevelKey, displayingLevelIdx_);
    // The first levelCount levels come in template order, then random templates.
    const int current = prefs.GetInt(CurrentLevelIndexKey, 0);
    const int next =
        displayingLevelIdx_ < levelCount ? math::SaturatingAdd(current, 1) : Random::Range(0, levelCount);
    prefs.SetInt(CurrentLevelIndexKey, next);
    SavePrefs();
    return before;
}

// --- the level's reports ---

void GameManager::LevelDidCollectKey(Level& /*level*/) {
    UiSounds::Play(UiSound::Key);
    // The key is paid on completion; until then the HUD shows it as held, at most a full set.
    MenuManager* m = menuManager.get();
    if (!m) return;
    const UnlockManager* u = unlockManager.get();
    const int held = u ? u->GetCurrentKeyCount() : 0;
    m->UpdateGamePanelKeys(held < UnlockManager::maxKeys ? held + 1 : held);
}

void GameManager::LevelDidSmash(Level& level) {
    if (level.generateEmojiOnSmash) GenerateEmoji();
}

void GameManager::GenerateEmoji() {
    if (Object* emoji = Instantiate(kEmojiTemplate)) Object::Destroy(emoji, kEmojiLifetime);
}

void GameManager::LevelDidFail(Level& level) {
    AnalyticsService::Current().LevelFailed(displayingLevelIdx_);
    ContinueAfterOutcome([self = Ref<GameManager>(this), failed = Ref<Level>(&level)] {
        GameManager* game = self.get();
        Level* l = failed.get();
        if (!game || !l) return;
        // One second chance per level instance.
        if (l->IsSecondChance()) {
            if (MenuManager* m = game->menuManager.get()) m->DisplayFailPanel();
        } else {
            game->StartSequence(game->DisplaySecondChangePanel());
        }
    });
}

Sequence GameManager::DisplaySecondChangePanel() {
    co_await Wait(secondChanceDelay);
    if (MenuManager* m = menuManager.get()) m->DisplaySecondChance(true);
}

void GameManager::ContinueAfterOutcome(std::function<void()> continuation) {
    if (RemoteConfigService::Current().GetBool("display_interstitial_after_level", false)) {
        AdManager::RequestInterstitial(std::move(continuation));
    } else {
        continuation();
    }
}

void GameManager::LevelDidDisplayTutorial(Level& /*level*/) {
    if (MenuManager* m = menuManager.get()) m->DisplaySwipeToFinishPanel(true);
}

void GameManager::LevelDidHideTutorial(Level& /*level*/) {
    if (MenuManager* m = menuManager.get()) m->DisplaySwipeToFinishPanel(false);
}

void RegisterGameManager(ComponentRegistry& registry) {
    registry.Add<GameManager>("GameManager")
        .Field("menuManager", &GameManager::menuManager)
        .Field("unlockManager", &GameManager::unlockManager)
        .FieldInRange("levelCount", &GameManager::levelCount, 0, kMaxLevelTemplates)
        .FieldInRange("raceLevelCount", &GameManager::raceLevelCount, 0, kMaxLevelTemplates)
        .FieldInRange("arenaLevelCount", &GameManager::arenaLevelCount, 0, kMaxLevelTemplates)
        .Field("forceLevel", &GameManager::forceLevel)
        .Field("forceLevelType", &GameManager::forceLevelType);
}

}  // namespace rollover

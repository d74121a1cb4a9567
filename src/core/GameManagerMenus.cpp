// The game manager's handlers of the menu manager's buttons: the outcome panels, the main menu, the
// shop, the offers and the editor build panel. Each is a short, ordered list of menu calls.
//
// Advertisement callbacks may arrive frames after the request, so they hold weak handles and look
// the current level up again when they run. Interstitial requests complete at once.

#include <utility>

#include "core/GameManager.h"
#include "economy/UnlockManager.h"
#include "levels/Level.h"
#include "levels/RaceLevel.h"
#include "monetisation/AdManager.h"
#include "platform/log/Log.h"
#include "platform/services/AdService.h"
#include "platform/services/AnalyticsService.h"
#include "platform/store/Prefs.h"
#include "player/Player.h"
#include "ui/Localization.h"
#include "ui/MenuManager.h"
#include "ui/UILocalize.h"

namespace rollover {

namespace {

// The displaying level after which the chill run is offered.
constexpr int kChillOfferLevel = 3;

}  // namespace

// --- outcome panels ---

void GameManager::MenuManagerSuccessPanelContinueButtonTapped(MenuManager& m) {
    AdManager::RequestInterstitial([self = Ref<GameManager>(this), menu = Ref<MenuManager>(&m)] {
        GameManager* game = self.get();
        MenuManager* mm = menu.get();
        if (!game || !mm) return;
        mm->HideSuccessPanel();
        const Level* level = game->GetCurrentLevel();
        // A scale level stands among the normal levels and advances like one; otherwise the map
        // would load the same scale level again and again.
        const bool advances =
            level && (level->type() == Level::Type::Normal || level->type() == Level::Type::Scale);
        if (advances) {
            const int completed = game->AdvanceLevel();
            if (UnlockManager* u = game->unlockManager.get()) {
                if (std::optional<Item> item = u->UnlockItemOfLevel(completed)) {
                    mm->DisplayMysteryBoxPanel(*item);
                    return;
                }
                const std::optional<Wheel> wheel =
                    u->GetRandomLegendWheelToUnlock(game->lastOfferedChestWheel_);
                if (u->GetCurrentKeyCount() > 2 && wheel) {
                    mm->DisplayChestPanel(*wheel);
                    return;
                }
            }
        }
        mm->DisplayMapPanel(true, game->displayingLevelIdx_);
    });
}

void GameManager::MenuManagerSuccessPanelAdButtonTapped(MenuManager& m) {
    AdManager::RequestRewarded([self = Ref<GameManager>(this), menu = Ref<MenuManager>(&m)] {
        GameManager* game = self.get();
        UnlockManager* u = game ? game->unlockManager.get() : nullptr;
        if (!u) return;
        const int total = u->GetCurrentCoinCount();
        const int earned = game->lastEarnedCoins_;
        u->IncreaseCoins(2 * earned);
        if (MenuManager* mm = menu.get()) mm->AnimateSuccessPanelAfterClaim(earned, total, 2 * earned);
        SendAttribution("doubled_level_reward");
    });
}

void GameManager::MenuManagerMysteryBoxDone(MenuManager& m) {
    m.HideMysteryBoxPanel();
    m.DisplayMapPanel(true, displayingLevelIdx_);
}

void GameManager::MenuManagerChestContinueButtonTapped(MenuManager& m) {
    m.HideChestPanel();
    m.DisplayMapPanel(true, displayingLevelIdx_);
}

void GameManager::HideGamePanels(MenuManager& m) {
    m.DisplayGamePanel(false);
    m.DisplayRaceGamePanel(false);
    m.DisplayArenaGamePanel(false);
    m.DisplayChillGamePanel(false);
}

void GameManager::MenuManagerMapNextLevelButtonTapped(MenuManager& m) {
    // A full race counter comes first, then a full arena counter, then the chill run's level.
    for (ModeId id : {ModeId::Race, ModeId::Arena}) {
        if (CounterAllowsOffer(Mode(id))) {
            OfferOrReload(id, m);
            return;
        }
    }
    if (displayingLevelIdx_ == kChillOfferLevel) {
        OfferOrReload(ModeId::Chill, m);
    } else {
        ReloadCurrentLevel();
    }
}

void GameManager::MenuManagerMapShopButtonTapped(MenuManager& m) {
    m.DisplayShopPanel(true);
    AnalyticsService::Current().Event("shop_endscreen_tapped", displayingLevelIdx_);
}

void GameManager::RewardedForLevel(MenuManager& m, Level* level, LevelState waiting,
                                   std::function<void(GameManager&, Level&, MenuManager*)> apply) {
    AdManager::RequestRewarded([self = Ref<GameManager>(this), menu = Ref<MenuManager>(&m),
                                asked = Ref<Level>(level), waiting, apply = std::move(apply)] {
        GameManager* game = self.get();
        Level* current = asked.get();
        if (!game || !current || current != game->GetCurrentLevel() || current->state != waiting) return;
        apply(*game, *current, menu.get());
    });
}

void GameManager::MenuManagerSecondChanceAdButtonTapped(MenuManager& m) {
    RewardedForLevel(m, GetCurrentLevel(), Level::State::Failed,
                     [](GameManager&, Level& level, MenuManager* mm) {
                         level.ApplySecondChance();
                         if (Player* player = level.player.get()) player->Recover();
                         if (mm) mm->DisplaySecondChance(false);
                         SendAttribution("second_chance");
                     });
}

void GameManager::MenuManagerSecondChanceNoButtonTapped(MenuManager& m) {
    AdManager::RequestInterstitial([self = Ref<GameManager>(this), menu = Ref<MenuManager>(&m)] {
        if (GameManager* game = self.get()) game->ReloadCurrentLevel();
        if (MenuManager* mm = menu.get()) mm->DisplaySecondChance(false);
    });
}

void GameManager::MenuManagerRestartLevelTapped(MenuManager& /*m*/) {
    // After a race or an arena this reloads the current normal level.
    AdManager::RequestInterstitial([self = Ref<GameManager>(this)] {
        if (GameManager* game = self.get()) game->ReloadCurrentLevel();
    });
}

// --- main menu, shop, offers, editor ---

void GameManager::MenuManagerMainMenuWRButtonTapped(MenuManager& m) {
    MainMenuModeButtonTapped(ModeId::Race, m);
}

void GameManager::MenuManagerMainMenuSAButtonTapped(MenuManager& m) {
    MainMenuModeButtonTapped(ModeId::Arena, m);
}

void GameManager::MenuManagerMainMenuChillButtonTapped(MenuManager& m) {
    MainMenuModeButtonTapped(ModeId::Chill, m);
}

void GameManager::MenuManagerMainMenuShopButtonTapped(MenuManager& m) {
    m.DisplayShopPanel(true);
    AdService::Current().HideCrossPromo();
    AnalyticsService::Current().Event("shop_mainscreen_tapped", displayingLevelIdx_);
}

void GameManager::MenuManagerShopWillDismiss(MenuManager& /*m*/) {
    AdService::Current().ShowCrossPromo();
}

void GameManager::UnlockManagerDidSelectWheel(UnlockManager& u) {
    Level* level = GetCurrentLevel();
    Player* player = level ? level->player.get() : nullptr;
    if (player) player->UpdateWheel(u.GetSelectedWheel());
}

void GameManager::MenuManagerLoadLevelTapped(MenuManager& /*m*/, int index) {
    displayingLevelIdx_ = index;
    Prefs().SetInt(DisplayingLevelKey, index);
    LoadLevel(index);
}

void GameManager::MenuManagerWannaRaceNoThanksButtonTapped(MenuManager& m) {
    DeclineOffer(ModeId::Race, m);
}

void GameManager::MenuManagerWannaSmashNoThanksButtonTapped(MenuManager& m) {
    DeclineOffer(ModeId::Arena, m);
}

void GameManager::MenuManagerWannaSmashAcceptedButtonTapped(MenuManager& m) {
    // The answer may come late: it starts only the arena still waiting behind its offer.
    Level* offered = GetCurrentLevel();
    RewardedForLevel(m, offered && offered->type() == Level::Type::Arena ? offered : nullptr,
                     Level::State::Loaded, [](GameManager& game, Level& arena, MenuManager* mm) {
                         if (UnlockManager* u = game.unlockManager.get()) u->ResetArenaCount();
                         if (mm) {
                             mm->DisplayWannaSmashPanel(false);
                             mm->DisplayArenaGamePanel(true);
                             mm->DisplayTutorialPanel(true, false);
                         }
                         arena.UpdateState(Level::State::Started);
                         SendAttribution("arena_accepted");
                     });
    AnalyticsService::Current().Event("smash_arena_rewarded_tapped", displayingLevelIdx_);
}

void GameManager::MenuManagerWannaChillNoThanksButtonTapped(MenuManager& m) {
    DeclineOffer(ModeId::Chill, m);
}

void GameManager::MenuManagerEditorBuildLoadLevelButtonTapped(MenuManager& /*m*/, Environment environment,
                                                              int levelIndex) {
    LoadEditorLevel(levelIndex, environment);
}

void GameManager::MenuManagerEditorBuildPlayerDecorationChanged(MenuManager& /*m*/,
                                                                PlayerDecoration::Type type) {
    Prefs().SetInt(EditorBuildPlayerDecorationKey, static_cast<int32_t>(type));
    SavePrefs();
    Level* level = GetCurrentLevel();
    if (Player* player = level ? level->player.get() : nullptr) player->UpdateDecoration(type);
}

void GameManager::MenuManagerEditorBuildAIPlayerDecorationChanged(MenuManager& /*m*/,
                                                                  PlayerDecoration::Type type) {
    Prefs().SetInt(EditorBuildAIPlayerDecorationKey, static_cast<int32_t>(type));
    SavePrefs();
    // Only a race has a computer wheel.
    auto* race = dynamic_cast<RaceLevel*>(GetCurrentLevel());
    if (Player* opponent = race ? race->ai.get() : nullptr) opponent->UpdateDecoration(type);
}

void GameManager::MenuManagerWannaRaceAcceptedButtonTapped(MenuManager& m) {
    // Only the race offered, while it still waits for its start.
    Level* offered = dynamic_cast<RaceLevel*>(GetCurrentLevel());
    RewardedForLevel(m, offered, Level::State::Loaded, [](GameManager& game, Level& race, MenuManager* mm) {
        if (UnlockManager* u = game.unlockManager.get()) u->ResetRaceCount();
        if (mm) {
            mm->DisplayWannaRacePanel(false);
            mm->DisplayRaceGamePanel(true);
            mm->DisplayTutorialPanel(true, false);
        }
        race.UpdateState(Level::State::CountDown);
        SendAttribution("race_accepted");
    });
    AnalyticsService::Current().Event("wheel_race_rewarded_tapped", displayingLevelIdx_);
}
// The table switches (and stores the choice), then every label in memory reads its text again,
// those on hidden panels too, so a panel shown later is already in the new language.
void GameManager::MenuManagerEditorBuildLanguageChanged(MenuManager& /*m*/, int languageIdx) {
    Localization* table = Localization::Instance();
    if (!table) {
        Log::Warning("Language change without a localization table");
        return;
    }
    table->SetLanguageTo(languageIdx);
    UILocalize::LocalizeAll();
}

}  // namespace rollover

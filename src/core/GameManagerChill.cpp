// The game manager's chill run: the pit-stop panel opened when the wheel enters a pit stop, the
// rewards paid after a rewarded video (a wheel, the objects of the next section, a wheel wash) or
// refused, the next section appended after each, and the back button that ends the run.
//
// Every answer is checked against the run as it is when the answer comes: a video may answer late
// or never, and a second tap must not build a second section. A reward applies only while the chill
// level that asked is still the current level and still waits at its pit stop.

#include <utility>

#include "core/GameManager.h"
#include "economy/UnlockManager.h"
#include "levels/ChillLevel.h"
#include "monetisation/AdManager.h"
#include "platform/log/Log.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/services/AnalyticsService.h"
#include "platform/store/Prefs.h"
#include "player/Player.h"
#include "ui/MenuManager.h"
#include "wash/WashSceneController.h"

namespace rollover {

ChillLevel* GameManager::ChillAtPitStop() const {
    auto* chill = dynamic_cast<ChillLevel*>(GetCurrentLevel());
    return chill && chill->state == Level::State::PitStop ? chill : nullptr;
}

void GameManager::BuildNextChillSection(ChillLevel& chill, const std::vector<int>* smashables) {
    PitStop::Type next = chill.GetNextPitStopType();
    const UnlockManager* u = unlockManager.get();
    const std::optional<Wheel> wheel = u ? u->GetRandomWheelToUnlock() : std::nullopt;
    if (next == PitStop::Type::WheelStore && !wheel) next = PitStop::Type::SmashStore;
    chill.InstantiateSection(next, smashables, wheel);
    chill.UpdateState(Level::State::Started);
}

void GameManager::ChillRewarded(MenuManager& m,
                                std::function<void(GameManager&, ChillLevel&, MenuManager*)> apply) {
    ChillLevel* asked = ChillAtPitStop();
    // The pit stop the video was asked at: an answer that comes at a later one pays nothing.
    Ref<PitStop> stop = asked ? asked->lastEnteredPitStop : Ref<PitStop>();
    RewardedForLevel(m, asked, Level::State::PitStop,
                     [stop, apply = std::move(apply)](GameManager& game, Level& level, MenuManager* mm) {
                         auto* chill = dynamic_cast<ChillLevel*>(&level);
                         if (chill && stop && chill->lastEnteredPitStop.get() == stop.get())
                             apply(game, *chill, mm);
                     });
}

void GameManager::LevelDidEnterPitStop(Level& level, PitStop& pitStop) {
    MenuManager* m = menuManager.get();
    auto* chill = dynamic_cast<ChillLevel*>(&level);
    if (!m || !chill) return;
    switch (pitStop.type) {
        case PitStop::Type::WheelStore:
            m->DisplayPitStopWS(true);
            break;
        case PitStop::Type::WheelWash:
            m->DisplayPitStopWW(true);
            break;
        case PitStop::Type::SmashStore:
            m->DisplayPitStopSS(true, &chill->smashStoreItems);
            break;
    }
}

void GameManager::MenuManagerPitStopWSRewardButtonTapped(MenuManager& m) {
    ChillRewarded(m, [](GameManager& game, ChillLevel& chill, MenuManager* mm) {
        const PitStop* stop = chill.lastEnteredPitStop.get();
        if (stop && stop->type == PitStop::Type::WheelStore && stop->wheel()) {
            if (UnlockManager* u = game.unlockManager.get()) {
                u->UnlockWheel(*stop->wheel());
                u->SelectWheel(*stop->wheel());
            }
        }
        game.BuildNextChillSection(chill, nullptr);
        if (mm) mm->DisplayPitStopWS(false);
        SendAttribution("wheel_store_reward");
        AnalyticsService::Current().Event("chill_wheel_store_rewarded_tapped", game.displayingLevelIdx_);
    });
}

void GameManager::MenuManagerPitStopSSRewardButtonTapped(MenuManager& m, std::vector<int> smashables) {
    ChillRewarded(
        m, [smashables = std::move(smashables)](GameManager& game, ChillLevel& chill, MenuManager* mm) {
            game.BuildNextChillSection(chill, &smashables);
            if (mm) mm->DisplayPitStopSS(false, nullptr);
            SendAttribution("smash_store_reward");
            AnalyticsService::Current().Event("chill_smash_store_rewarded_tapped", game.displayingLevelIdx_);
        });
}

void GameManager::MenuManagerPitStopWWRewardButtonTapped(MenuManager& m) {
    ChillRewarded(m, [](GameManager& game, ChillLevel& chill, MenuManager* mm) {
        if (mm) {
            mm->DisplayPitStopWW(false);
            mm->DisplayChillGamePanel(false);
        }
        // The wash ends once; its completion finds the run again, which may have been left since.
        auto completion = [self = Ref<GameManager>(&game), asked = Ref<ChillLevel>(&chill),
                           menu = Ref<MenuManager>(mm)] {
            GameManager* g = self.get();
            ChillLevel* c = asked.get();
            if (!g || !c || g->ChillAtPitStop() != c) return;
            if (Player* wheel = c->player.get()) wheel->ClearDecals();
            g->BuildNextChillSection(*c, nullptr);
            if (MenuManager* mmm = menu.get()) mmm->DisplayChillGamePanel(true);
            SendAttribution("wheel_wash_reward");
            AnalyticsService::Current().Event("chill_wheel_wash_rewarded_tapped", g->displayingLevelIdx_);
        };
        WashSceneController* wash = WashSceneController::Instance();
        Player* wheel = chill.player.get();
        if (wash && wheel) {
            wash->LoadWashScene(*wheel, std::move(completion));
        } else {
            Log::Error("Wheel wash: no wash scene controller or no wheel; the run goes on unwashed");
            completion();
        }
    });
}

void GameManager::MenuManagerPitStopNoThanksButtonTapped(MenuManager& m) {
    AdManager::RequestInterstitial([self = Ref<GameManager>(this), menu = Ref<MenuManager>(&m)] {
        GameManager* game = self.get();
        if (!game) return;
        // A second refusal of the same pit stop finds the run already going and builds nothing.
        if (ChillLevel* chill = game->ChillAtPitStop()) game->BuildNextChillSection(*chill, nullptr);
        if (MenuManager* mm = menu.get()) {
            mm->DisplayPitStopWS(false);
            mm->DisplayPitStopSS(false, nullptr);
            mm->DisplayPitStopWW(false);
        }
    });
}

void GameManager::MenuManagerChillGamePanelBackButtonTapped(MenuManager& m) {
    AdManager::RequestInterstitial([self = Ref<GameManager>(this), menu = Ref<MenuManager>(&m)] {
        GameManager* game = self.get();
        if (!game) return;
        game->displayingLevelIdx_ = Prefs().GetInt(DisplayingLevelKey, 0);
        if (MenuManager* mm = menu.get()) {
            mm->DisplayPitStopSS(false, nullptr);
            mm->DisplayPitStopWS(false);
        }
        game->ReloadCurrentLevel();
    });
}

void GameManager::MenuManagerWannaChillAcceptedButtonTapped(MenuManager& m) {
    m.DisplayWannaChillPanel(false);
    m.DisplayChillGamePanel(true);
    m.DisplayTutorialPanel(true, isTapAndHold_);
    AnalyticsService::Current().Event("wanna_chill_accept_tapped", displayingLevelIdx_);
}

}  // namespace rollover

/*
 * Declares the callbacks through which the menus pass player decisions to the object that runs the
 * game. Each callback hands over the sending MenuManager, so a receiver can switch panels on it
 * without keeping a pointer of its own. The callbacks are pure virtual, so adding one obliges the
 * implementing class to define it. They run synchronously inside the tap, and for some buttons the
 * menu manager still hides a panel after the call returns, so the order of work on the two sides
 * matters.
 */
#pragma once
// Receiver of every button tap of the menus (the game manager), in slot order. The menu manager
// decides nothing itself: each button operation forwards here.

#include <vector>

#include "levels/Environment.h"
#include "player/PlayerDecoration.h"

namespace rollover {

// A forward declaration is enough because the callbacks take references, and it keeps this header
// free of the menu manager's own includes.
class MenuManager;

class IMenuManager {
public:
    virtual ~IMenuManager() = default;
    virtual void MenuManagerMainMenuWRButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerMainMenuSAButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerMainMenuChillButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerMainMenuShopButtonTapped(MenuManager& menuManager) = 0;
    // The fail panel is hidden after this returns, so showing it again from within the call has no
    // lasting effect.
    virtual void MenuManagerRestartLevelTapped(MenuManager& menuManager) = 0;
    // The level list is already hidden at this point. The index arrives as the button gave it,
    // without a range check by the menu manager.
    virtual void MenuManagerLoadLevelTapped(MenuManager& menuManager, int index) = 0;
    virtual void MenuManagerSuccessPanelContinueButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerSuccessPanelAdButtonTapped(MenuManager& menuManager) = 0;
    // The map panel is hidden after this returns.
    virtual void MenuManagerMapNextLevelButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerMapShopButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerShopWillDismiss(MenuManager& menuManager) = 0;
    virtual void MenuManagerMysteryBoxDone(MenuManager& menuManager) = 0;
    virtual void MenuManagerSecondChanceAdButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerSecondChanceNoButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerChestContinueButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerWannaRaceAcceptedButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerWannaRaceNoThanksButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerWannaSmashAcceptedButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerWannaSmashNoThanksButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerEditorBuildLoadLevelButtonTapped(MenuManager& menuManager,
                                                             Environment environment, int levelIndex) = 0;
    virtual void MenuManagerEditorBuildPlayerDecorationChanged(MenuManager& menuManager,
                                                               PlayerDecoration::Type type) = 0;
    virtual void MenuManagerEditorBuildAIPlayerDecorationChanged(MenuManager& menuManager,
                                                                 PlayerDecoration::Type type) = 0;
    // The language panel is refreshed straight after this call, so its mark moves to the new
    // language only if the receiver has switched by the time it returns.
    virtual void MenuManagerEditorBuildLanguageChanged(MenuManager& menuManager, int languageIdx) = 0;
    virtual void MenuManagerPitStopWSRewardButtonTapped(MenuManager& menuManager) = 0;
    // The list is passed by value, so the receiver may keep or change it freely.
    virtual void MenuManagerPitStopSSRewardButtonTapped(MenuManager& menuManager,
                                                        std::vector<int> smashables) = 0;
    virtual void MenuManagerPitStopWWRewardButtonTapped(MenuManager& menuManager) = 0;
    // The refusal buttons of the WS, WW and SS pit stops all arrive here, and the call does not
    // say which one was tapped.
    virtual void MenuManagerPitStopNoThanksButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerChillGamePanelBackButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerWannaChillAcceptedButtonTapped(MenuManager& menuManager) = 0;
    virtual void MenuManagerWannaChillNoThanksButtonTapped(MenuManager& menuManager) = 0;
};

}  // namespace rollover

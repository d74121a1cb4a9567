/*
 * Stands in for the game behind the menus and turns each delegate call into a text that tests can
 * compare in order. The overrides ignore the MenuManager they are given and pass a fixed name to
 * Got, which runs the optional callback and then stores the text. Where a call carries a number or
 * an enum, its integer value follows the name after a space. The smash store's list is too long
 * for that form and is kept in its own field.
 */
#pragma once
// A menu-manager delegate that records each call by the name of its button, for the UI tests.

#include <functional>
#include <string>
#include <utility>
#include <vector>

#include "platform/scene/Component.h"
#include "ui/IMenuManager.h"

namespace rollover::testing {

// Records each delegate call by the name of its button; `onCall` runs inside the call, so a test can
// look at the panels at that moment.
struct MenuDelegate : Component, IMenuManager {
    // In the order in which the calls finished. Nothing here empties it, so a test that checks
    // several steps clears it itself or compares the whole history.
    std::vector<std::string> calls;
    // May be left empty, in which case Got only records.
    std::function<void(const std::string&)> onCall;
    // The smash store's choice of the last PitStopSS call.
    std::vector<int> smashables;

    // The callback runs before the text is stored, so inside it the list still ends with the
    // previous call. If the callback causes another delegate call, that inner one is stored first.
    void Got(std::string call) {
        if (onCall) onCall(call);
        calls.push_back(std::move(call));
    }
    void MenuManagerMainMenuWRButtonTapped(MenuManager&) override { Got("MainMenuWR"); }
    void MenuManagerMainMenuSAButtonTapped(MenuManager&) override { Got("MainMenuSA"); }
    void MenuManagerMainMenuChillButtonTapped(MenuManager&) override { Got("MainMenuChill"); }
    void MenuManagerMainMenuShopButtonTapped(MenuManager&) override { Got("MainMenuShop"); }
    void MenuManagerRestartLevelTapped(MenuManager&) override { Got("RestartLevel"); }
    void MenuManagerLoadLevelTapped(MenuManager&, int index) override {
        Got("LoadLevel " + std::to_string(index));
    }
    void MenuManagerSuccessPanelContinueButtonTapped(MenuManager&) override { Got("SuccessContinue"); }
    void MenuManagerSuccessPanelAdButtonTapped(MenuManager&) override { Got("SuccessAd"); }
    void MenuManagerMapNextLevelButtonTapped(MenuManager&) override { Got("MapNextLevel"); }
    void MenuManagerMapShopButtonTapped(MenuManager&) override { Got("MapShop"); }
    void MenuManagerShopWillDismiss(MenuManager&) override { Got("ShopWillDismiss"); }
    void MenuManagerMysteryBoxDone(MenuManager&) override { Got("MysteryBoxDone"); }
    void MenuManagerSecondChanceAdButtonTapped(MenuManager&) override { Got("SecondChanceAd"); }
    void MenuManagerSecondChanceNoButtonTapped(MenuManager&) override { Got("SecondChanceNo"); }
    void MenuManagerChestContinueButtonTapped(MenuManager&) override { Got("ChestContinue"); }
    void MenuManagerWannaRaceAcceptedButtonTapped(MenuManager&) override { Got("WannaRaceAccepted"); }
    void MenuManagerWannaRaceNoThanksButtonTapped(MenuManager&) override { Got("WannaRaceNoThanks"); }
    void MenuManagerWannaSmashAcceptedButtonTapped(MenuManager&) override { Got("WannaSmashAccepted"); }
    void MenuManagerWannaSmashNoThanksButtonTapped(MenuManager&) override { Got("WannaSmashNoThanks"); }
    void MenuManagerEditorBuildLoadLevelButtonTapped(MenuManager&, Environment environment,
                                                     int index) override {
        // An environment whose enum value is 1 with index 4 is recorded as "EditorLoad 1 4", so
        // expected texts depend on the order of the enum's values.
        Got("EditorLoad " + std::to_string(static_cast<int>(environment)) + " " + std::to_string(index));
    }
    void MenuManagerEditorBuildPlayerDecorationChanged(MenuManager&, PlayerDecoration::Type type) override {
        Got("EditorPlayerDecoration " + std::to_string(static_cast<int>(type)));
    }
    void MenuManagerEditorBuildAIPlayerDecorationChanged(MenuManager&, PlayerDecoration::Type type) override {
        Got("EditorAIPlayerDecoration " + std::to_string(static_cast<int>(type)));
    }
    void MenuManagerEditorBuildLanguageChanged(MenuManager&, int languageIdx) override {
        Got("EditorLanguage " + std::to_string(languageIdx));
    }
    void MenuManagerPitStopWSRewardButtonTapped(MenuManager&) override { Got("PitStopWS"); }
    void MenuManagerPitStopSSRewardButtonTapped(MenuManager&, std::vector<int> chosen) override {
        // Stored before Got, so that onCall already sees the new choice. A later call replaces it,
        // while the recorded text stays the same whatever was chosen.
        smashables = std::move(chosen);
        Got("PitStopSS");
    }
    void MenuManagerPitStopWWRewardButtonTapped(MenuManager&) override { Got("PitStopWW"); }
    void MenuManagerPitStopNoThanksButtonTapped(MenuManager&) override { Got("PitStopNoThanks"); }
    void MenuManagerChillGamePanelBackButtonTapped(MenuManager&) override { Got("ChillBack"); }
    void MenuManagerWannaChillAcceptedButtonTapped(MenuManager&) override { Got("WannaChillAccepted"); }
    void MenuManagerWannaChillNoThanksButtonTapped(MenuManager&) override { Got("WannaChillNoThanks"); }
};

}  // namespace rollover::testing

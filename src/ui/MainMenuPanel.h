#pragma once
// The main menu: the race and arena counters on their buttons, the shop's badge and the settings
// drawer with its volume and motion buttons (one of each pair shows at a time) and the language
// button.

#include "platform/ui/Button.h"
#include "ui/MenuPanel.h"

namespace rollover {

class UnlockManager;

class MainMenuPanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "MainMenuPanel";

    // Writes both counters ("n/stride" and a fill) and shows the badge once a wheel is affordable.
    void ShowProgress(const UnlockManager& economy);
    // Opens the settings drawer when it is closed and closes it when it is open.
    void ToggleSettings();
    // Shows the button that switches the sound off when it is on, and the other when it is off.
    void ShowVolume(bool on);
    // Shows the motion button of the current setting: full motion, or reduced (no camera shake).
    void ShowReducedMotion(bool reduced);
    void ShowChillButton(bool shown) { Show(chillButton.get(), shown); }

private:
    Part<Image> wrProgressImage{*this, "RaceButton/Bar/Fill"};
    Part<Text> wrProgressText{*this, "RaceButton/Count"};
    Part<Object> storeBadgeContainer{*this, "ShopButton/Badge"};
    Part<Image> saProgressImage{*this, "ArenaButton/Bar/Fill"};
    Part<Text> saProgressText{*this, "ArenaButton/Count"};
    Part<Object> settingsPanel{*this, "SettingsPanel"};
    Part<Object> chillButton{*this, "ChillButton"};
    Part<Button> volumeOnToOff{*this, "SettingsPanel/SoundOnButton"};
    Part<Button> volumeOffToOn{*this, "SettingsPanel/SoundOffButton"};
    Part<Button> motionOn{*this, "SettingsPanel/MotionOnButton"};
    Part<Button> motionOff{*this, "SettingsPanel/MotionOffButton"};
};

}  // namespace rollover

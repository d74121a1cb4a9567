#pragma once
// The race's HUD: a bar of the player's progress with the opponent's marker on it, and the
// countdown before the start.

#include <string>

#include "ui/MenuPanel.h"

namespace rollover {

class RaceGamePanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "RaceGamePanel";

    // Progress values run from 0 (start) to 1 (finish); the marker stops at the finish end.
    void UpdateProgress(float progress, float aiProgress);
    void DisplayCountdown(bool display);
    void UpdateCountdown(const std::string& count);

private:
    Part<Text> countdownText{*this, "Countdown"};
    Part<Image> progressImage{*this, "ProgressBar/Fill"};
    Part<Image> opponentPointImage{*this, "ProgressBar/OpponentMarker"};
};

}  // namespace rollover

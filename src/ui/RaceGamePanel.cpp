#include "ui/RaceGamePanel.h"

#include <algorithm>

#include "platform/ui/RectTransform.h"

namespace rollover {

// The opponent's marker slides along the bar from -250 (start) to 224 (finish) canvas units.
void RaceGamePanel::UpdateProgress(float progress, float aiProgress) {
    SetFill(progressImage.get(), progress);
    if (Image* marker = opponentPointImage.get()) {
        if (auto* rect = marker->GetComponent<RectTransform>()) {
            rect->anchoredPosition.x = std::min(aiProgress * 474.0f - 250.0f, 224.0f);
        }
    }
}

void RaceGamePanel::DisplayCountdown(bool display) {
    Show(countdownText.get(), display);
}

void RaceGamePanel::UpdateCountdown(const std::string& count) {
    SetText(countdownText.get(), count);
}

}  // namespace rollover

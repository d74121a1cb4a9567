#pragma once
// The language choice, opened from the main menu's settings drawer: one button per shipped language
// in the table's order, each captioned with the language's name for itself (so a player who cannot
// read the current language still finds their own), and a mark on the current one.

#include <string_view>

#include "ui/MenuPanel.h"

namespace rollover {

class LanguagePanel final : public MenuPanel {
public:
    static constexpr const char* kTypeName = "LanguagePanel";

    // Captions the buttons and marks the one of `currentLanguage`. Buttons beyond the table's
    // languages are hidden; languages beyond the buttons are reported once.
    void Refresh(std::string_view currentLanguage);

private:
    // Its children are the buttons, each with a "Label" text and a "Selected" mark.
    Part<Object> grid{*this, "Grid"};
    bool reportedShortGrid_ = false;
};

}  // namespace rollover

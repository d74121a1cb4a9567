/*
 * Fits the fixed row of buttons under the grid to the language table by position: button i stands
 * for language i. Refresh can run again after each language change, since it rewrites captions and
 * marks from scratch.
 */
#include "ui/LanguagePanel.h"

#include <string>

#include "platform/loop/EngineShortcuts.h"
#include "platform/scene/Transform.h"
#include "ui/Localization.h"

namespace rollover {

void LanguagePanel::Refresh(std::string_view currentLanguage) {
    Object* buttons = grid.get();
    if (!buttons) return;
    const auto& languages = Localization::Languages();
    Transform& t = buttons->transform();
    const int count = t.childCount();
    for (int i = 0; i < count; ++i) {
        Transform& button = *t.GetChild(i);
        // With 29 languages, button 28 is the last one used, and a button 29 would be hidden and
        // skipped.
        const bool used = i < static_cast<int>(languages.size());
        button.object().SetActive(used);
        if (!used) continue;
        const std::string_view language = languages[static_cast<size_t>(i)];
        if (Transform* label = button.Find("Label")) {
            SetText(label->object().GetComponent<Text>(), std::string(Localization::Endonym(language)));
        }
        // Also runs for the buttons that do not match, which clears the mark of the previous
        // language.
        if (Transform* mark = button.Find("Selected")) mark->object().SetActive(language == currentLanguage);
    }
    // The flag keeps repeated refreshes from logging the same shortage again.
    if (count < static_cast<int>(languages.size()) && !reportedShortGrid_) {
        reportedShortGrid_ = true;
        Log::Warning("LanguagePanel: " + std::to_string(count) + " buttons for " +
                     std::to_string(languages.size()) + " languages");
    }
}

}  // namespace rollover

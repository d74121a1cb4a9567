#pragma once
// UILocalize: sits next to a text label and replaces its text by the localization table's text for
// `key` in the current language, changed to the letter case of that language and optionally wrapped
// in `format` ("{0}!"). It localizes when it starts and again whenever it is enabled after that, as
// long as a table exists; after a language change every label in memory, active or not, is
// relocalized with LocalizeAll().

#include <string>
#include <string_view>

#include "platform/scene/Component.h"
#include "platform/scene/Ref.h"
#include "platform/ui/Text.h"

namespace rollover {

class ComponentRegistry;
class Localization;

class UILocalize : public Component {
public:
    static constexpr const char* kTypeName = "UILocalize";

    enum class CaseType : uint8_t { None = 0, AllLower = 1, AllUpper = 2, TitleCase = 3 };
    enum class TextType : uint8_t { Text = 0, Tooltip = 1 };

    // Lookup key; when empty, the label's own text at the first localization becomes the key.
    std::string key;
    // Optional format with one "{0}" for the looked-up text.
    std::string format;
    CaseType LocaleCase = CaseType::None;
    // Only Text writes the label; Tooltip computes the text and leaves the label alone.
    TextType TextCase = TextType::Text;

    // The label on the same object, found on first use.
    [[nodiscard]] rollover::Text* Text();
    [[nodiscard]] const std::string& language() const { return mLanguage; }

    void Start() override;
    void OnEnable() override;

    void Localize();
    void OnLocalize(Localization& loc);

    // `value` in `caseType` by the rules of the current language's culture.
    [[nodiscard]] static std::string ProcessCaseType(std::string_view value, CaseType caseType);
    // The ICU locale of the current language by the game's culture table ("" is the invariant
    // culture). The argument is not consulted: callers pass the current language.
    [[nodiscard]] static std::string GetCultureInfo(std::string_view language);

    // Relocalizes every UILocalize in memory, on active and inactive objects alike.
    static void LocalizeAll();

private:
    Ref<rollover::Text> mText;
    bool mTextLooked = false;
    std::string mLanguage;
    bool mStarted = false;
};

// Registers Localization and UILocalize with their editor fields.
void RegisterLocalizationTypes(ComponentRegistry& registry);

}  // namespace rollover

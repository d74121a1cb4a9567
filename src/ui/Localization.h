#pragma once
// The localization table: the text of a key in the current language. One UTF-8 text file per
// language, content/localization/<Language>.txt (format in content/README.md), read by ByteReader.
// The table lives on the game canvas and is reached through Localization::Instance(), which is
// nullptr while no table exists. The chosen language is stored in the preference store under
// kLanguageKey (its name); an unknown stored name falls back to English.
//
// A missing or malformed file, or a key the file lacks, is one warning each and the key itself is
// shown: no text of the game depends on a translation being present.

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/scene/Component.h"

namespace rollover {

// Splits a language file's bytes into its entries: one `key = text` a line, `#` starts a comment
// line, blank lines are skipped, "\n" in a text is a line break. A line without " = " is malformed.
class ByteReader {
public:
    explicit ByteReader(std::string_view bytes) : bytes_(bytes) {}

    struct Result {
        std::map<std::string, std::string, std::less<>> entries;
        std::vector<int> malformedLines;  // 1-based
    };
    [[nodiscard]] Result ReadDictionary() const;

private:
    std::string_view bytes_;
};

class Localization : public Component {
public:
    static constexpr const char* kTypeName = "Localization";
    // Preference store key holding the chosen language's name. Shipped key: never rename it.
    static constexpr std::string_view kLanguageKey = "Language";
    static constexpr std::string_view kDefaultLanguage = "English";

    // The table of the running game, or nullptr.
    [[nodiscard]] static Localization* Instance();

    // Every language the game ships, in the order SetLanguageTo counts them.
    [[nodiscard]] static const std::vector<std::string_view>& Languages();
    // A shipped language's name for itself ("Deutsch" for German); other names come back as given.
    [[nodiscard]] static std::string_view Endonym(std::string_view language);
    // Whether the language is written right to left; while it is the current one, the UI is laid out
    // mirrored (UiSystem::SetRightToLeft).
    [[nodiscard]] static bool IsRightToLeft(std::string_view language);

    void Awake() override;
    void OnDestroy() override;

    // The text of `key + " Mobile"` if the language has it, else of `key`, else `key` itself.
    [[nodiscard]] std::string Get(std::string_view key);
    [[nodiscard]] const std::string& CurrentLanguage() const { return language_; }
    // Switches to the language at that position of Languages() and stores the choice; a position
    // out of range is an error and changes nothing. Callers then relocalize the labels.
    void SetLanguageTo(int langNumber);
    // Switches by name; an unknown name falls back to English.
    void SetLanguage(std::string_view name);

private:
    void Load(const std::string& language);

    std::string language_;
    std::map<std::string, std::string, std::less<>> entries_;
    std::set<std::string, std::less<>> warnedKeys_;  // keys already reported missing in language_
};

}  // namespace rollover

/*
 * Loads the texts of one language at a time and answers lookups by key. SetLanguage resolves a
 * name against the shipped list, Load replaces the entries and the layout direction, and the
 * choice is then saved to the preferences. Awake makes the component the engine's current table
 * and loads the saved language, so Get has texts to offer only after that. OnDestroy takes the
 * table out again, but only while it is still the current one.
 */
#include "ui/Localization.h"

#include <utility>

#include "platform/content/TemplateLibrary.h"
#include "platform/io/OutsideData.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/scene/Ref.h"
#include "platform/store/Prefs.h"
#include "platform/ui/UiSystem.h"

namespace rollover {
namespace {

// The table of each engine, so that nothing refers to a table of an engine that has gone.
struct CurrentTable {
    Ref<Localization> table;
};

// Returns a reference to the slot itself, so Awake and OnDestroy can assign through it.
Ref<Localization>& Current() {
    return Engine::Current().State<CurrentTable>().table;
}

// Dropping a trailing '\r' makes files with Windows line endings read the same. The result is a
// view into the argument and must not outlive it.
std::string_view Trim(std::string_view s) {
    while (!s.empty() && (s.front() == ' ' || s.front() == '\t')) s.remove_prefix(1);
    while (!s.empty() && (s.back() == ' ' || s.back() == '\t' || s.back() == '\r')) s.remove_suffix(1);
    return s;
}

// Converts just the pair backslash and 'n'. A backslash before another character, or at the very
// end, is copied as it stands, so two backslashes followed by 'n' give one backslash and a line
// break.
std::string Unescape(std::string_view s) {
    std::string out;
    out.reserve(s.size());
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 1 < s.size() && s[i + 1] == 'n') {
            out += '\n';
            ++i;
        } else {
            out += s[i];
        }
    }
    return out;
}

}  // namespace

ByteReader::Result ByteReader::ReadDictionary() const {
    Result result;
    std::string_view rest = bytes_;
    if (rest.substr(0, 3) == "\xEF\xBB\xBF") rest.remove_prefix(3);  // a byte-order mark
    int lineNumber = 0;
    while (!rest.empty()) {
        const size_t end = rest.find('\n');
        // Without a further '\n', `end` is npos and the rest of the text becomes the line, so the
        // last line needs no line break.
        std::string_view line = Trim(rest.substr(0, end));
        rest = end == std::string_view::npos ? std::string_view{} : rest.substr(end + 1);
        // Counted before comments and blank lines are skipped, so reported numbers match those in
        // an editor.
        ++lineNumber;
        if (line.empty() || line.front() == '#') continue;
        // The first separator splits the line: "a = b = c" gives key "a" and text "b = c". The
        // line is already trimmed, so "a = " has become "a =" and counts as malformed.
        const size_t eq = line.find(" = ");
        std::string_view key = eq == std::string_view::npos ? std::string_view{} : Trim(line.substr(0, eq));
        if (key.empty()) {
            result.malformedLines.push_back(lineNumber);
            continue;
        }
        // The last of several lines with the same key wins.
        result.entries.insert_or_assign(std::string(key), Unescape(Trim(line.substr(eq + 3))));
    }
    return result;
}

Localization* Localization::Instance() {
    return Current().get();
}

const std::vector<std::string_view>& Localization::Languages() {
    // The views point at string literals and the vector is built once, so callers may keep both.
    // The order is a contract: SetLanguageTo and the language panel address languages by position.
    static const std::vector<std::string_view> kLanguages = {
        "English",    "Afrikaans",  "Turkish", "Greek",      "Chinese",   "Italian",  "German",     "Hebrew",
        "Norwegian",  "Spanish",    "Finnish", "Estonian",   "Russian",   "Czech",    "Lithuanian", "Arabic",
        "Latvian",    "Portuguese", "French",  "Vietnamese", "Hungarian", "Japanese", "Ukrainian",  "Polish",
        "Indonesian", "Danish",     "Swedish", "Dutch",      "Korean"};
    return kLanguages;
}

std::string_view Localization::Endonym(std::string_view language) {
    static constexpr std::pair<std::string_view, std::string_view> kEndonyms[] = {
        {"English", "English"},
        {"Afrikaans", "Afrikaans"},
        {"Turkish", "Türkçe"},
        {"Greek", "Ελληνικά"},
        {"Chinese", "中文"},
        {"Italian", "Italiano"},
        {"German", "Deutsch"},
        {"Hebrew", "עברית"},
        {"Norwegian", "Norsk"},
        {"Spanish", "Español"},
        {"Finnish", "Suomi"},
        {"Estonian", "Eesti"},
        {"Russian", "Русский"},
        {"Czech", "Čeština"},
        {"Lithuanian", "Lietuvių"},
        {"Arabic", "العربية"},
        {"Latvian", "Latviešu"},
        {"Portuguese", "Português"},
        {"French", "Français"},
        {"Vietnamese", "Tiếng Việt"},
        {"Hungarian", "Magyar"},
        {"Japanese", "日本語"},
        {"Ukrainian", "Українська"},
        {"Polish", "Polski"},
        {"Indonesian", "Bahasa Indonesia"},
        {"Danish", "Dansk"},
        {"Swedish", "Svenska"},
        {"Dutch", "Nederlands"},
        {"Korean", "한국어"},
    };
    for (const auto& [name, own] : kEndonyms) {
        if (name == language) return own;
    }
    // Returns the caller's own view, which lives no longer than the text behind it.
    return language;
}

void Localization::Awake() {
    if (Current().get() && Current().get() != this)
        Log::Warning("A second localization table replaces the first");
    // The newest table takes over even when another is registered.
    Current() = this;
    SetLanguage(Prefs().GetString(kLanguageKey, kDefaultLanguage));
}

void Localization::OnDestroy() {
    // A table that was already replaced must neither unregister its successor nor reset the layout
    // direction the successor has set.
    if (Current().get() != this) return;
    Current() = nullptr;
    UiSystem::Of(object().engine()).SetRightToLeft(false);
}

bool Localization::IsRightToLeft(std::string_view language) {
    return language == "Arabic" || language == "Hebrew";
}

std::string Localization::Get(std::string_view key) {
    // Get("Play") looks for "Play Mobile" first and for "Play" second.
    const std::string mobile = std::string(key) + " Mobile";
    if (auto it = entries_.find(mobile); it != entries_.end()) return it->second;
    if (auto it = entries_.find(key); it != entries_.end()) return it->second;
    // insert reports true only for a key not yet in the set, which limits the warning to once per
    // key until the next Load. An empty key returns an empty text without a warning.
    if (!key.empty() && warnedKeys_.insert(std::string(key)).second) {
        Log::Warning("Localization: " + language_ + " has no text for '" + std::string(key) + "'");
    }
    return std::string(key);
}

void Localization::SetLanguageTo(int langNumber) {
    const auto& languages = Languages();
    if (langNumber < 0 || langNumber >= static_cast<int>(languages.size())) {
        Log::Error("Localization: no language at position " + std::to_string(langNumber));
        return;
    }
    SetLanguage(languages[static_cast<size_t>(langNumber)]);
}

void Localization::SetLanguage(std::string_view name) {
    // Starts from the default and is overwritten only on an exact, case-sensitive match, so
    // "german" ends up as English.
    std::string language(kDefaultLanguage);
    for (std::string_view known : Languages()) {
        if (known == name) language = known;
    }
    if (language != name)
        Log::Warning("Localization: unknown language '" + std::string(name) + "', using English");
    Load(language);
    // Writes only on a difference. A fresh store with English chosen stays without an entry, while
    // an unknown stored name is replaced by "English".
    if (Prefs().GetString(kLanguageKey, kDefaultLanguage) != language)
        Prefs().SetString(kLanguageKey, language);
}

void Localization::Load(const std::string& language) {
    // The name and the layout direction change even when the file cannot be read. Clearing the
    // entries before reading keeps texts of the previous language from showing under the new one,
    // and clearing the warned keys lets each language report its own gaps.
    language_ = language;
    UiSystem::Of(object().engine()).SetRightToLeft(IsRightToLeft(language));
    entries_.clear();
    warnedKeys_.clear();
    const std::string resource = "localization/" + language + ".txt";
    std::string bytes, why;
    const ReadStatus status = ReadOutsideFile(TemplateLibrary::Current().root() / resource, bytes, why);
    if (status != ReadStatus::Ok) {
        Log::Warning("Localization: " +
                     (status == ReadStatus::Missing ? "missing language file content/" + resource
                                                    : "language file content/" + resource + " " + why) +
                     "; keys show as themselves");
        return;
    }
    ByteReader::Result read = ByteReader(bytes).ReadDictionary();
    if (!read.malformedLines.empty()) {
        Log::Warning("Localization: content/" + resource + " has " +
                     std::to_string(read.malformedLines.size()) + " malformed line(s), first line " +
                     std::to_string(read.malformedLines.front()));
    }
    entries_ = std::move(read.entries);
}

}  // namespace rollover

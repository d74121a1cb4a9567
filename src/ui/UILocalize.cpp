/*
 * Keeps a label's text in the current language. Start, OnEnable, OnLocalize and LocalizeAll lead
 * to Localize, which looks the key up in the Localization table, applies the letter case, puts the
 * result into the format and writes it to the label. Case mapping goes through ICU with the
 * culture of the table's current language, since the same letter can map differently between
 * languages. When ICU fails, the text is used with its case unchanged.
 */
#include "ui/UILocalize.h"

#include <unicode/ucasemap.h>
#include <unicode/utf8.h>

#include <array>
#include <memory>
#include <utility>

#include "platform/content/Registry.h"
#include "platform/loop/Engine.h"
#include "platform/loop/EngineShortcuts.h"
#include "platform/scene/Object.h"
#include "ui/Localization.h"

namespace rollover {
namespace {

// Language names and their cultures, checked in this order; the first equal name wins.
constexpr std::array<std::pair<std::string_view, std::string_view>, 29> kCultures = {{
    {"English", "en-US"},   {"Afrikaans", "af"},     {"Turkish", "tr-TR"}, {"Greek", "el-GR"},
    {"Chinese", "zh-CN"},   {"Italian", "it-IT"},    {"German", "de-DE"},  {"Hebrew", "iw-IL"},
    {"Norwegian", "no-NO"}, {"Spanish", "es-ES"},    {"Finnish", "fi-FI"}, {"Estonian", "et"},
    {"Russian", "ru-RU"},   {"Czech", "cs-CZ"},      {"Lithuanian", "lt"}, {"Arabic", "ar"},
    {"Latvian", "lv"},      {"Portuguese", "pt-PT"}, {"French", "fr-FR"},  {"Vietnamese", "vi"},
    {"Hungarian", "hu-HU"}, {"Japanese", "ja-JP"},   {"Ukrainian", "uk"},  {"Polish", "pl-PL"},
    {"Indonesian", "id"},   {"Danish", "da-DK"},     {"Swedish", "sv-SE"}, {"Dutch", "nl-NL"},
    {"Korean", "ko-KR"},
}};

// Lets unique_ptr close the ICU map on every return path of MapCase.
struct CaseMapCloser {
    void operator()(UCaseMap* map) const { ucasemap_close(map); }
};

enum class Mapping : uint8_t { Lower, Upper };

// `value` mapped in the culture; the unchanged value and an error when ICU cannot do it.
std::string MapCase(std::string_view value, Mapping mapping, const std::string& culture) {
    UErrorCode status = U_ZERO_ERROR;
    std::unique_ptr<UCaseMap, CaseMapCloser> map(ucasemap_open(culture.c_str(), 0, &status));
    // A culture that ICU cannot open is logged and a second open is tried; the value comes back
    // unchanged if that fails too.
    if (U_FAILURE(status)) {
        Log::Error(std::string("CultureInfo Exception: ") + u_errorName(status) + " for '" + culture + "'");
        status = U_ZERO_ERROR;
        map.reset(ucasemap_open("", 0, &status));
        if (U_FAILURE(status)) return std::string(value);
    }
    auto run = [&](char* dest, int32_t capacity) {
        const auto len = static_cast<int32_t>(value.size());
        return mapping == Mapping::Upper
                   ? ucasemap_utf8ToUpper(map.get(), dest, capacity, value.data(), len, &status)
                   : ucasemap_utf8ToLower(map.get(), dest, capacity, value.data(), len, &status);
    };
    // Mapping can lengthen UTF-8 text, so there are 8 spare bytes. A 10-byte value gets 18; if the
    // result needs 20, the first run reports overflow and returns 20, and the second run gets
    // exactly that.
    std::string out(value.size() + 8, '\0');
    int32_t needed = run(out.data(), static_cast<int32_t>(out.size()));
    if (status == U_BUFFER_OVERFLOW_ERROR) {
        // ICU functions do nothing when handed a status that is already a failure, so it is
        // cleared before the second run.
        status = U_ZERO_ERROR;
        out.assign(static_cast<size_t>(needed), '\0');
        needed = run(out.data(), needed);
    }
    // An exactly filled buffer has no room for a terminator, which ICU reports as a warning. That
    // is fine here, as the string keeps its own length.
    if (U_FAILURE(status) && status != U_STRING_NOT_TERMINATED_WARNING) {
        Log::Error(std::string("Case mapping failed: ") + u_errorName(status));
        return std::string(value);
    }
    out.resize(static_cast<size_t>(needed));
    return out;
}

}  // namespace

// The search runs once and its result is kept, even when it finds nothing; a Text added to the
// object later is not noticed.
Text* UILocalize::Text() {
    if (!mTextLooked) {
        mTextLooked = true;
        mText = object().GetComponent<rollover::Text>();
    }
    return mText.get();
}

void UILocalize::Start() {
    mStarted = true;
    if (Localization::Instance()) Localize();
}

// An enable before Start does nothing and leaves the first pass to Start; later enables catch up
// with a language changed in the meantime.
void UILocalize::OnEnable() {
    if (mStarted && Localization::Instance()) Localize();
}

void UILocalize::OnLocalize(Localization& /*loc*/) {
    Localize();
}

void UILocalize::Localize() {
    rollover::Text* label = Text();
    Localization* table = Localization::Instance();
    // A label without a key uses its own text as the key. An empty mLanguage marks that no pass
    // with a table has happened yet, so a translated text is not taken for a key later.
    if (mLanguage.empty() && key.empty() && label) key = label->text;
    // Without a table the key itself is shown.
    std::string text = key.empty() || !table ? key : table->Get(key);
    text = ProcessCaseType(text, LocaleCase);
    if (!format.empty()) {
        std::string formatted = format;
        // The search resumes after the inserted text, so a "{0}" inside that text is not replaced
        // again and the loop ends. With "{0}/{0}" and "A" it goes to "A/{0}" and then "A/A".
        for (size_t at = formatted.find("{0}"); at != std::string::npos;
             at = formatted.find("{0}", at + text.size())) {
            formatted.replace(at, 3, text);
        }
        text = std::move(formatted);
    }
    if (label && TextCase == TextType::Text) label->text = text;
    if (table) mLanguage = table->CurrentLanguage();
}

// Answers for the table's current language, whatever the argument. The result has ICU's underscore
// form, "tr-TR" becoming "tr_TR", and is empty without a table or for a language not in the list.
std::string UILocalize::GetCultureInfo(std::string_view /*language*/) {
    Localization* table = Localization::Instance();
    const std::string current = table ? table->CurrentLanguage() : std::string();
    for (const auto& [name, culture] : kCultures) {
        if (name == current) {
            std::string icu(culture);
            for (char& c : icu) {
                if (c == '-') c = '_';
            }
            return icu;
        }
    }
    return {};
}

// The culture matters for letters such as "i", whose Turkish capital keeps its dot.
std::string UILocalize::ProcessCaseType(std::string_view value, CaseType caseType) {
    switch (caseType) {
        case CaseType::AllLower:
            return MapCase(value, Mapping::Lower, GetCultureInfo({}));
        case CaseType::AllUpper:
            return MapCase(value, Mapping::Upper, GetCultureInfo({}));
        case CaseType::TitleCase: {
            if (value.empty()) return {};
            // The first code point upper-cased, the rest unchanged.
            int32_t end = 0;
            UChar32 c = 0;
            // Moves end past one whole code point, so a letter of several bytes is not split: in
            // "élan" end becomes 2, giving "É" and "lan". Later words keep their case.
            U8_NEXT(value.data(), end, static_cast<int32_t>(value.size()), c);
            (void)c;
            const auto first = static_cast<size_t>(end);
            return MapCase(value.substr(0, first), Mapping::Upper, GetCultureInfo({})) +
                   std::string(value.substr(first));
        }
        case CaseType::None:
        default:
            return std::string(value);
    }
}

// Calls Localize directly, so labels whose Start has not run are localized too.
void UILocalize::LocalizeAll() {
    for (UILocalize* label : Object::FindObjectsOfType<UILocalize>(true)) label->Localize();
}

void RegisterLocalizationTypes(ComponentRegistry& registry) {
    using CaseType = UILocalize::CaseType;
    using TextType = UILocalize::TextType;
    registry.Enum<CaseType>("CaseType", {{"None", CaseType::None},
                                         {"AllLower", CaseType::AllLower},
                                         {"AllUpper", CaseType::AllUpper},
                                         {"TitleCase", CaseType::TitleCase}});
    registry.Enum<TextType>("TextType", {{"Text", TextType::Text}, {"Tooltip", TextType::Tooltip}});
    registry.Add<Localization>(Localization::kTypeName);
    // The four settings are registered; mLanguage and mStarted are run-time state and stay out.
    registry.Add<UILocalize>(UILocalize::kTypeName)
        .Field("key", &UILocalize::key)
        .Field("format", &UILocalize::format)
        .Field("LocaleCase", &UILocalize::LocaleCase)
        .Field("TextCase", &UILocalize::TextCase);
}

}  // namespace rollover

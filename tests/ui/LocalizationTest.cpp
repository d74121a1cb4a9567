// Localized labels: the table's lookups and its language files' faults, each label's key, format,
// case and target, the case rules of each culture through ICU, the stored language, and the
// relabelling of every label in memory when the language changes.

#include <gmock/gmock.h>

#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <filesystem>
#include <fstream>
#include <string>

#include "core/GameTypes.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/store/Prefs.h"
#include "platform/ui/Text.h"
#include "support/EngineFixture.h"
#include "ui/Localization.h"
#include "ui/UILocalize.h"

namespace rollover::testing {
namespace {

using CaseType = UILocalize::CaseType;

// Gives each test a private content root holding small English and German files, so the expected
// texts depend on what the test wrote and not on shipped translations. Tests create the table and
// the labels themselves, because whether a table exists when a label starts is part of what they
// check.
class LocalizationTest : public EngineFixture {
protected:
    LocalizationTest() {
        // The process id keeps test processes running at the same time apart, and the counter
        // separates fixtures within one process; a shared folder would let one test's cleanup
        // delete another's files.
        static std::atomic<int> serial{0};
        root_ = std::filesystem::temp_directory_path() /
                ("rollover_l10n_" + std::to_string(::getpid()) + "_" + std::to_string(serial++));
        // The folder must exist before Write is called, since opening an ofstream does not create
        // directories.
        std::filesystem::create_directories(root_ / "localization");
        TemplateLibrary::Current().SetRoot(root_);
        RegisterGameTypes(Registry());
        Write("English", "# English\nHELLO = Hello\nBYE = Bye\nBYE Mobile = Bye now\nWord = Word\n");
        Write("German", "HELLO = Hallo\nWord = Wort\n");
    }
    ~LocalizationTest() override { std::filesystem::remove_all(root_); }

    // Binary mode keeps the byte order mark and line endings exactly as given. The temporary
    // stream closes at the end of the statement, so a table can read the file straight afterwards.
    // Writing the same language again replaces its file.
    void Write(const std::string& language, const std::string& text) {
        std::ofstream(root_ / "localization" / (language + ".txt"), std::ios::binary) << text;
    }
    Localization* Table() { return Object::Create("Table")->AddComponent<Localization>(); }
    // A label with its localized-label component, not yet started.
    UILocalize* Label(const std::string& text, const std::string& key = {}) {
        Object* o = Object::Create("Label");
        o->AddComponent<Text>()->text = text;
        // With an empty key, the label takes its initial text as the key when it is first
        // localized.
        UILocalize* l = o->AddComponent<UILocalize>();
        l->key = key;
        return l;
    }
    // An unlisted name yields the size of the list, one past the last valid position, so callers
    // pass names that are in it.
    static int Index(std::string_view language) {
        const auto& all = Localization::Languages();
        return static_cast<int>(std::find(all.begin(), all.end(), language) - all.begin());
    }

    std::filesystem::path root_;
};

TEST_F(LocalizationTest, EachCultureCasesTextByItsOwnRules) {
    Localization* table = Table();
    struct Case {
        const char* language;
        CaseType type;
        const char* in;
        const char* out;
    };
    const Case cases[] = {
        {"Turkish", CaseType::TitleCase, "istanbul", "\u0130stanbul"},  // dotted capital I
        {"Turkish", CaseType::AllUpper, "i\u0131", "\u0130I"},
        {"Turkish", CaseType::AllLower, "I\u0130", "\u0131i"},
        {"English", CaseType::AllUpper, "i\u0131", "II"},
        {"English", CaseType::TitleCase, "istanbul", "Istanbul"},
        {"German", CaseType::AllUpper, "stra\u00dfe", "STRASSE"},
        {"Greek", CaseType::AllLower, "\u039f\u0394\u039f\u03a3", "\u03bf\u03b4\u03bf\u03c2"},  // final sigma
        {"Greek", CaseType::AllLower, "\u03a3\u039f\u03a6\u039f\u03a3", "\u03c3\u03bf\u03c6\u03bf\u03c2"},
        {"Russian", CaseType::TitleCase, "\u0451\u0436", "\u0401\u0436"},  // a two-byte first letter
        {"Turkish", CaseType::TitleCase, "", ""},
        {"Turkish", CaseType::None, "istanbul", "istanbul"},
        {"Klingon", CaseType::AllUpper, "i", "I"},  // not in the table: the invariant culture
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.language) + " " + c.in);
        // ProcessCaseType takes no language and follows the table's current one, so this has to
        // come before each check. Most of these languages have no file here; casing works without
        // one.
        table->SetLanguage(c.language);
        EXPECT_EQ(UILocalize::ProcessCaseType(c.in, c.type), c.out);
    }
    table->SetLanguage("Turkish");
    // The result follows the table's language, not the argument.
    EXPECT_EQ(UILocalize::GetCultureInfo("ignored"), "tr_TR");
    table->SetLanguage("turkish");  // names compare exactly
    EXPECT_EQ(UILocalize::GetCultureInfo("turkish"), "en_US");
}

TEST_F(LocalizationTest, ALabelLooksUpItsKeyThenCasesAndFormatsItAndOnlyTextTargetsWriteTheLabel) {
    Table();
    UILocalize* implicitKey = Label("Word");
    UILocalize* formatted = Label("x", "HELLO");
    // "Hello" is upper-cased and put in place of {0}, giving "HELLO!".
    formatted->format = "{0}!";
    formatted->LocaleCase = CaseType::AllUpper;
    UILocalize* tooltip = Label("unchanged", "HELLO");
    tooltip->TextCase = UILocalize::TextType::Tooltip;
    // English has both "BYE" and "BYE Mobile"; the label asks for "BYE" and is expected to show
    // the Mobile entry.
    UILocalize* mobile = Label("x", "BYE");
    UILocalize* missing = Label("x", "NOT_THERE");
    // Labels localize when they start, so the fields set above must be in place before this frame.
    Frames(1);

    EXPECT_EQ(implicitKey->key, "Word");
    EXPECT_EQ(implicitKey->Text()->text, "Word");
    EXPECT_EQ(formatted->Text()->text, "HELLO!");
    EXPECT_EQ(tooltip->Text()->text, "unchanged");
    EXPECT_EQ(mobile->Text()->text, "Bye now");
    EXPECT_EQ(missing->Text()->text, "NOT_THERE");
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Localization: English has no text for 'NOT_THERE'"), 1);

    // The word stays the key after its text became the translation; a missing key warns once.
    Localization::Instance()->SetLanguageTo(Index("German"));
    UILocalize::LocalizeAll();
    EXPECT_EQ(implicitKey->Text()->text, "Wort");
    EXPECT_EQ(implicitKey->key, "Word");
    EXPECT_EQ(formatted->Text()->text, "HALLO!");
    EXPECT_EQ(mobile->Text()->text, "BYE");  // German lacks it: the key shows
    EXPECT_EQ(implicitKey->language(), "German");
    // This second pass looks up the absent "BYE" in German again, which is what shows that the
    // warning is not repeated.
    UILocalize::LocalizeAll();
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Localization: German has no text for 'BYE'"), 1);
}

TEST_F(LocalizationTest, WithoutATableALabelKeepsItsTextAndInactiveLabelsFollowALanguageChange) {
    UILocalize* early = Label("Word");
    Frames(1);
    EXPECT_EQ(early->Text()->text, "Word");
    // An empty language marks a label that has not been localized yet; starting without a table
    // must not stop it from being translated later.
    EXPECT_EQ(early->language(), "");

    Table();
    UILocalize* hidden = Label("Word");
    // Switched off before any frame runs, this label has not started, so LocalizeAll has to reach
    // it and take its key from its text.
    hidden->object().SetActive(false);
    Localization::Instance()->SetLanguageTo(Index("German"));
    UILocalize::LocalizeAll();
    EXPECT_EQ(hidden->Text()->text, "Wort");
    EXPECT_EQ(early->Text()->text, "Wort");
}

TEST_F(LocalizationTest, TheChosenLanguageIsStoredAndAnUnknownOneFallsBackToEnglish) {
    Localization* table = Table();
    EXPECT_EQ(table->CurrentLanguage(), "English");
    table->SetLanguageTo(Index("German"));
    EXPECT_EQ(Prefs().GetString(Localization::kLanguageKey), "German");
    // A position outside the list is refused with an error and leaves the current language alone.
    table->SetLanguageTo(99);
    EXPECT_EQ(table->CurrentLanguage(), "German");
    EXPECT_EQ(CountLogs(LogLevel::Error, "Localization: no language at position 99"), 1);
    Object::Destroy(&table->object());
    // The old table is given a frame to go away, so the next one has to get German from the stored
    // preference.
    Frames(1);

    EXPECT_EQ(Table()->CurrentLanguage(), "German");  // the next run's table
    Prefs().SetString(Localization::kLanguageKey, "Elvish");
    Localization* fresh = Table();
    EXPECT_EQ(fresh->CurrentLanguage(), "English");
    // The fallback loads the English texts as well as the name; otherwise the key "HELLO" would
    // come back.
    EXPECT_EQ(fresh->Get("HELLO"), "Hello");
    EXPECT_EQ(CountLogs(LogLevel::Warning, "Localization: unknown language 'Elvish', using English"), 1);
}

TEST_F(LocalizationTest, AMissingOrMalformedLanguageFileIsOneWarningAndShowsKeys) {
    Localization* table = Table();
    table->SetLanguage("French");  // no file
    EXPECT_EQ(table->Get("HELLO"), "HELLO");
    EXPECT_EQ(CountLogs(LogLevel::Warning,
                        "Localization: missing language file content/localization/French.txt; "
                        "keys show as themselves"),
              1);

    Write("Dutch", "\xEF\xBB\xBFHELLO = Hallo\nno separator here\n = no key\nTWO = a\\nb\r\n\n");
    table->SetLanguage("Dutch");
    EXPECT_EQ(table->Get("HELLO"), "Hallo");
    EXPECT_EQ(table->Get("TWO"), "a\nb");
    EXPECT_EQ(table->Get("no separator here"), "no separator here");
    EXPECT_EQ(CountLogs(LogLevel::Warning,
                        "Localization: content/localization/Dutch.txt has 2 malformed line(s), "
                        "first line 2"),
              1);
}

}  // namespace
}  // namespace rollover::testing

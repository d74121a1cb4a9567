// Finding the font, falling back, and laying out text.

#include <gmock/gmock.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "UiTestSupport.h"
#include "platform/ui/Font.h"

namespace rollover::testing {
namespace {

using ::testing::HasSubstr;

class UiFontTest : public EngineFixture {
protected:
    int Count(LogLevel level) const {
        int n = 0;
        for (const auto& l : logs) n += l.level == level ? 1 : 0;
        return n;
    }
};

TEST_F(UiFontTest, TheDefaultFontCoversLatinGreekAndCyrillic) {
    const Font* font = UiFont(engine);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family(), "DejaVu Sans");
    EXPECT_EQ(Count(LogLevel::Warning), 0);
    for (char32_t c : std::u32string(U"Aéßœ ΩλЖщЁ€…"))
        EXPECT_NE(font->Glyph(c), nullptr) << static_cast<int>(c);
}

TEST_F(UiFontTest, CharactersTheFontLacksComeFromFallbackFontsLoadedOnFirstUse) {
    const Font* font = UiFont(engine);
    ASSERT_NE(font, nullptr);
    EXPECT_NE(font->Glyph(U'A'), nullptr);
    EXPECT_TRUE(font->fallbackFiles().empty()) << "nothing beyond the UI font is loaded for Latin";
    const int heightBefore = font->atlasHeight();
    const uint64_t versionBefore = font->atlasVersion();

    // Japanese, Chinese and Korean: every glyph is found in some installed font.
    for (char32_t c : std::u32string(U"新しいレベル开始游戏새로운 레벨")) {
        const FontGlyph* g = font->Glyph(c);
        ASSERT_NE(g, nullptr) << std::hex << static_cast<int>(c);
        if (c == U' ') continue;
        EXPECT_GT(g->x1, g->x0);
        EXPECT_GT(g->advance, 0.0f);
        EXPECT_GE(g->v0, 0.0f);
        EXPECT_LE(g->v1, 1.0f);
    }
    const std::vector<std::string> files = font->fallbackFiles();
    ASSERT_FALSE(files.empty());
    EXPECT_THAT(files.front(), HasSubstr("CJK"));
    EXPECT_GT(font->atlasVersion(), versionBefore);
    EXPECT_GE(font->atlasHeight(), heightBefore);
    // Coverage was rasterised where the fallback glyph says.
    const FontGlyph* g = font->Glyph(U'新');
    const int x = static_cast<int>((g->u0 + g->u1) * 0.5f * static_cast<float>(font->atlasWidth()));
    const int y0 = static_cast<int>(g->v0 * static_cast<float>(font->atlasHeight()));
    const int y1 = static_cast<int>(g->v1 * static_cast<float>(font->atlasHeight()));
    int inked = 0;
    for (int y = y0; y < y1; ++y)
        inked += font->atlas()[static_cast<size_t>(y * font->atlasWidth() + x)] > 128;
    EXPECT_GT(inked, 0);
    // A repeat lookup gives the same glyph and loads nothing more.
    EXPECT_EQ(font->Glyph(U'新'), g);
    EXPECT_EQ(font->fallbackFiles(), files);
    EXPECT_EQ(font->Glyph(U'\uFFFD'), nullptr);
}

// Which character each placed glyph shows, by its atlas position (the glyphs of these letters are the
// characters' own, not substitutes).
std::u32string Shown(const Font& font, const std::vector<PlacedGlyph>& placed, std::u32string_view alphabet) {
    std::u32string out;
    for (const PlacedGlyph& p : placed) {
        char32_t shown = U'?';
        for (char32_t c : alphabet) {
            const FontGlyph* g = font.Glyph(c);
            if (g && g->u0 == p.u0 && g->v0 == p.v0) shown = c;
        }
        out += shown;
    }
    return out;
}

// One line of 30-pixel text in a wide box.
std::vector<PlacedGlyph> OneLine(const Font& font, std::string_view text) {
    TextLayoutOptions o;
    o.pixelSize = 30;
    o.wrap = false;
    return LayoutText(font, text, {{0, 0}, {1000, 100}}, o);
}

TEST_F(UiFontTest, HebrewRunsAreLaidOutRightToLeftAmongLeftToRightText) {
    const Font* font = UiFont(engine);
    ASSERT_NE(font, nullptr);
    // Drawn left to right: the last letter of each word first, the second word to the left of the first.
    EXPECT_EQ(Shown(*font, OneLine(*font, "שלום עולם"), U"שלוםעו"), U"םלועםולש");
    // In a left-to-right sentence the Hebrew word alone is reversed.
    EXPECT_EQ(Shown(*font, OneLine(*font, "ab שלום cd"), U"abcdשלום"), U"abםולשcd");
}

TEST_F(UiFontTest, ArabicLettersTakeTheirJoinedForms) {
    const Font* font = UiFont(engine);
    ASSERT_NE(font, nullptr);
    // Three beh letters joined: none of the drawn glyphs is the isolated letter's, while the letter
    // alone is drawn with exactly that glyph.
    const auto alone = OneLine(*font, "ب");
    ASSERT_EQ(alone.size(), 1u);
    EXPECT_EQ(Shown(*font, alone, U"ب"), U"ب");
    const auto joined = OneLine(*font, "ببب");
    ASSERT_EQ(joined.size(), 3u);
    EXPECT_EQ(Shown(*font, joined, U"ب"), U"???");
    // Initial, medial and final forms differ from each other too.
    EXPECT_NE(joined[0].u0, joined[1].u0);
    EXPECT_NE(joined[1].u0, joined[2].u0);
    // Alef does not join the letter after it: both stay isolated, the first on the right.
    EXPECT_EQ(Shown(*font, OneLine(*font, "اب"), U"اب"), U"با");
}

TEST_F(UiFontTest, AMissingFamilyFallsBackToAnotherFontWithOneWarning) {
    engine.State<FontRequest>().family = "Rollover Missing Sans";
    const Font* font = UiFont(engine);
    ASSERT_NE(font, nullptr);
    EXPECT_FALSE(font->file().empty());
    EXPECT_EQ(UiFont(engine), font);
    ASSERT_EQ(Count(LogLevel::Warning), 1);
    EXPECT_THAT(logs[0].text, HasSubstr("font 'Rollover Missing Sans' not found; using"));
}

TEST_F(UiFontTest, WithNoFontAtAllTextsHaveNoneAndItIsLoggedOnce) {
    const auto dir = std::filesystem::temp_directory_path() / "rollover-ui-nofonts";
    std::filesystem::create_directories(dir);
    const auto config = dir / "fonts.conf";
    std::ofstream(config) << "<?xml version=\"1.0\"?>\n<fontconfig><cachedir>" << dir.string()
                          << "</cachedir></fontconfig>\n";
    engine.State<FontRequest>().configFile = config.string();
    EXPECT_EQ(UiFont(engine), nullptr);
    EXPECT_EQ(UiFont(engine), nullptr);
    ASSERT_EQ(Count(LogLevel::Error), 1);
    EXPECT_THAT(logs[0].text, HasSubstr("no font is installed"));
}

// Where there is no fontconfig (a browser), the fonts come from a list of files packed with the
// content.
class UiFontListTest : public UiFontTest {
protected:
    UiFontListTest() {
        std::filesystem::create_directories(dir);
        engine.State<FontRequest>().listFile = (dir / "fonts.json").string();
    }
    ~UiFontListTest() override { std::filesystem::remove_all(dir); }
    void WriteList(const std::string& text) const { std::ofstream(dir / "fonts.json") << text; }

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("rollover-ui-fontlist-" + std::to_string(::getpid()));
    const std::string dejavu = "/usr/share/fonts/truetype/dejavu/";
    const std::string cjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
};

TEST_F(UiFontListTest, TheFamilyIsPickedFromTheListAndMissingCharactersFromTheFirstFontThatHasThem) {
    // The list's folder holds a copy of one file; the others are named by absolute paths.
    std::filesystem::copy_file(dejavu + "DejaVuSans.ttf", dir / "Sans.ttf");
    WriteList(R"({"fonts": [
        {"family": "DejaVu Sans Bold", "file": ")" +
              dejavu + R"(DejaVuSans-Bold.ttf"},
        {"family": "Noto Sans CJK JP", "file": ")" +
              cjk + R"(", "index": 0, "source": "x", "sourceIndex": 0},
        {"family": "DejaVu Sans", "file": "Sans.ttf"}]})");
    engine.State<FontRequest>().family = "dejavu sans";
    const Font* font = UiFont(engine);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->file(), (dir / "Sans.ttf").string());
    EXPECT_EQ(Count(LogLevel::Warning), 0);
    EXPECT_NE(font->Glyph(U'ö'), nullptr);
    EXPECT_TRUE(font->fallbackFiles().empty());
    // The bold face lacks the ideograph, so it comes from the CJK face; nothing has a private one.
    EXPECT_NE(font->Glyph(U'日'), nullptr);
    EXPECT_EQ(font->fallbackFiles(), std::vector<std::string>{cjk});
    EXPECT_EQ(font->Glyph(U'\U0010FFFD'), nullptr);
    EXPECT_EQ(font->fallbackFiles().size(), 1u);
}

TEST_F(UiFontListTest, AFamilyNotListedTakesTheFirstFontAndABadListGivesNone) {
    WriteList(R"({"fonts": [{"family": "DejaVu Sans Bold", "file": ")" + dejavu +
              R"(DejaVuSans-Bold.ttf"}]})");
    engine.State<FontRequest>().family = "Rollover Listed Sans";
    const Font* font = UiFont(engine);
    ASSERT_NE(font, nullptr);
    EXPECT_EQ(font->family(), "DejaVu Sans Bold");
    ASSERT_EQ(Count(LogLevel::Warning), 1);
    EXPECT_THAT(logs[0].text, HasSubstr("font 'Rollover Listed Sans' not found; using 'DejaVu Sans Bold'"));

    // The cache is per request, so each list is asked for under a family of its own.
    for (const char* list : {R"({"fonts": [{"family": "X", "file": 3}]})", R"({"fonts": []})", "[]"}) {
        WriteList(list);
        FontRequest request{.family = std::string("Rollover Broken ") + list,
                            .listFile = (dir / "fonts.json").string()};
        std::string warning, error;
        EXPECT_EQ(Font::Load(request, warning, error), nullptr) << list;
        EXPECT_THAT(error, HasSubstr("the font list " + request.listFile)) << list;
    }
}

TEST_F(UiFontTest, TextWrapsAtSpacesInsideItsBoxAndAlignsEachLine) {
    const Font* font = UiFont(engine);
    ASSERT_NE(font, nullptr);
    const UiRect box{{100, 100}, {300, 400}};
    TextLayoutOptions o;
    o.pixelSize = 30;
    o.alignment = TextAlignment::Right;
    int lines = 0;
    const auto glyphs = LayoutText(*font, "Smash every toy on the track\nНовый уровень", box, o, &lines);
    EXPECT_GE(lines, 4);
    float right = 0, top = 0;
    for (const PlacedGlyph& g : glyphs) {
        EXPECT_GE(g.rect.min.x, box.min.x - 2);
        EXPECT_LE(g.rect.max.x, box.max.x + 2);
        right = std::max(right, g.rect.max.x);
        top = std::max(top, g.rect.max.y);
    }
    EXPECT_NEAR(right, box.max.x, 4);
    EXPECT_NEAR(top, box.max.y, 8) << "top-aligned text starts at the box's top";

    o.wrap = false;
    (void)LayoutText(*font, "Smash every toy on the track", box, o, &lines);
    EXPECT_EQ(lines, 1);
    // A word wider than the box breaks between characters rather than overflowing.
    const auto broken =
        LayoutText(*font, "Supercalifragilistic", {{0, 0}, {60, 400}}, TextLayoutOptions{30}, &lines);
    EXPECT_GT(lines, 1);
    for (const PlacedGlyph& g : broken) EXPECT_LE(g.rect.max.x, 62);
}

TEST_F(UiFontTest, ALabelTooBigForItsBoxShrinksToFit) {
    const Font* font = UiFont(engine);
    ASSERT_NE(font, nullptr);
    auto extent = [](const std::vector<PlacedGlyph>& glyphs) {
        UiRect r{{1e9f, 1e9f}, {-1e9f, -1e9f}};
        for (const PlacedGlyph& g : glyphs) {
            r.min = {std::min(r.min.x, g.rect.min.x), std::min(r.min.y, g.rect.min.y)};
            r.max = {std::max(r.max.x, g.rect.max.x), std::max(r.max.y, g.rect.max.y)};
        }
        return r;
    };
    struct Case {
        const char* text;
        UiRect box;
        bool wrap;
        int lines;  // expected once shrunk
    };
    const Case cases[] = {
        {"Geschwindigkeitsbegrenzung", {{0, 0}, {200, 60}}, false, 1},   // one line, too wide
        {"Geschwindigkeitsbegrenzung", {{0, 0}, {200, 60}}, true, 1},    // not broken mid-word
        {"Smash every toy on the track", {{0, 0}, {160, 70}}, true, 2},  // too many lines for the height
    };
    for (const Case& c : cases) {
        TextLayoutOptions o;
        o.pixelSize = 40;
        o.alignment = TextAlignment::Center;
        o.verticalAlignment = TextVerticalAlignment::Middle;
        o.wrap = c.wrap;
        o.shrinkToFit = true;
        int lines = 0;
        const UiRect r = extent(LayoutText(*font, c.text, c.box, o, &lines));
        EXPECT_LE(lines, c.lines) << c.text;
        EXPECT_GE(r.min.x, c.box.min.x - 1) << c.text;
        EXPECT_LE(r.max.x, c.box.max.x + 1) << c.text;
        EXPECT_GE(r.min.y, c.box.min.y - 1) << c.text;
        EXPECT_LE(r.max.y, c.box.max.y + 1) << c.text;
        // Shrunk only as far as needed: the text still spans most of the box one way.
        EXPECT_GT(std::max((r.max.x - r.min.x) / c.box.size().x, (r.max.y - r.min.y) / c.box.size().y), 0.75f)
            << c.text;
    }

    // A text that fits keeps its size exactly, also when it wraps between words to fit.
    for (const char* text : {"Play", "Smash every toy on the track"}) {
        TextLayoutOptions o;
        o.pixelSize = 30;
        const UiRect box{{0, 0}, {300, 100}};
        int lines = 0;
        const auto plain = LayoutText(*font, text, box, o, &lines);
        o.shrinkToFit = true;
        const auto fitted = LayoutText(*font, text, box, o);
        ASSERT_EQ(plain.size(), fitted.size()) << text;
        for (size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(plain[i].rect.max.x, fitted[i].rect.max.x) << text;
        if (std::string_view(text) != "Play") {
            EXPECT_EQ(lines, 2) << text;
        }
    }
}

TEST_F(UiFontTest, InvalidUtf8DecodesAsReplacementCharacters) {
    EXPECT_EQ(DecodeUtf8("a\xC3\xA9"), U"aé");
    EXPECT_EQ(DecodeUtf8("\xFF"
                         "b"),
              U"\uFFFD"
              "b");
    EXPECT_EQ(DecodeUtf8("\xE2\x82"), U"\uFFFD");      // cut short
    EXPECT_EQ(DecodeUtf8("\xC0\xAF"), U"\uFFFD");      // overlong
    EXPECT_EQ(DecodeUtf8("\xED\xA0\x80"), U"\uFFFD");  // surrogate
}

}  // namespace
}  // namespace rollover::testing

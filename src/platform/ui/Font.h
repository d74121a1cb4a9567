#pragma once
// The UI font: a TrueType file found through fontconfig (or a list of files), rasterised once per process
// into a coverage atlas (one byte per pixel, rows from the top) holding Latin, Greek, Cyrillic and common
// punctuation at a fixed bake size; texts of any size scale it. Characters it lacks (CJK, Arabic, Hebrew,
// ...) come from fallback fonts, loaded and rasterised into the same atlas when first needed. Fonts are
// shared by every engine of the process.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rollover {

struct FontGlyph {
    // Box relative to the pen on the baseline, in bake pixels, y down (as the rasteriser gives it).
    float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
    // Atlas coordinates 0 to 1 of the box's top left and bottom right.
    float u0 = 0, v0 = 0, u1 = 0, v1 = 0;
    float advance = 0;
};

// How the font is chosen: a family name, and where the fonts are found: a list of font files when
// `listFile` is given (where there is no fontconfig, as in a browser), else fontconfig with its
// configuration file ("" = the system's).
//
// The list is JSON: {"fonts": [{"family": "DejaVu Sans", "file": "DejaVuSans.ttf"},
// {"family": "Noto Sans CJK JP", "file": "NotoSansCJK.otf", "index": 0, "source": "/usr/share/..."}]}.
// "file" is relative to the list's folder, "index" (default 0) the face in a collection; "source" and
// "sourceIndex" say where the packer took the file from. The UI font is the first font of the family
// (any case), else the first listed; a character it lacks comes from the first other listed font
// that has it.
struct FontRequest {
    std::string family = "DejaVu Sans";
    std::string configFile;
    std::string listFile;
};

class Font {
public:
    // The font for a request, loaded on first use (cached for the process). When the family is not
    // installed another found font is used and `warning` says so; with no usable font at all the
    // result is null and `error` says why.
    static std::shared_ptr<const Font> Load(const FontRequest& request, std::string& warning,
                                            std::string& error);

    // The glyph of a character: from the baked atlas, or else from a fallback font that has it
    // (found through fontconfig and loaded on the first character that needs it), rasterised into
    // the atlas then. Null when no installed font has it.
    [[nodiscard]] const FontGlyph* Glyph(char32_t codepoint) const;
    // Extra advance between two characters, in bake pixels.
    [[nodiscard]] float Kerning(char32_t left, char32_t right) const;

    [[nodiscard]] float bakeSize() const { return bakeSize_; }
    // Above the baseline (positive) and below it (negative), in bake pixels.
    [[nodiscard]] float ascent() const { return ascent_; }
    [[nodiscard]] float descent() const { return descent_; }
    [[nodiscard]] float lineGap() const { return lineGap_; }
    [[nodiscard]] int atlasWidth() const { return atlasWidth_; }
    [[nodiscard]] int atlasHeight() const { return atlasHeight_; }
    [[nodiscard]] const std::vector<unsigned char>& atlas() const { return atlas_; }
    // Changes whenever fallback glyphs are added to the atlas (which may then be taller).
    [[nodiscard]] uint64_t atlasVersion() const { return atlasVersion_; }
    // Files of the fallback fonts loaded so far.
    [[nodiscard]] std::vector<std::string> fallbackFiles() const;
    [[nodiscard]] const std::string& file() const { return file_; }
    [[nodiscard]] const std::string& family() const { return family_; }

    Font();
    ~Font();
    Font(const Font&) = delete;
    Font& operator=(const Font&) = delete;

private:
    struct Face;
    bool Bake(std::vector<unsigned char> data, std::string file, std::string family);

    struct Fallbacks;
    friend struct Shaper;
    const FontGlyph* FallbackGlyph(char32_t codepoint) const;
    // The face that draws a character (this font's or a fallback, loaded if need be); null for none.
    const Face* FaceFor(char32_t codepoint) const;
    // A glyph of a face by its index, rasterised into the atlas on first use (call with the lock held).
    const FontGlyph* RasteriseLocked(const Face& face, int glyph) const;

    std::unique_ptr<Face> face_;
    mutable std::unordered_map<char32_t, FontGlyph> glyphs_;  // its v coordinates change as the atlas grows
    std::unique_ptr<Fallbacks> fallbacks_;
    std::string configFile_;
    std::string listFile_;
    float bakeSize_ = 64.0f;
    float ascent_ = 0, descent_ = 0, lineGap_ = 0;
    // The atlas grows as fallback glyphs arrive; the font stays shareable (one lock guards it).
    mutable int atlasWidth_ = 0, atlasHeight_ = 0;
    mutable std::vector<unsigned char> atlas_;
    mutable uint64_t atlasVersion_ = 1;
    std::string file_, family_;
};

// A glyph placed on the screen: its rectangle in screen pixels and its atlas coordinates.
struct PlacedGlyph {
    UiRect rect;
    float u0, v0, u1, v1;  // (u0, v0) at the rectangle's top left
};

struct TextLayoutOptions {
    float pixelSize = 20.0f;
    TextAlignment alignment = TextAlignment::Left;
    TextVerticalAlignment verticalAlignment = TextVerticalAlignment::Top;
    bool wrap = true;
    float lineSpacing = 1.0f;
    // Make the text smaller, down to a quarter of pixelSize, until every line fits the box's width
    // without breaking a word and the lines fit its height.
    bool shrinkToFit = false;
};

// Splits UTF-8 text into lines (at '\n', and at spaces where a line would pass the box's width when
// wrapping; a word wider than the box is broken between characters) and places the glyphs in the box:
// each line's runs in bidirectional visual order, shaped where the script needs it.
// Invalid UTF-8 and characters the font lacks draw as '?'. With shrinkToFit, a text too big for the box
// is laid out at the largest size that fits (or the smallest allowed).
[[nodiscard]] std::vector<PlacedGlyph> LayoutText(const Font& font, std::string_view utf8, const UiRect& box,
                                                  const TextLayoutOptions& options, int* lineCount = nullptr);

// Code points of UTF-8 text; invalid sequences become U+FFFD.
[[nodiscard]] std::u32string DecodeUtf8(std::string_view utf8);

}  // namespace rollover

namespace rollover {

class Engine;

// The font the engine's texts use, chosen by the engine's FontRequest state (default: DejaVu Sans
// through the system's fontconfig). Loaded on first use; a fallback is logged once as a warning,
// no font at all once as an error, and then texts draw nothing (nullptr).
[[nodiscard]] const Font* UiFont(Engine& engine);

}  // namespace rollover

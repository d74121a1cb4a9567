// Fonts come from fontconfig (or, where there is none, from a list of font files): the request's
// family is matched against the installed fonts and the closest files are tried in order until one
// loads. The atlas is rasterised once per process per
// request and kept; a per-engine warning or error is left to the caller (UiSystem logs it once).

#include "platform/ui/Font.h"

#ifndef __EMSCRIPTEN__
#include <fontconfig/fontconfig.h>
#endif
#include <hb.h>
#include <unicode/ubidi.h>

#include <algorithm>
#include <cctype>
#include <cmath>
#include <map>
#include <mutex>
#include <optional>
#include <tuple>

// The rasteriser's functions stay private to this file so that no other use of it can clash.
#define STBTT_STATIC
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_truetype.h>

#include "platform/io/OutsideData.h"

namespace rollover {

struct ListedFont {
    std::string family;
    std::string file;  // as a path from the working folder
    int index = 0;
};

// One loaded font file. The font info, and the shaper once made, point into data, so data must not
// change while the face lives. Faces are held by pointer, which keeps their addresses fixed for
// use as keys.
struct Font::Face {
    std::string file;
    int index = 0;  // in a font collection
    std::vector<unsigned char> data;
    stbtt_fontinfo info{};
    float scale = 1.0f;           // font units to bake pixels
    hb_font_t* shaper = nullptr;  // made on the first shaped text, in font units
    ~Face() {
        // Runs before the members are destroyed, so the shaper goes while the bytes it reads still
        // exist.
        if (shaper) hb_font_destroy(shaper);
    }
};

// Fallback fonts and the glyphs taken from them (an empty entry: no font has the character). New
// glyphs go on shelves below the baked glyphs; the atlas doubles in height when they run out.
struct Font::Fallbacks {
    // Guards the fallback faces and glyphs. FaceFor and RasteriseLocked expect it to be held
    // already and must not lock it, as one thread cannot lock this mutex twice.
    std::mutex mutex;
#ifndef __EMSCRIPTEN__
    FcConfig* config = nullptr;
#endif
    // Set at the first need, whether or not the set-up works, so a failure is not repeated for
    // every character.
    bool configTried = false;
    std::vector<ListedFont> listed;  // the request's list of fonts, read with configTried
    std::vector<std::unique_ptr<Face>> faces;
    // Keys of the form path#index, for files that could not be read or parsed.
    std::vector<std::string> failedFiles;
    // The entries are copies of those in byIndex, so a change of the atlas size has to rescale
    // both maps. References to entries stay valid while either map grows.
    std::unordered_map<char32_t, std::optional<FontGlyph>> glyphs;
    std::map<std::pair<const Face*, int>, FontGlyph> byIndex;  // by face and glyph index
    // A shelfY of -1 means no shelf has been started yet.
    int shelfX = 0, shelfY = -1, shelfHeight = 0;
#ifndef __EMSCRIPTEN__
    ~Fallbacks() {
        if (config) FcConfigDestroy(config);
    }
#endif
};

// Defined here because a unique_ptr can only delete Face and Fallbacks where their full
// definitions are known.
Font::Font() : fallbacks_(std::make_unique<Fallbacks>()) {}
Font::~Font() = default;

namespace {

struct Range {
    int first;
    int count;
};
// Basic Latin to Latin Extended-B, Greek and Coptic, Cyrillic and its supplement, general
// punctuation (dashes, quotes, ellipsis) and currency signs.
constexpr Range kRanges[] = {{0x20, 0x250 - 0x20},
                             {0x370, 0x400 - 0x370},
                             {0x400, 0x530 - 0x400},
                             {0x2010, 0x2060 - 0x2010},
                             {0x20A0, 0x20C0 - 0x20A0}};

// The cast to unsigned char matters: tolower is undefined for negative values, which bytes above
// 127 may be as plain char.
std::string Lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return s;
}

bool ReadFile(const std::string& path, std::vector<unsigned char>& out) {
    std::string bytes, why;
    if (ReadOutsideFile(path, bytes, why) != ReadStatus::Ok) return false;
    out.assign(bytes.begin(), bytes.end());
    // An empty file counts as unreadable, so the font parser gets at least one byte.
    return !out.empty();
}

struct Candidate {
    std::string file;
    std::vector<std::string> families;
};

// The fonts of a list file (see FontRequest), their files as paths from the list's folder.
bool ReadFontList(const std::string& listFile, std::vector<ListedFont>& out, std::string& error) {
    const std::string where = "the font list " + listFile;
    std::string text, why;
    const ReadStatus status = ReadOutsideFile(listFile, text, why);
    if (status != ReadStatus::Ok) {
        error = where + (status == ReadStatus::Missing ? " is missing" : " cannot be read: " + why);
        return false;
    }
    nlohmann::json list;
    if (!ParseOutsideJson(text, list, why)) {
        error = where + ": " + why;
        return false;
    }
    // The end iterator stands for both a top level that is not an object and a missing "fonts", so
    // one test covers the two.
    const auto fonts = list.is_object() ? list.find("fonts") : list.end();
    if (fonts == list.end() || !fonts->is_array()) {
        error = where + ": expected {\"fonts\": [...]}";
        return false;
    }
    const std::filesystem::path folder = std::filesystem::path(listFile).parent_path();
    for (size_t i = 0; i < fonts->size(); ++i) {
        const nlohmann::json& entry = (*fonts)[i];
        const std::string at = where + ": /fonts/" + std::to_string(i);
        bool ok = entry.is_object() && entry.contains("family") && entry["family"].is_string() &&
                  entry.contains("file") && entry["file"].is_string();
        // An unknown key refuses the whole list, so a misspelt one is reported and not ignored.
        // "source" and "sourceIndex" are checked here but not kept.
        for (auto it = entry.begin(); ok && it != entry.end(); ++it) {
            const std::string& key = it.key();
            if (key == "index" || key == "sourceIndex") {
                ok = it->is_number_integer() && it->get<int64_t>() >= 0 && it->get<int64_t>() < 1000;
            } else {
                ok = (key == "family" || key == "file" || key == "source") && it->is_string();
            }
        }
        if (!ok) {
            error = at +
                    ": expected \"family\" and \"file\" (text), with \"index\" and \"sourceIndex\" "
                    "(whole numbers from 0) and \"source\" (text) if given, and nothing else";
            return false;
        }
        // The path starts at the list's own folder: "a.ttf" in "fonts/list.json" becomes
        // "fonts/a.ttf". A missing index means 0.
        out.push_back({entry["family"].get<std::string>(),
                       (folder / entry["file"].get<std::string>()).string(), entry.value("index", 0)});
    }
    if (out.empty()) error = where + " holds no font";
    return !out.empty();
}

// The listed fonts, those of the family (any case) first.
bool ListedCandidates(const FontRequest& request, std::vector<Candidate>& out, std::string& error) {
    std::vector<ListedFont> listed;
    if (!ReadFontList(request.listFile, listed, error)) return false;
    const std::string wanted = Lower(request.family);
    // The partition is stable, so the list's order also ranks the rest: for A, B, C and the wanted
    // family "b" the candidates are B, A, C. The others stay as substitutes.
    std::stable_partition(listed.begin(), listed.end(),
                          [&](const ListedFont& f) { return Lower(f.family) == wanted; });
    for (ListedFont& f : listed) out.push_back({std::move(f.file), {std::move(f.family)}});
    return true;
}

#ifndef __EMSCRIPTEN__
// The system's fontconfig set-up, or the one a configuration file describes; null when it fails.
FcConfig* OpenConfig(const std::string& configFile) {
    // The caller owns the result and has to destroy it.
    if (configFile.empty()) return FcInitLoadConfigAndFonts();
    FcConfig* config = FcConfigCreate();
    if (config &&
        (!FcConfigParseAndLoad(config, reinterpret_cast<const FcChar8*>(configFile.c_str()), FcTrue) ||
         !FcConfigBuildFonts(config))) {
        FcConfigDestroy(config);
        config = nullptr;
    }
    return config;
}

// Installed fonts, closest to the family first.
bool ListCandidates(const FontRequest& request, std::vector<Candidate>& out, std::string& error) {
    // A list file takes the place of fontconfig altogether; the two are not mixed.
    if (!request.listFile.empty()) return ListedCandidates(request, out, error);
    FcConfig* config = OpenConfig(request.configFile);
    if (!config) {
        error = "fontconfig could not be set up";
        return false;
    }
    FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>(request.family.c_str()));
    FcConfigSubstitute(config, pattern, FcMatchPattern);
    FcDefaultSubstitute(pattern);
    FcResult result = FcResultNoMatch;
    // FcFalse keeps fonts that add no new characters to those before them, so more files are left
    // to try if the closest do not load.
    FcFontSet* set = FcFontSort(config, pattern, FcFalse, nullptr, &result);
    if (set) {
        for (int i = 0; i < set->nfont; ++i) {
            FcChar8* file = nullptr;
            if (FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) continue;
            Candidate c;
            c.file = reinterpret_cast<const char*>(file);
            FcChar8* family = nullptr;
            // A font can carry several family names, for example in different languages. All are
            // kept so that Load can match the request against each.
            for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n) {
                c.families.emplace_back(reinterpret_cast<const char*>(family));
            }
            out.push_back(std::move(c));
        }
        FcFontSetDestroy(set);
    }
    FcPatternDestroy(pattern);
    FcConfigDestroy(config);
    if (out.empty()) error = "no font is installed (fontconfig found none)";
    return !out.empty();
}
#else
// A browser has no fontconfig: the fonts come from the list packed with the content.
bool ListCandidates(const FontRequest& request, std::vector<Candidate>& out, std::string& error) {
    if (!request.listFile.empty()) return ListedCandidates(request, out, error);
    error = "no font list was given (a browser has no installed fonts)";
    return false;
}
#endif

// The outcome of one request, failures included.
struct CacheEntry {
    std::shared_ptr<const Font> font;
    std::string warning, error;
};

}  // namespace

bool Font::Bake(std::vector<unsigned char> data, std::string file, std::string family) {
    face_ = std::make_unique<Face>();
    // The bytes move into the face first, because the font info set up below keeps pointing at
    // them.
    face_->data = std::move(data);
    const unsigned char* bytes = face_->data.data();
    const int offset = stbtt_GetFontOffsetForIndex(bytes, 0);
    if (offset < 0 || !stbtt_InitFont(&face_->info, bytes, offset)) return false;
    face_->scale = stbtt_ScaleForPixelHeight(&face_->info, bakeSize_);
    int a = 0, d = 0, g = 0;
    stbtt_GetFontVMetrics(&face_->info, &a, &d, &g);
    ascent_ = static_cast<float>(a) * face_->scale;
    descent_ = static_cast<float>(d) * face_->scale;
    lineGap_ = static_cast<float>(g) * face_->scale;

    std::vector<std::vector<stbtt_packedchar>> chars;
    std::vector<stbtt_pack_range> ranges;
    // Every inner vector gets its full size here, before the pack ranges below take pointers into
    // them; resizing one later would leave its range dangling.
    for (const Range& r : kRanges) chars.emplace_back(static_cast<size_t>(r.count));
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        stbtt_pack_range pr{};
        pr.font_size = bakeSize_;
        pr.first_unicode_codepoint_in_range = kRanges[i].first;
        pr.num_chars = kRanges[i].count;
        pr.chardata_for_range = chars[i].data();
        ranges.push_back(pr);
    }
    // Grow the atlas until everything fits.
    for (int height = 1024; height <= 4096; height *= 2) {
        // Heights of 1024, 2048 and 4096 are tried at this one width, each with fresh zeroed
        // pixels.
        const int width = 2048;
        std::vector<unsigned char> pixels(static_cast<size_t>(width) * static_cast<size_t>(height));
        stbtt_pack_context pack;
        if (!stbtt_PackBegin(&pack, pixels.data(), width, height, 0, 2, nullptr)) return false;
        stbtt_PackSetSkipMissingCodepoints(&pack, 1);
        stbtt_PackFontRanges(&pack, bytes, 0, ranges.data(), static_cast<int>(ranges.size()));
        stbtt_PackEnd(&pack);
        // The packer reports the skipped (missing) characters as failures too: check the present ones.
        bool all = true;
        for (size_t i = 0; all && i < std::size(kRanges); ++i) {
            for (int k = 0; all && k < kRanges[i].count; ++k) {
                const int cp = kRanges[i].first + k;
                int x0, y0, x1, y1;
                // Characters the font lacks, and those without an outline such as the space,
                // cannot show whether packing worked.
                if (!stbtt_FindGlyphIndex(&face_->info, cp) ||
                    !stbtt_GetCodepointBox(&face_->info, cp, &x0, &y0, &x1, &y1)) {
                    continue;
                }
                const stbtt_packedchar& p = chars[i][static_cast<size_t>(k)];
                // The packer leaves a character it found no room for with an empty rectangle, so a
                // single one sends the loop on to the next height.
                all = p.x1 > p.x0;
            }
        }
        if (!all) continue;
        atlasWidth_ = width;
        atlasHeight_ = height;
        atlas_ = std::move(pixels);
        break;
    }
    // Reached with an empty atlas when even the tallest try was too small.
    if (atlas_.empty()) return false;
    const float w = static_cast<float>(atlasWidth_), h = static_cast<float>(atlasHeight_);
    for (size_t i = 0; i < std::size(kRanges); ++i) {
        for (int k = 0; k < kRanges[i].count; ++k) {
            const char32_t cp = static_cast<char32_t>(kRanges[i].first + k);
            // A missing character gets no entry, and that absence is what makes Glyph look in the
            // fallbacks. The space is exempt from this test.
            if (stbtt_FindGlyphIndex(&face_->info, static_cast<int>(cp)) == 0 && cp != U' ') continue;
            const stbtt_packedchar& p = chars[i][static_cast<size_t>(k)];
            FontGlyph gl;
            // The corners are offsets from the pen in bake pixels with y down. The u and v values
            // are fractions of the atlas, so column 512 of 2048 is 0.25.
            gl.x0 = p.xoff;
            gl.y0 = p.yoff;
            gl.x1 = p.xoff2;
            gl.y1 = p.yoff2;
            gl.u0 = static_cast<float>(p.x0) / w;
            gl.v0 = static_cast<float>(p.y0) / h;
            gl.u1 = static_cast<float>(p.x1) / w;
            gl.v1 = static_cast<float>(p.y1) / h;
            gl.advance = p.xadvance;
            glyphs_[cp] = gl;
        }
    }
    file_ = std::move(file);
    family_ = std::move(family);
    // The question mark stands in for characters no font has, so a font without it is refused and
    // Load goes on to the next candidate.
    return glyphs_.count(U'?') != 0;
}

std::shared_ptr<const Font> Font::Load(const FontRequest& request, std::string& warning, std::string& error) {
    static std::mutex mutex;
    static std::map<std::tuple<std::string, std::string, std::string>, CacheEntry> cache;
    // Held during the whole load, so two threads asking for the same font do not both bake it.
    std::lock_guard<std::mutex> lock(mutex);
    const auto key = std::make_tuple(request.family, request.configFile, request.listFile);
    // A failed request is found here as well: its error is repeated and the files are not tried
    // again in this process.
    if (auto it = cache.find(key); it != cache.end()) {
        warning = it->second.warning;
        error = it->second.error;
        return it->second.font;
    }
    CacheEntry entry;
    std::vector<Candidate> candidates;
    if (ListCandidates(request, candidates, entry.error)) {
        const std::string wanted = Lower(request.family);
        // The first candidate that both reads and bakes wins.
        for (const Candidate& c : candidates) {
            std::vector<unsigned char> data;
            if (!ReadFile(c.file, data)) continue;
            auto font = std::make_shared<Font>();
            const std::string family = c.families.empty() ? c.file : c.families.front();
            if (!font->Bake(std::move(data), c.file, family)) continue;
            // Kept so that FaceFor later searches for fallbacks in the same set-up the font came
            // from.
            font->configFile_ = request.configFile;
            font->listFile_ = request.listFile;
            const bool exact = std::any_of(c.families.begin(), c.families.end(),
                                           [&](const std::string& f) { return Lower(f) == wanted; });
            if (!exact) {
                entry.warning =
                    "font '" + request.family + "' not found; using '" + family + "' (" + c.file + ")";
            }
            entry.font = std::move(font);
            break;
        }
        if (!entry.font) entry.error = "no installed font could be loaded";
    }
    warning = entry.warning;
    error = entry.error;
    // Taken before the entry is moved into the cache.
    auto font = entry.font;
    cache.emplace(key, std::move(entry));
    return font;
}

// Null means no font has a drawable glyph for the character; the text layout then asks for the
// question mark.
const FontGlyph* Font::Glyph(char32_t codepoint) const {
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end()) return &it->second;
    // Controls and the replacement character never look further.
    if (codepoint < 0x20 || codepoint == 0xFFFD || !fallbacks_) return nullptr;
    return FallbackGlyph(codepoint);
}

std::vector<std::string> Font::fallbackFiles() const {
    std::lock_guard<std::mutex> lock(fallbacks_->mutex);
    std::vector<std::string> files;
    for (const auto& face : fallbacks_->faces) files.push_back(face->file);
    return files;
}

const FontGlyph* Font::FallbackGlyph(char32_t codepoint) const {
    Fallbacks& fb = *fallbacks_;
    std::lock_guard<std::mutex> lock(fb.mutex);
    if (auto it = fb.glyphs.find(codepoint); it != fb.glyphs.end())
        return it->second ? &*it->second : nullptr;
    // The empty entry is made before the search, so every failure below is remembered and the next
    // request returns null at once.
    std::optional<FontGlyph>& entry = fb.glyphs[codepoint];
    const Face* face = FaceFor(codepoint);
    if (!face) return nullptr;
    const FontGlyph* g =
        RasteriseLocked(*face, stbtt_FindGlyphIndex(&face->info, static_cast<int>(codepoint)));
    if (!g) return nullptr;
    // Copied after rasterising, so the coordinates already fit an atlas that grew during the call.
    entry = *g;
    return &*entry;
}

// Picks the face to draw a character with: the UI font when the character was baked, then the
// fallbacks already loaded, then new files. Null when none has it. The caller holds the fallbacks'
// mutex.
const Font::Face* Font::FaceFor(char32_t codepoint) const {
    if (glyphs_.count(codepoint)) return face_.get();
    Fallbacks& fb = *fallbacks_;
    const int cp = static_cast<int>(codepoint);

    // A loaded fallback that has the character, or else the installed fonts fontconfig (or the
    // list) says have it.
    const Face* face = nullptr;
    for (const auto& f : fb.faces) {
        if (stbtt_FindGlyphIndex(&f->info, cp)) {
            face = f.get();
            break;
        }
    }
    if (!face && !fb.configTried) {
        fb.configTried = true;
        std::string ignored;  // the UI font came from the same list
        if (!listFile_.empty()) {
            (void)ReadFontList(listFile_, fb.listed, ignored);
        }
#ifndef __EMSCRIPTEN__
        else {
            fb.config = OpenConfig(configFile_);
        }
#endif
    }
    // Loads the face of a file that has the character; null when it does not load or lacks it.
    const auto tryFile = [&](const std::string& path, int index) -> const Face* {
        const std::string key = path + "#" + std::to_string(index);
        // The UI font's own file is skipped, and so are files that failed before.
        if (path == file_ ||
            std::find(fb.failedFiles.begin(), fb.failedFiles.end(), key) != fb.failedFiles.end())
            return nullptr;
        auto f = std::make_unique<Face>();
        f->file = path;
        f->index = index;
        // The -1 lets an unreadable file take the same exit as one the parser rejects.
        const int offset = ReadFile(path, f->data) ? stbtt_GetFontOffsetForIndex(f->data.data(), index) : -1;
        if (offset < 0 || !stbtt_InitFont(&f->info, f->data.data(), offset)) {
            fb.failedFiles.push_back(key);
            return nullptr;
        }
        // The same em size as the UI font's, so that mixed scripts match (fonts with tall
        // ascenders, as CJK ones, would come out small at the same pixel height).
        const float emPixels = face_->scale / stbtt_ScaleForMappingEmToPixels(&face_->info, 1.0f);
        // The em size in pixels is the UI font's scale times its units per em. With a scale of
        // 0.02 and 2048 units that is 40.96, and a fallback of 1000 units per em then gets a scale
        // of 0.04096.
        f->scale = stbtt_ScaleForMappingEmToPixels(&f->info, emPixels);
        // The file is sound but lacks this character: it is dropped without being marked as
        // failed, so it can be tried again for another one.
        if (!stbtt_FindGlyphIndex(&f->info, cp)) return nullptr;
        fb.faces.push_back(std::move(f));
        return fb.faces.back().get();
    };
    for (size_t i = 0; !face && i < fb.listed.size(); ++i) {
        // Faces already loaded were asked in the first loop, so loading their files again would
        // gain nothing.
        const bool loaded = std::any_of(fb.faces.begin(), fb.faces.end(), [&](const auto& f) {
            return f->file == fb.listed[i].file && f->index == fb.listed[i].index;
        });
        if (!loaded) face = tryFile(fb.listed[i].file, fb.listed[i].index);
    }
#ifndef __EMSCRIPTEN__
    if (!face && fb.config) {
        FcPattern* pattern = FcNameParse(reinterpret_cast<const FcChar8*>("sans-serif"));
        FcCharSet* wanted = FcCharSetCreate();
        // The character is part of the pattern so that fonts having it are preferred. The sort may
        // still return fonts without it, which is why each is checked below.
        FcCharSetAddChar(wanted, codepoint);
        FcPatternAddCharSet(pattern, FC_CHARSET, wanted);
        // The pattern keeps its own reference to the set.
        FcCharSetDestroy(wanted);
        FcConfigSubstitute(fb.config, pattern, FcMatchPattern);
        FcDefaultSubstitute(pattern);
        FcResult result = FcResultNoMatch;
        FcFontSet* set = FcFontSort(fb.config, pattern, FcFalse, nullptr, &result);
        for (int i = 0; set && !face && i < set->nfont; ++i) {
            FcCharSet* has = nullptr;
            FcChar8* file = nullptr;
            int index = 0;
            if (FcPatternGetCharSet(set->fonts[i], FC_CHARSET, 0, &has) != FcResultMatch ||
                !FcCharSetHasChar(has, codepoint) ||
                FcPatternGetString(set->fonts[i], FC_FILE, 0, &file) != FcResultMatch || !file) {
                continue;
            }
            FcPatternGetInteger(set->fonts[i], FC_INDEX, 0, &index);
            face = tryFile(reinterpret_cast<const char*>(file), index);
        }
        // The file names belong to the set, so it goes after the loop; tryFile has made its own
        // copies.
        if (set) FcFontSetDestroy(set);
        FcPatternDestroy(pattern);
    }
#endif
    return face;
}

// Draws one glyph of a face into the shared atlas, or returns the one drawn before. The key is the
// glyph index and not the character, because shaping yields glyphs, such as ligatures, that no
// single character names. The caller holds the fallbacks' mutex.
const FontGlyph* Font::RasteriseLocked(const Face& f, int glyph) const {
    Fallbacks& fb = *fallbacks_;
    const auto key = std::make_pair(&f, glyph);
    if (auto it = fb.byIndex.find(key); it != fb.byIndex.end()) return &it->second;
    const Face* face = &f;
    int x0 = 0, y0 = 0, x1 = 0, y1 = 0, advance = 0, bearing = 0;
    stbtt_GetGlyphBitmapBox(&face->info, glyph, face->scale, face->scale, &x0, &y0, &x1, &y1);
    stbtt_GetGlyphHMetrics(&face->info, glyph, &advance, &bearing);
    const int w = x1 - x0, h = y1 - y0;
    // Height can grow but width is fixed, so a glyph wider than the atlas cannot be placed.
    if (w > atlasWidth_) return nullptr;

    // The first shelf starts below the lowest baked glyph.
    if (fb.shelfY < 0) {
        float bottom = 0;
        for (const auto& [c, g] : glyphs_) bottom = std::max(bottom, g.v1);
        // Turns the fraction back into a row: 0.6 of 1024 is 614.4, rounded up to 615, and two
        // empty rows make 617.
        fb.shelfY = static_cast<int>(std::ceil(bottom * static_cast<float>(atlasHeight_))) + 2;
    }
    // The shelf is full: the next one starts below its tallest glyph. The 2 here and below is the
    // empty space between glyphs, so that sampling one does not pick up its neighbour.
    if (fb.shelfX + w + 2 > atlasWidth_) {
        fb.shelfY += fb.shelfHeight + 2;
        fb.shelfX = 0;
        fb.shelfHeight = 0;
    }
    if (fb.shelfY + h + 2 > atlasHeight_) {
        // Double the height; every glyph's v coordinates halve.
        const int old = atlasHeight_;
        int grown = old;
        while (fb.shelfY + h + 2 > grown) grown *= 2;
        // As the width stays the same, the new rows are added at the end and the pixels already
        // there keep their row and column.
        atlas_.resize(static_cast<size_t>(atlasWidth_) * static_cast<size_t>(grown), 0);
        atlasHeight_ = grown;
        // Going from 1024 to 2048 rows gives 0.5, so row 512 moves from v = 0.5 to 0.25. All three
        // glyph stores need this, or text drawn from the one left out would sample the wrong rows.
        const float k = static_cast<float>(old) / static_cast<float>(grown);
        auto rescale = [k](FontGlyph& g) {
            g.v0 *= k;
            g.v1 *= k;
        };
        for (auto& [c, g] : glyphs_) rescale(g);
        for (auto& [c, g] : fb.glyphs) {
            if (g) rescale(*g);
        }
        for (auto& [unused, g] : fb.byIndex) rescale(g);
    }
    FontGlyph g;
    // A glyph without an outline, such as a space, draws nothing but still gets an entry for its
    // advance.
    if (w > 0 && h > 0) {
        unsigned char* at = atlas_.data() +
                            static_cast<size_t>(fb.shelfY) * static_cast<size_t>(atlasWidth_) +
                            static_cast<size_t>(fb.shelfX);
        stbtt_MakeGlyphBitmap(&face->info, at, w, h, atlasWidth_, face->scale, face->scale, glyph);
    }
    // Read after any growth, so the new glyph's v values use the present height.
    const float aw = static_cast<float>(atlasWidth_), ah = static_cast<float>(atlasHeight_);
    g.x0 = static_cast<float>(x0);
    g.y0 = static_cast<float>(y0);
    g.x1 = static_cast<float>(x1);
    g.y1 = static_cast<float>(y1);
    g.u0 = static_cast<float>(fb.shelfX) / aw;
    g.v0 = static_cast<float>(fb.shelfY) / ah;
    g.u1 = static_cast<float>(fb.shelfX + w) / aw;
    g.v1 = static_cast<float>(fb.shelfY + h) / ah;
    g.advance = static_cast<float>(advance) * face->scale;
    fb.shelfX += w + 2;
    fb.shelfHeight = std::max(fb.shelfHeight, h);
    // Tells users of the atlas that their copy of it is out of date.
    ++atlasVersion_;
    return &fb.byIndex.emplace(key, g).first->second;
}

float Font::Kerning(char32_t left, char32_t right) const {
    // Kerning is read from the UI font alone and turned from font units into bake pixels.
    if (!face_) return 0.0f;
    return static_cast<float>(
               stbtt_GetCodepointKernAdvance(&face_->info, static_cast<int>(left), static_cast<int>(right))) *
           face_->scale;
}

// Malformed input does not stop the decoding; each bad sequence becomes U+FFFD. For good input, E2
// 82 AC gives 2, then 0x82, then 0x20AC, the euro sign.
std::u32string DecodeUtf8(std::string_view s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        const auto c = static_cast<unsigned char>(s[i]);
        int extra = 0;
        char32_t cp = 0;
        if (c < 0x80) {
            cp = c;
        } else if ((c & 0xE0) == 0xC0) {
            extra = 1;
            cp = c & 0x1F;
        } else if ((c & 0xF0) == 0xE0) {
            extra = 2;
            cp = c & 0x0F;
        } else if ((c & 0xF8) == 0xF0) {
            extra = 3;
            cp = c & 0x07;
        } else {
            // A continuation byte without a start, or a byte that cannot start a sequence; one
            // byte is skipped.
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        // A cut-short sequence is one replacement for the bytes it had.
        size_t consumed = 1;
        for (int k = 1; k <= extra; ++k) {
            const size_t at = i + static_cast<size_t>(k);
            if (at >= s.size() || (static_cast<unsigned char>(s[at]) & 0xC0) != 0x80) break;
            cp = (cp << 6) | (static_cast<unsigned char>(s[at]) & 0x3F);
            ++consumed;
        }
        // Decoding resumes at the byte that broke the sequence: E2 82 41 gives one replacement and
        // then the letter A.
        if (consumed != static_cast<size_t>(extra) + 1) {
            out.push_back(0xFFFD);
            i += consumed;
            continue;
        }
        // The smallest value each length may encode, by the number of extra bytes. C0 80 decodes
        // to 0, which is below 0x80, and is therefore replaced, as are surrogates and values above
        // 0x10FFFF.
        constexpr char32_t kMin[] = {0, 0x80, 0x800, 0x10000};
        if (cp < kMin[extra] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) cp = 0xFFFD;
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

// A glyph of a line in drawing order, in bake pixels: the kerning before it, its advance and its
// offset from the pen (y down).
struct VisualGlyph {
    const FontGlyph* glyph = nullptr;
    float kern = 0, advance = 0, dx = 0, dy = 0;
};

// Turns text of one direction into glyphs: Run cuts it into pieces by face, and Shape passes the
// pieces that need it to HarfBuzz. Both append to the output from left to right.
struct Shaper {
    // A run of one direction: characters of the font's baked set in a left-to-right run are placed
    // one by one with the font's kerning; any other stretch of one face is shaped by HarfBuzz (which
    // joins and substitutes, and gives right-to-left runs in drawing order).
    static void Run(const Font& font, std::u32string_view run, bool rtl, std::vector<VisualGlyph>& out) {
        // Stretches of one face, in logical order.
        std::vector<std::pair<size_t, size_t>> pieces;
        std::vector<const Font::Face*> faces;
        {
            // The lock ends with this block, because Glyph and Shape below take the same mutex
            // themselves.
            std::lock_guard<std::mutex> lock(font.fallbacks_->mutex);
            for (size_t i = 0; i < run.size(); ++i) {
                const Font::Face* face = font.FaceFor(run[i]);
                if (!faces.empty() && faces.back() == face) {
                    ++pieces.back().second;
                } else {
                    pieces.emplace_back(i, 1);
                    faces.push_back(face);
                }
            }
        }
        // The pieces were collected in reading order; for right-to-left text the last one is drawn
        // leftmost.
        if (rtl) {
            std::reverse(pieces.begin(), pieces.end());
            std::reverse(faces.begin(), faces.end());
        }
        for (size_t p = 0; p < pieces.size(); ++p) {
            const std::u32string_view piece = run.substr(pieces[p].first, pieces[p].second);
            const Font::Face* face = faces[p];
            // A piece that no face covers comes here too, and each of its characters turns into a
            // question mark.
            if (!face || (face == font.face_.get() && !rtl)) {
                char32_t prev = 0;
                for (char32_t c : piece) {
                    VisualGlyph v;
                    v.glyph = font.Glyph(c);
                    if (!v.glyph) v.glyph = font.Glyph(U'?');
                    // A piece's first character has no predecessor, so nothing is kerned across a
                    // change of face.
                    v.kern = prev ? font.Kerning(prev, c) : 0.0f;
                    v.advance = v.glyph ? v.glyph->advance : 0.0f;
                    out.push_back(v);
                    prev = c;
                }
                continue;
            }
            Shape(font, *face, piece, rtl, out);
        }
    }

    static void Shape(const Font& font, const Font::Face& face, std::u32string_view piece, bool rtl,
                      std::vector<VisualGlyph>& out) {
        std::lock_guard<std::mutex> lock(font.fallbacks_->mutex);
        auto& f = const_cast<Font::Face&>(face);
        if (!f.shaper) {
            // The blob refers to the face's bytes without copying them. The font keeps the
            // HarfBuzz face and blob alive, so the local references can be dropped right away.
            hb_blob_t* blob = hb_blob_create(reinterpret_cast<const char*>(f.data.data()),
                                             static_cast<unsigned>(f.data.size()), HB_MEMORY_MODE_READONLY,
                                             nullptr, nullptr);
            hb_face_t* hbFace = hb_face_create(blob, static_cast<unsigned>(f.index));
            f.shaper = hb_font_create(hbFace);
            hb_face_destroy(hbFace);
            hb_blob_destroy(blob);
        }
        hb_buffer_t* buffer = hb_buffer_create();
        hb_buffer_add_utf32(buffer, reinterpret_cast<const uint32_t*>(piece.data()),
                            static_cast<int>(piece.size()), 0, static_cast<int>(piece.size()));
        // Set before the guess, which fills in only what is still unset, here the script and the
        // language.
        hb_buffer_set_direction(buffer, rtl ? HB_DIRECTION_RTL : HB_DIRECTION_LTR);
        hb_buffer_guess_segment_properties(buffer);
        hb_shape(f.shaper, buffer, nullptr, 0);
        unsigned count = 0;
        const hb_glyph_info_t* info = hb_buffer_get_glyph_infos(buffer, &count);
        const hb_glyph_position_t* pos = hb_buffer_get_glyph_positions(buffer, &count);
        for (unsigned i = 0; i < count; ++i) {
            VisualGlyph v;
            // After shaping, this field holds a glyph index of the face and no longer a character.
            v.glyph = font.RasteriseLocked(face, static_cast<int>(info[i].codepoint));
            v.advance = static_cast<float>(pos[i].x_advance) * face.scale;
            v.dx = static_cast<float>(pos[i].x_offset) * face.scale;
            // HarfBuzz measures y upwards and VisualGlyph downwards, hence the sign.
            v.dy = -static_cast<float>(pos[i].y_offset) * face.scale;
            out.push_back(v);
        }
        hb_buffer_destroy(buffer);
    }
};

namespace {

// A line's glyphs in drawing order: its runs put in visual order by the bidirectional algorithm
// (the paragraph's direction from its first strong character), each run shaped.
std::vector<VisualGlyph> VisualLine(const Font& font, std::u32string_view line) {
    std::vector<VisualGlyph> out;
    // Right-to-left scripts begin at 0x590 with Hebrew, so a line wholly below that can skip the
    // bidirectional algorithm.
    const bool simple = std::all_of(line.begin(), line.end(), [&](char32_t c) { return c < 0x590; });
    if (simple) {
        Shaper::Run(font, line, false, out);
        return out;
    }
    std::u16string utf16;
    std::vector<size_t> from;  // UTF-16 unit -> character
    for (size_t i = 0; i < line.size(); ++i) {
        const char32_t c = line[i];
        if (c >= 0x10000) {
            // ICU works on UTF-16, so larger characters become two units: U+1F600 leaves 0xF600,
            // which gives D83D and DE00. Both units map back to the same character.
            utf16.push_back(static_cast<char16_t>(0xD800 + ((c - 0x10000) >> 10)));
            utf16.push_back(static_cast<char16_t>(0xDC00 + ((c - 0x10000) & 0x3FF)));
            from.push_back(i);
        } else {
            utf16.push_back(static_cast<char16_t>(c));
        }
        from.push_back(i);
    }
    // One extra entry, so that a run reaching the end of the line can look up where it stops.
    from.push_back(line.size());
    UErrorCode status = U_ZERO_ERROR;
    UBiDi* bidi = ubidi_openSized(static_cast<int32_t>(utf16.size()), 0, &status);
    ubidi_setPara(bidi, utf16.data(), static_cast<int32_t>(utf16.size()), UBIDI_DEFAULT_LTR, nullptr,
                  &status);
    const int32_t runs = U_SUCCESS(status) ? ubidi_countRuns(bidi, &status) : 0;
    // Without a usable order the line is still drawn, as one left-to-right run.
    if (U_FAILURE(status)) {
        Shaper::Run(font, line, false, out);
    } else {
        for (int32_t r = 0; r < runs; ++r) {
            int32_t start = 0, length = 0;
            const UBiDiDirection dir = ubidi_getVisualRun(bidi, r, &start, &length);
            // ICU counts in UTF-16 units; the table turns the run's limits back into characters.
            const size_t first = from[static_cast<size_t>(start)];
            const size_t last = from[static_cast<size_t>(start) + static_cast<size_t>(length)];
            Shaper::Run(font, line.substr(first, last - first), dir == UBIDI_RTL, out);
        }
    }
    ubidi_close(bidi);
    return out;
}

struct Line {
    std::u32string chars;
    float width = 0;
};

// Measures through the same shaping that LayoutText draws with, so measured and drawn widths
// agree.
float Width(const Font& font, std::u32string_view s, float scale) {
    float w = 0;
    for (const VisualGlyph& v : VisualLine(font, s)) w += (v.advance + v.kern) * scale;
    return w;
}

// `brokeWord` (if given) tells whether a word had to be broken between characters.
std::vector<Line> BreakLines(const Font& font, const std::u32string& text, float maxWidth, bool wrap,
                             float scale, bool* brokeWord = nullptr) {
    std::vector<Line> lines;
    size_t start = 0;
    // The comparison includes the end, so an empty text gives one empty line and a text ending in
    // a newline gives an empty last line.
    while (start <= text.size()) {
        size_t end = text.find(U'\n', start);
        if (end == std::u32string::npos) end = text.size();
        const std::u32string paragraph = text.substr(start, end - start);
        Line line;
        auto flush = [&] {
            while (!line.chars.empty() && line.chars.back() == U' ') line.chars.pop_back();
            // Measured after the trailing spaces are gone, so they do not shift centred or
            // right-aligned text.
            line.width = Width(font, line.chars, scale);
            lines.push_back(std::move(line));
            line = {};
        };
        size_t i = 0;
        while (i < paragraph.size()) {
            // The next word with the spaces before it.
            size_t j = i;
            while (j < paragraph.size() && paragraph[j] == U' ') ++j;
            size_t k = j;
            while (k < paragraph.size() && paragraph[k] != U' ') ++k;
            const std::u32string spaces = paragraph.substr(i, j - i);
            std::u32string word = paragraph.substr(j, k - j);
            i = k;
            if (!wrap) {
                line.chars += spaces + word;
                continue;
            }
            // Spaces before the first word of a line are dropped when wrapping, both at a wrap and
            // at the start of a paragraph.
            std::u32string candidate = line.chars.empty() ? word : line.chars + spaces + word;
            // The second condition lets spaces alone on an empty line pass, however narrow the
            // box.
            if (Width(font, candidate, scale) <= maxWidth || (line.chars.empty() && word.empty())) {
                line.chars = std::move(candidate);
                continue;
            }
            if (!line.chars.empty()) {
                // The word goes to a new line, whole when it fits there.
                flush();
                if (word.empty() || Width(font, word, scale) <= maxWidth) {
                    line.chars = std::move(word);
                    continue;
                }
            }
            // A word too wide for an empty line: break it between characters.
            if (brokeWord) *brokeWord = true;
            // A line takes at least one character even if that is too wide, so the loop moves on
            // in any box. With characters 10 wide and a limit of 25, "abcde" becomes "ab", "cd"
            // and "e", and the next word may join the "e".
            for (char32_t c : word) {
                if (!line.chars.empty() && Width(font, line.chars + c, scale) > maxWidth) flush();
                line.chars += c;
            }
        }
        flush();
        start = end + 1;
    }
    return lines;
}

}  // namespace

// Places the text's glyphs in a box whose y goes up. It first settles the scale and the line
// breaks, shrinking if asked to, and then sets each line from its baseline.
std::vector<PlacedGlyph> LayoutText(const Font& font, std::string_view utf8, const UiRect& box,
                                    const TextLayoutOptions& options, int* lineCount) {
    std::vector<PlacedGlyph> out;
    const std::u32string chars = DecodeUtf8(utf8);
    // The small allowance keeps a text that exactly fills the box from wrapping through rounding.
    const float maxWidth = box.size().x + 0.01f;
    float scale = options.pixelSize / font.bakeSize();
    auto blockHeight = [&](size_t count, float s) {
        const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * s * options.lineSpacing;
        // The last line adds only its own height: with ascent 30, descent -10, gap 5 and spacing
        // 1, three lines take 2 * 45 + 40 = 130.
        return static_cast<float>(count - 1) * lineHeight + (font.ascent() - font.descent()) * s;
    };
    std::vector<Line> lines;
    // Each try shrinks by 10%; the smallest allowed size is a quarter of the asked one.
    const float smallest = scale * 0.25f;
    for (;;) {
        bool broke = false;
        lines = BreakLines(font, chars, maxWidth, options.wrap, scale, &broke);
        if (!options.shrinkToFit || lines.empty() || scale <= smallest) break;
        // A word broken between characters counts as not fitting, so the text shrinks before it
        // splits words.
        bool fits = !broke && blockHeight(lines.size(), scale) <= box.size().y + 0.01f;
        for (const Line& line : lines) fits = fits && line.width <= maxWidth;
        if (fits) break;
        // The factors run 0.9, 0.81 and so on; the limit of 0.25 replaces the fourteenth step, so
        // there are at most 15 layouts.
        scale = std::max(smallest, scale * 0.9f);
    }
    if (lineCount) *lineCount = static_cast<int>(lines.size());
    if (lines.empty() || scale <= 0) return out;

    const float ascent = font.ascent() * scale;
    const float lineHeight = (font.ascent() - font.descent() + font.lineGap()) * scale * options.lineSpacing;
    const float block = blockHeight(lines.size(), scale);
    float top = box.max.y;
    if (options.verticalAlignment == TextVerticalAlignment::Middle) top = box.centre().y + block * 0.5f;
    if (options.verticalAlignment == TextVerticalAlignment::Bottom) top = box.min.y + block;

    for (size_t n = 0; n < lines.size(); ++n) {
        const Line& line = lines[n];
        // Whole pixels keep the glyphs sharp. With top 100, ascent 30 and line height 45, the
        // first two baselines are 70 and 25.
        const float baseline = std::round(top - ascent - static_cast<float>(n) * lineHeight);
        float x = box.min.x;
        if (options.alignment == TextAlignment::Center) x = box.centre().x - line.width * 0.5f;
        if (options.alignment == TextAlignment::Right) x = box.max.x - line.width;
        x = std::round(x);
        for (const VisualGlyph& v : VisualLine(font, line.chars)) {
            const FontGlyph* g = v.glyph;
            if (v.kern != 0.0f) x += v.kern * scale;
            // Glyphs without width make no rectangle, but the pen still moves on by their advance.
            if (g && g->x1 > g->x0) {
                const float gx = x + v.dx * scale, gy = baseline - v.dy * scale;
                PlacedGlyph p;
                // The glyph's y goes down and the screen's up, so y1 gives the lower edge:
                // baseline 100, y0 = -20 and y1 = 5 at scale 1 span 95 to 120.
                p.rect.min = {gx + g->x0 * scale, gy - g->y1 * scale};
                p.rect.max = {gx + g->x1 * scale, gy - g->y0 * scale};
                p.u0 = g->u0;
                p.v0 = g->v0;
                p.u1 = g->u1;
                p.v1 = g->v1;
                out.push_back(p);
            }
            x += v.advance * scale;
        }
    }
    return out;
}

}  // namespace rollover

#include "platform/loop/Engine.h"

namespace rollover {

namespace {
// One engine's hold on the shared font; the flag separates a load that failed from one not yet
// made.
struct UiFontState {
    bool tried = false;
    std::shared_ptr<const Font> font;
};
}  // namespace

const Font* UiFont(Engine& engine) {
    UiFontState& state = engine.State<UiFontState>();
    if (!state.tried) {
        // Set whatever the outcome, so a missing font is logged once per engine and not on every
        // call.
        state.tried = true;
        std::string warning, error;
        state.font = Font::Load(engine.State<FontRequest>(), warning, error);
        if (!warning.empty()) engine.log().Write(LogLevel::Warning, "UI: " + warning);
        if (!state.font) engine.log().Write(LogLevel::Error, "UI: " + error + "; texts will not be drawn");
    }
    // The pointer is null when no font loaded, which callers have to check; otherwise the engine's
    // state keeps the font alive.
    return state.font.get();
}

}  // namespace rollover

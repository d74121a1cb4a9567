// The sprite atlas: the engine's own sprites, and sprites read from the content's Sprites/ folder.

#include <gmock/gmock.h>

#include <filesystem>
#include <string>

#include "platform/content/TemplateLibrary.h"
#include "platform/ui/Sprites.h"
#include "support/EngineFixture.h"
#include "support/Paths.h"

namespace rollover::testing {
namespace {

using nlohmann::json;

// Checks how the sprite atlas is built from sprite JSON: what gets drawn, which files are refused
// and what happens when the page is full. The tests fill the current TemplateLibrary first, then
// build or fetch an atlas, look sprites up by name and read pixels back through At. The log lines
// the fixture collects are part of each result: none for good content, one for a failure.
class SpritesTest : public EngineFixture {
protected:
    // The atlas pixel at (x, y) of a sprite's square, x to the right and y down from its top left.
    static Rgba8 At(const SpriteAtlas& atlas, const SpriteInfo& s, int x, int y) {
        // The page is stored row by row, so the sprite's own corner is added before indexing.
        // Nothing is clipped to the sprite: x and y must stay below s.size, or the pixel read
        // belongs to something else on the page.
        const Texture& t = atlas.texture();
        return t.pixels()[static_cast<size_t>(s.y + y) * static_cast<size_t>(t.width()) +
                          static_cast<size_t>(s.x + x)];
    }
};

TEST_F(SpritesTest, AContentSpriteIsDrawnFromItsShapesUnderItsFileName) {
    // A red ring: a disc with a hole, a blue square in the middle of the hole, a green bar made of
    // two overlapping segments.
    TemplateLibrary::Current().Define("Sprites/Badge", json::parse(R"({"layers": [
        {"shape": "circle", "radius": 0.9, "color": "#ff0000"},
        {"shape": "circle", "radius": 0.5, "hole": true},
        {"shape": "box", "half": [0.2, 0.2], "color": [0, 0, 1]},
        {"shape": "union", "of": [{"shape": "segment", "from": [-0.9, -0.95], "to": [0, -0.95], "radius": 0.04},
                                  {"shape": "segment", "from": [0, -0.95], "to": [0.9, -0.95], "radius": 0.04}],
         "color": "#00ff00"}]})"));
    const SpriteAtlas atlas(&TemplateLibrary::Current());
    const SpriteInfo* badge = atlas.Find("Badge");
    ASSERT_NE(badge, nullptr);
    EXPECT_EQ(atlas.sprites()[0].name, "RoundedRect") << "the engine's own sprites come first";
    // Shape units run from -1 to 1 across the cell. With a 128-pixel cell, 28 pixels from the
    // centre is about 0.44, between the square (0.2) and the hole's edge (0.5), and 45 pixels is
    // about 0.7, inside the ring (0.5 to 0.9).
    const int c = SpriteAtlas::kCell / 2;
    EXPECT_EQ(At(atlas, *badge, c, c), (Rgba8{0, 0, 255, 255})) << "the square in the middle";
    EXPECT_EQ(At(atlas, *badge, c, c - 28).a, 0) << "the hole between square and ring";
    EXPECT_EQ(At(atlas, *badge, c, c - 45), (Rgba8{255, 0, 0, 255})) << "the ring";
    EXPECT_EQ(At(atlas, *badge, 2, 2).a, 0) << "outside the ring, at the corner";
    EXPECT_EQ(At(atlas, *badge, c, 124), (Rgba8{0, 255, 0, 255})) << "the bar at the bottom (y up)";
    EXPECT_TRUE(logs.empty());
}

TEST_F(SpritesTest, ABadSpriteFileIsReportedWithItsJsonPathAndLeftOut) {
    struct Case {
        const char* sprite;
        const char* error;
    };
    // Each error is matched as a prefix, so entries that give only a path pin down the field at
    // fault and leave the wording free. Paths follow the nesting: a bad box inside a union is
    // reported under /of/0.
    const Case cases[] = {
        {R"({"layers": []})", "/layers: needs at least one layer"},
        {R"({"layers": [{"shape": "hexagon", "color": "#ffffff"}]})",
         "/layers/0/shape: unknown shape \"hexagon\""},
        {R"({"layers": [{"radius": 1, "color": "#ffffff"}]})", "/layers/0/shape"},
        {R"({"layers": [{"shape": "circle", "radius": -1}]})", "/layers/0/radius"},
        {R"({"layers": [{"shape": "circle", "colour": "#ffffff"}]})", "/layers/0/colour"},
        {R"({"layers": [{"shape": "circle", "color": "#fff"}]})", "/layers/0/color"},
        {R"({"layers": [{"shape": "circle", "hole": true}]})",
         "/layers/0/hole: the first layer cannot be a hole"},
        {R"({"layers": [{"shape": "polygon", "points": [[0, 0], [1, 1]]}]})", "/layers/0/points"},
        {R"({"layers": [{"shape": "union", "of": [{"shape": "box", "half": [1]}]}]})", "/layers/0/of/0/half"},
        {R"({"border": 99, "layers": [{"shape": "circle"}]})", "/border"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_FALSE(CheckSpriteJson(json::parse(c.sprite), error)) << c.sprite;
        EXPECT_THAT(error, ::testing::StartsWith(c.error)) << c.sprite;
    }

    // Uses the hexagon entry by its index, so reordering the table would break the log check
    // below.
    TemplateLibrary::Current().Define("Sprites/Broken", json::parse(cases[1].sprite));
    const SpriteAtlas atlas(&TemplateLibrary::Current());
    EXPECT_EQ(atlas.Find("Broken"), nullptr);
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_THAT(logs[0].text, ::testing::HasSubstr("/layers/0/shape: unknown shape"));
}

TEST_F(SpritesTest, TheAtlasStaysOnePageEveryDeviceTakesAndAFullOneLeavesTheRestOutWithOneError) {
    // The shipped content, then as many more sprites as it takes to fill the page and five more.
    TemplateLibrary::Current().SetRoot(std::filesystem::path(SourceDir()) / "content");
    const size_t shipped = SpriteAtlas(&TemplateLibrary::Current()).sprites().size();
    constexpr int kSide = SpriteAtlas::kMaxSide;
    // One cell of the full grid is not available to sprites: a page 16 cells wide would hold 16 *
    // 16 - 1 = 255.
    const size_t capacity =
        static_cast<size_t>(kSide / SpriteAtlas::kCell) * (kSide / SpriteAtlas::kCell) - 1;
    // Also keeps the unsigned subtraction for extras from wrapping round.
    ASSERT_LT(shipped, capacity);
    const json dot = json::parse(R"({"layers": [{"shape": "circle", "color": "#ffffff"}]})");
    // Named in path order after every shipped sprite, so the last five are the ones left out.
    const auto extra = [](size_t i) {
        // Zero padding makes path order equal number order; without it 10 would sort before 9. It
        // works for numbers of up to four digits.
        const std::string digits = std::to_string(i);
        return "ZzExtra" + std::string(4 - digits.size(), '0') + digits;
    };
    // With a capacity of 255 and 40 shipped sprites this gives 220 extras: numbers 0 to 214 fit
    // and 215 to 219 do not. Hence extras - 6 is the last one found below and extras - 5 the first
    // one missing.
    const size_t extras = capacity - shipped + 5;
    for (size_t i = 0; i < extras; ++i) TemplateLibrary::Current().Define("Sprites/" + extra(i), dot);
    const SpriteAtlas atlas(&TemplateLibrary::Current());
    EXPECT_LE(atlas.width(), kSide);
    EXPECT_LE(atlas.height(), kSide);
    EXPECT_EQ(atlas.sprites().size(), capacity);
    for (const SpriteInfo& s : atlas.sprites()) {
        EXPECT_LE(s.x + s.size, atlas.width()) << s.name;
        EXPECT_LE(s.y + s.size, atlas.height()) << s.name;
    }
    EXPECT_NE(atlas.Find("Coin"), nullptr) << "what the game ships keeps its place";
    EXPECT_NE(atlas.Find(extra(extras - 6)), nullptr);
    EXPECT_EQ(atlas.Find(extra(extras - 5)), nullptr);
    // Covers both atlases built in this test, so the shipped content alone must log nothing.
    ASSERT_EQ(logs.size(), 1u);
    EXPECT_THAT(logs[0].text, ::testing::HasSubstr("the sprite atlas is full"));
    EXPECT_THAT(logs[0].text, ::testing::HasSubstr("5 are left out"));
}

TEST_F(SpritesTest, TheGamesIconsAreContentSpritesThatDraw) {
    TemplateLibrary::Current().SetRoot(std::filesystem::path(SourceDir()) / "content");
    const SpriteAtlas& atlas = SpriteAtlas::Of(engine);
    for (const char* name : {"Coin", "Key", "Chest", "Lock", "Star", "Gear", "Speaker", "Hand"}) {
        const SpriteInfo* s = atlas.Find(name);
        ASSERT_NE(s, nullptr) << name;
        int covered = 0;
        for (int y = 0; y < s->size; ++y) {
            for (int x = 0; x < s->size; ++x) covered += At(atlas, *s, x, y).a > 128 ? 1 : 0;
        }
        // More than an eighth of the square must be mostly opaque, which is over 2048 pixels for a
        // 128-pixel sprite. An empty or nearly empty drawing fails.
        EXPECT_GT(covered, s->size * s->size / 8) << name;
    }
    // The key's ring has a hole through it.
    const SpriteInfo& key = *atlas.Find("Key");
    EXPECT_EQ(At(atlas, key, 33, 64).a, 0);
    EXPECT_TRUE(logs.empty());
}

}  // namespace
}  // namespace rollover::testing

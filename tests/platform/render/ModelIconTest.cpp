// Model sprites: a template object's meshes drawn into a sprite cell on first use.

#include <gmock/gmock.h>

#include <algorithm>
#include <string>

#include "platform/content/TemplateLibrary.h"
#include "platform/render/ModelIcon.h"
#include "platform/ui/Sprites.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

using nlohmann::json;

// Checks sprites whose picture is rendered from the meshes of a template: when the drawing
// happens, how it is spread over frames, what a model that cannot be drawn leaves behind, and
// which descriptors CheckSpriteJson rejects. SetUp puts a cube, a material and a toy prefab into
// the current TemplateLibrary. The drawing tests add sprite definitions to it before they get an
// atlas, then call Find, which triggers the drawing, and read the result from the atlas texture
// through At.
class ModelIconTest : public EngineFixture {
protected:
    void SetUp() override {
        EngineFixture::SetUp();
        TemplateLibrary& content = TemplateLibrary::Current();
        // A reddish cube with a hidden second cube beside it, in an object placed away from the
        // template's origin; the material halves the green, so the drawn colour is clearly red.
        content.Define("Meshes/T/Cube", json::parse(R"({"parts": [{"shape": "box", "size": [1, 1, 1],
                                                     "color": [1, 0.2, 0.2]}]})"));
        content.Define("Materials/T/Tint", json::parse(R"({"shader": "Standard", "color": [1, 0.5, 1]})"));
        // Model itself is inactive, yet must be drawn when a sprite names it; the inactive flag
        // matters for its child Hidden, which is skipped. Empty has no components and serves the
        // case without a mesh.
        content.Define("Prefabs/T/Toy", json::parse(R"({"name": "Toy", "children": [
            {"name": "Model", "position": [5, 0, 0], "active": false, "children": [
                {"name": "Body", "components": [{"type": "MeshFilter", "mesh": "Meshes/T/Cube"},
                                                {"type": "MeshRenderer", "material": "Materials/T/Tint"}]},
                {"name": "Hidden", "active": false, "position": [3, 0, 0],
                 "components": [{"type": "MeshFilter", "mesh": "Meshes/T/Cube"},
                                {"type": "MeshRenderer", "material": "Materials/T/Tint"}]}]},
            {"name": "Empty"}]})"));
    }

    // Reads a pixel by its place inside the sprite's cell, adding the cell's origin and counting
    // rows of the atlas width. For a cell at (130, 2) in a texture 512 wide, (64, 64) is index 66
    // * 512 + 194 = 33986. Keep x and y inside the cell, or the index lands in a neighbour.
    static Rgba8 At(const SpriteAtlas& atlas, const SpriteInfo& s, int x, int y) {
        const Texture& t = atlas.texture();
        return t.pixels()[static_cast<size_t>(s.y + y) * static_cast<size_t>(t.width()) +
                          static_cast<size_t>(s.x + x)];
    }
};

TEST_F(ModelIconTest, AModelSpriteIsDrawnFromItsObjectWhenFirstFound) {
    TemplateLibrary::Current().Define(
        "Sprites/ToyIcon", json::parse(R"({"model": {"template": "Prefabs/T/Toy", "object": "Model",
                                                                 "yaw": 30, "pitch": 20}})"));
    const SpriteAtlas atlas(&TemplateLibrary::Current());
    // The list is searched directly because Find would draw the sprite, and the cell has to be
    // seen empty first.
    auto named = [&](const SpriteInfo& s) { return s.name == "ToyIcon"; };
    const auto it = std::find_if(atlas.sprites().begin(), atlas.sprites().end(), named);
    ASSERT_NE(it, atlas.sprites().end());
    const SpriteInfo& cell = *it;
    EXPECT_EQ(At(atlas, cell, 64, 64).a, 0) << "nothing is drawn before the sprite is asked for";
    const uint64_t version = atlas.texture().version();

    // Find draws the model and returns the entry already in the list, so cell stays good for the
    // reads below.
    ASSERT_EQ(atlas.Find("ToyIcon"), &cell);
    // The object is centred although it sits away from its template's origin, and its inactive
    // child is left out (else the cube would be pushed to one side of the square).
    const Rgba8 centre = At(atlas, cell, 64, 64);
    EXPECT_EQ(centre.a, 255);
    // Before lighting, red is 1 * 1 and green 0.2 * 0.5 = 0.1, so a factor of 2 leaves ample room.
    EXPECT_GT(centre.r, 2 * centre.g) << "vertex colour times material colour, lit";
    EXPECT_GT(centre.r, 120);
    EXPECT_EQ(At(atlas, cell, 2, 2).a, 0) << "the background stays transparent";
    int left = 0, right = 0;
    // Counts covered pixels in the two halves of the 128 pixel cell; 127 - x pairs column 0 with
    // column 127.
    for (int y = 0; y < 128; ++y) {
        for (int x = 0; x < 64; ++x) {
            left += At(atlas, cell, x, y).a > 0 ? 1 : 0;
            right += At(atlas, cell, 127 - x, y).a > 0 ? 1 : 0;
        }
    }
    // A turned cube need not cover both halves equally, so a fifth of the total is allowed: for
    // 6000 covered pixels, a difference of 1200.
    EXPECT_NEAR(left, right, (left + right) / 5);
    EXPECT_GT(atlas.texture().version(), version) << "the texture is uploaded again";
    EXPECT_TRUE(logs.empty());
}

TEST_F(ModelIconTest, TheEnginesAtlasDrawsAFewModelsAFrameAndTheRestOnLaterFrames) {
    // One more than the limit for a frame, so a single sprite has to wait.
    const int count = SpriteAtlas::kModelDrawsPerFrame + 1;
    for (int i = 0; i < count; ++i) {
        TemplateLibrary::Current().Define(
            "Sprites/Toy" + std::to_string(i),
            json{{"model", {{"template", "Prefabs/T/Toy"}, {"object", "Model"}}}});
    }
    const SpriteAtlas& atlas = SpriteAtlas::Of(engine);
    // Counting calls Find, which also asks for the drawing. The first count therefore uses up the
    // frame's limit, and the second, a frame later, draws the sprite left over. A sprite that has
    // to wait still has an entry, with an empty cell.
    auto drawn = [&] {
        int n = 0;
        for (int i = 0; i < count; ++i)
            n += At(atlas, *atlas.Find("Toy" + std::to_string(i)), 64, 64).a > 0 ? 1 : 0;
        return n;
    };
    EXPECT_EQ(drawn(), SpriteAtlas::kModelDrawsPerFrame);
    Frames(1);
    EXPECT_EQ(drawn(), count);
}

TEST_F(ModelIconTest, AModelThatCannotBeDrawnLeavesItsCellEmptyWithOneWarning) {
    struct Case {
        const char* name;
        const char* model;
        const char* warning;
    };
    const Case cases[] = {
        {"NoTemplate", R"({"template": "Prefabs/T/Missing"})", "no template Prefabs/T/Missing"},
        {"NoObject", R"({"template": "Prefabs/T/Toy", "object": "Lid"})", "has no object Lid"},
        {"NoMesh", R"({"template": "Prefabs/T/Toy", "object": "Empty"})", "has no mesh to draw"},
    };
    for (const Case& c : cases) {
        TemplateLibrary::Current().Define(std::string("Sprites/") + c.name,
                                          json{{"model", json::parse(c.model)}});
    }
    const SpriteAtlas atlas(&TemplateLibrary::Current());
    for (const Case& c : cases) {
        // Cleared here so that the count below covers the two Find calls for this sprite alone.
        logs.clear();
        const SpriteInfo* s = atlas.Find(c.name);
        ASSERT_NE(s, nullptr) << c.name;
        (void)atlas.Find(c.name);
        EXPECT_EQ(At(atlas, *s, 64, 64).a, 0) << c.name;
        // Two Find calls, one warning: a failed model is not reported again on the next request.
        ASSERT_EQ(logs.size(), 1u) << c.name;
        EXPECT_THAT(logs[0].text, ::testing::HasSubstr(c.warning));
    }
}

TEST_F(ModelIconTest, ABadModelSpriteIsRejectedWithItsJsonPath) {
    // The pointer names the field at fault, whether it is missing, malformed, unknown, out of
    // range or, as with layers, not allowed beside model.
    const std::pair<const char*, const char*> cases[] = {
        {R"({"model": {"object": "Model"}})", "/model/template"},
        {R"({"model": {"template": "../../etc/passwd"}})", "/model/template"},
        {R"({"model": {"template": "Prefabs/T/Toy", "fov": 3}})", "/model/fov"},
        {R"({"model": {"template": "Prefabs/T/Toy", "zoom": 0}})", "/model/zoom"},
        {R"({"model": {"template": "Prefabs/T/Toy"}, "layers": []})", "/layers"},
        {R"({"model": "Prefabs/T/Toy"})", "/model"},
    };
    for (const auto& [text, pointer] : cases) {
        std::string error;
        EXPECT_FALSE(CheckSpriteJson(json::parse(text), error)) << text;
        // The reason after the pointer is left open. Including the colon keeps /model from also
        // matching /model/zoom.
        EXPECT_THAT(error, ::testing::StartsWith(std::string(pointer) + ":")) << text;
    }
}

}  // namespace
}  // namespace rollover::testing

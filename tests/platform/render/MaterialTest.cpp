// Materials: properties and their defaults, CopyFrom, the shared library, per-renderer copies,
// descriptors.

#include <gmock/gmock.h>

#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ResourceLibrary.h"
#include "support/EngineFixture.h"

namespace rollover::testing {
namespace {

using nlohmann::json;

// Checks materials as sets of named properties laid over their shader's defaults, without drawing
// anything. Materials are made directly, handed out by a library that loads each path on demand,
// copied for a single renderer, or parsed from JSON descriptors. The libraries live in the
// engine's state, so a loader or a texture has to be registered before the lookup that needs it.
// The last tests cover textures painted on first use and the exact text of descriptor errors.
class MaterialTest : public EngineFixture {};

TEST_F(MaterialTest, PropertiesReadTheShadersDefaultsUntilSet) {
    Material m("Cutout");
    EXPECT_TRUE(m.HasProperty("_Cutoff"));
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.5f);
    EXPECT_EQ(m.color(), Color::white);
    EXPECT_EQ(m.mainTexture(), nullptr);
    EXPECT_FALSE(m.HasProperty("_RefStrength"));
    // A name that neither the shader nor the material knows reads as 0 and is no error, so a
    // misspelt name goes unnoticed unless HasProperty is asked.
    EXPECT_FLOAT_EQ(m.GetFloat("_RefStrength"), 0.0f);

    // The negative value is stored as given; the setter does not clamp it.
    m.SetFloat("_Cutoff", -0.25f);
    m.SetFloat("_RefStrength", 3.5f);  // not one the shader reads, but kept
    m.SetColor(Color::red);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), -0.25f);
    EXPECT_TRUE(m.HasProperty("_RefStrength"));
    EXPECT_FLOAT_EQ(m.GetFloat("_RefStrength"), 3.5f);
    // SetColor without a name writes the property "_Color", so both ways of reading agree.
    EXPECT_EQ(m.GetColor("_Color"), Color::red);

    Material unknown("Ice");
    EXPECT_EQ(unknown.shader(), "Ice");
    // An unknown shader name does not stop the material from being made, but its shaderInfo is
    // null and has to be checked before use.
    EXPECT_EQ(unknown.shaderInfo(), nullptr);
    EXPECT_FALSE(unknown.HasProperty("_Cutoff"));
}

TEST_F(MaterialTest, CopyFromTakesTheShaderAndEveryPropertyButKeepsTheName) {
    Material road("Standard");
    road.name = "Environments/RoadUp";
    road.resourcePath = "Environments/RoadUp";
    // Two properties that the source lacks: they must be gone after the copy, which replaces the
    // whole set and does not merge into it.
    road.SetFloat("_Shine", 0.9f);
    road.SetColor("_Glow", Color::blue);

    Material snow("Unlit");
    snow.name = "Environments/SnowUp";
    auto texture = textures::Checker(8, 2, Color::white, Color::gray);
    snow.SetMainTexture(texture);
    snow.SetColor(Color(0.9f, 0.95f, 1, 1));

    road.CopyFrom(snow);
    EXPECT_EQ(road.shader(), "Unlit");
    // The texture is shared with the source, not duplicated, so painting on it would change both
    // materials.
    EXPECT_EQ(road.mainTexture(), texture);
    EXPECT_EQ(road.color(), Color(0.9f, 0.95f, 1, 1));
    EXPECT_FALSE(road.HasProperty("_Shine"));  // Unlit does not read it and it was dropped
    EXPECT_EQ(road.GetColor("_Glow"), Color::white);
    EXPECT_EQ(road.name, "Environments/RoadUp");
    EXPECT_EQ(road.resourcePath, "Environments/RoadUp");
}

TEST_F(MaterialTest, SharedMaterialsChangeInPlaceWhileAPerRendererCopyStaysApart) {
    auto& library = engine.State<MaterialLibrary>();
    int loads = 0;
    // The loader counts its calls through a reference to loads, which tells a material kept by the
    // library from one loaded again.
    library.SetLoader([&](std::string_view path) -> std::shared_ptr<Material> {
        ++loads;
        if (path != "Materials/Cube") return nullptr;
        return std::make_shared<Material>("Standard");
    });
    auto shared = library.Get("Materials/Cube");
    ASSERT_NE(shared, nullptr);
    EXPECT_EQ(library.Get("Materials/Cube"), shared);
    EXPECT_EQ(loads, 1);
    // The loader left the path empty; the library fills it in.
    EXPECT_EQ(shared->resourcePath, "Materials/Cube");
    // A null from the loader reaches the caller as null, so Get has to be checked.
    EXPECT_EQ(library.Get("Materials/Missing"), nullptr);

    auto* a = Object::Create("a")->AddComponent<MeshRenderer>();
    auto* b = Object::Create("b")->AddComponent<MeshRenderer>();
    a->SetSharedMaterial(shared);
    b->SetSharedMaterial(shared);
    // Get hands back the very object that both renderers hold, so one change shows on both.
    library.Get("Materials/Cube")->SetColor(Color::green);
    EXPECT_EQ(a->sharedMaterial()->color(), Color::green);
    EXPECT_EQ(b->sharedMaterial()->color(), Color::green);

    // The first call to material() makes a private copy and installs it as the renderer's
    // material. Even a call meant only to read therefore cuts the renderer off from the shared
    // material.
    Material* own = a->material();
    EXPECT_EQ(a->material(), own);  // made once
    EXPECT_EQ(a->sharedMaterial().get(), own);
    EXPECT_TRUE(a->hasOwnMaterial());
    own->SetColor(Color::red);
    EXPECT_EQ(shared->color(), Color::green);
    EXPECT_EQ(b->sharedMaterial()->color(), Color::green);
    shared->SetColor(Color::blue);  // the copy no longer follows the shared one
    EXPECT_EQ(own->color(), Color::red);

    // Assigning a shared material ends the private copy; own is a raw pointer and is not read
    // after this.
    a->SetSharedMaterial(shared);
    EXPECT_FALSE(a->hasOwnMaterial());
    EXPECT_EQ(a->sharedMaterial(), shared);

    // A renderer with no material still answers material(), with a fresh Standard one.
    auto* bare = Object::Create("bare")->AddComponent<MeshRenderer>();
    ASSERT_NE(bare->material(), nullptr);
    EXPECT_EQ(bare->material()->shader(), "Standard");
}

TEST_F(MaterialTest, DescriptorsBuildMaterialsWithGeneratedAndLibraryTextures) {
    auto stripes = textures::Checker(16, 4, Color::white, Color::black);
    // Registered before the parse, since the descriptor's "_Refraction" path is looked up in the
    // library while parsing.
    engine.State<TextureLibrary>().Register("Textures/Stripes", stripes);
    const MaterialLoadResult r = ParseMaterial(json::parse(R"({
        "shader": "Cutout", "color": [1, 0.5, 0.25],
        "mainTexture": {"generate": "noise", "size": 32, "colors": [[0, 0, 0, 0], [1, 1, 1, 1]], "scale": 4},
        "floats": {"_Cutoff": 0.3, "_RefStrength": 2},
        "colors": {"_Glow": [0.1, 0, 0]},
        "textures": {"_Refraction": "Textures/Stripes"}
    })"),
                                               "content/Materials/Ice.json");
    ASSERT_TRUE(r) << r.error;
    const Material& m = *r.material;
    EXPECT_EQ(m.shader(), "Cutout");
    // The descriptor gave three numbers, so alpha was filled in as 1.
    EXPECT_EQ(m.color(), Color(1, 0.5f, 0.25f, 1));
    ASSERT_NE(m.mainTexture(), nullptr);
    EXPECT_EQ(m.mainTexture()->width(), 32);
    EXPECT_FLOAT_EQ(m.GetFloat("_Cutoff"), 0.3f);
    EXPECT_FLOAT_EQ(m.GetFloat("_RefStrength"), 2.0f);
    EXPECT_EQ(m.GetTexture("_Refraction"), stripes);
}

TEST_F(MaterialTest, GeneratedTexturesArePaintedOnceOnFirstUse) {
    int paints = 0;
    // The callback runs at the first use of the pixels, not here, so whatever it captures by
    // reference must live until then.
    auto t = Texture::DrawnOnUse(4, 2, Color::black, [&](Texture& self) {
        ++paints;
        self.SetPixel(1, 1, Color::white);
    });
    // The size is known without painting, so asking for it leaves the count at 0.
    EXPECT_EQ(t->width(), 4);
    EXPECT_EQ(paints, 0);
    const Texture copy(*t);  // a copy paints the original first
    EXPECT_EQ(paints, 1);
    EXPECT_EQ(copy.GetPixel(1, 1), Rgba8::From(Color::white));
    // Texels that the callback does not touch keep the fill colour given at creation.
    EXPECT_EQ(t->GetPixel(0, 0), Rgba8::From(Color::black));
    EXPECT_EQ(t->pixels().size(), 8u);
    EXPECT_EQ(paints, 1);

    auto disc = textures::Disc(8, Color::red, 0);  // the drawn textures read the same as before
    // The middle of the 8 x 8 disc is opaque. The corner texel's centre (0.5, 0.5) lies 4.95 from
    // the middle, outside the radius of 4, and is clear.
    EXPECT_EQ(disc->GetPixel(4, 4).a, 255);
    EXPECT_EQ(disc->GetPixel(0, 0).a, 0);
}

TEST_F(MaterialTest, FaultsNameTheFileAndTheField) {
    // Whole messages are compared: the file, the path of the field, then the reason. The lists of
    // shaders and generators are part of the text, so adding one means changing it here. With no
    // "shader" field the material is a Standard one, which is why "_Color" is refused as a float
    // of Standard.
    const struct {
        const char* descriptor;
        const char* error;
    } cases[] = {
        {R"({"shader": "Ice"})",
         "m.json: /shader: unknown shader \"Ice\" (expected Standard, Cutout, Transparent, Unlit, Sky, "
         "Particles, "
         "Decal, ImageEffect, Blit)"},
        {R"({"colour": [1, 1, 1]})", "m.json: /colour: unknown field"},
        {R"({"color": [1, 1]})", "m.json: /color: expected a colour: an array of 3 or 4 numbers from 0 to 1"},
        {R"({"floats": {"_Color": 1}})", "m.json: /floats/_Color: is a colour property of Standard"},
        {R"({"floats": {"_Cutoff": "half"}})", "m.json: /floats/_Cutoff: expected a number"},
        {R"({"textures": {"_Texture": "Textures/Nowhere"}})",
         "m.json: /textures/_Texture: no texture \"Textures/Nowhere\""},
        {R"({"mainTexture": {"generate": "plaid"}})",
         "m.json: /mainTexture/generate: unknown texture \"plaid\" (expected solid, gradient, checker, "
         "noise, disc or "
         "splat)"},
        {R"({"mainTexture": {"generate": "checker", "size": 0}})",
         "m.json: /mainTexture/size: must be between 1 and 2048"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.descriptor);
        const MaterialLoadResult r = ParseMaterial(json::parse(c.descriptor), "m.json");
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
}  // namespace rollover::testing

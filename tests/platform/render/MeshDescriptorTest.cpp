// Mesh descriptors: what a good one builds, and how a bad one is reported.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include "platform/render/MeshDescriptor.h"

namespace rollover::testing {
namespace {

using nlohmann::json;

// Feeds literal JSON descriptors to ParseMesh and checks both outcomes of MeshLoadResult: the mesh
// a valid descriptor builds, and the error text for a faulty one. This path is handed over as a
// label and comes back as the prefix of the expected errors. The errors are compared whole, as
// path, JSON pointer to the field, then reason, so rewording a parser message means editing the
// table below.
constexpr const char* kFile = "content/Meshes/Apple.json";

TEST(MeshDescriptorTest, AnAppleWithAStalkThatSquashesAndPops) {
    const json apple = json::parse(R"({
        "parts": [
            {"name": "body", "shape": "sphere", "radius": 0.5, "segments": 12, "rings": 8,
             "position": [0, 0.5, 0], "color": [0.9, 0.1, 0.1]},
            {"name": "stalk", "shape": "cylinder", "radius": 0.04, "height": 0.2, "segments": 6,
             "position": [0, 1.1, 0], "rotation": [0, 0, 10], "color": [0.4, 0.25, 0.1]}
        ],
        "blendShapes": [
            {"name": "Squash", "op": "squash", "factor": 0.15, "bulge": 0.8},
            {"name": "Pop", "ops": [{"op": "offset", "parts": [1], "offset": [0, 0.4, 0]},
                                    {"op": "dent", "center": [0, 1, 0], "radius": 0.3, "depth": 0.1}]}
        ]
    })");
    const MeshLoadResult r = ParseMesh(apple, kFile);
    // Stops the test on failure, because the next line dereferences r.mesh, and prints the
    // parser's own message.
    ASSERT_TRUE(r) << r.error;
    const Mesh& m = *r.mesh;
    EXPECT_EQ(m.parts.size(), 2u);
    EXPECT_EQ(m.parts[0].name, "body");
    // Squash uses the short form with op beside the name, Pop a list of ops; both make one blend
    // shape, numbered in descriptor order.
    EXPECT_EQ(m.blendShapeCount(), 2);
    EXPECT_EQ(m.GetBlendShapeIndex("Pop"), 1);
    // Vertex 0 belongs to the first part, the body. The descriptor gives three colour numbers and
    // alpha comes out as 1.
    EXPECT_EQ(m.colors[0], Color(0.9f, 0.1f, 0.1f, 1));
    // The stalk is centred at 1.1 with half its height, 0.1, above that. Tilted by 10 degrees it
    // reaches at most 0.1 cos 10 + 0.04 sin 10 = 0.105 above the centre, hence the tolerance.
    EXPECT_NEAR(m.bounds().max.y, 1.2f, 0.01f);
    // The dent moved the top of the body down, the offset lifted the stalk.
    EXPECT_LT(m.blendShape(1).deltaPositions[0].y, -0.05f);
    // The offset comes first in the list and lifts the stalk to about y 1.4 and up, out of the
    // dent's 0.3 reach around y 1, so its delta is the plain 0.4.
    EXPECT_NEAR(m.blendShape(1).deltaPositions[m.parts[1].firstVertex].y, 0.4f, 1e-4f);
}

TEST(MeshDescriptorTest, FaultsNameTheFileAndTheField) {
    // Pointers number array elements from 0, so /parts/0/color/2 is the third colour number. The
    // toShape row fails because a morph target needs the same vertex count as the mesh: a box has
    // 24, the default sphere 221.
    const struct {
        const char* descriptor;
        const char* error;
    } cases[] = {
        {R"({"parts": [{"shape": "sphere", "radius": 0}]})",
         "content/Meshes/Apple.json: /parts/0/radius: must be > 0"},
        {R"({"parts": [{"shape": "sphere", "radius": "big"}]})",
         "content/Meshes/Apple.json: /parts/0/radius: expected a number"},
        {R"({"parts": [{"shape": "box", "sise": [1, 1, 1]}]})",
         "content/Meshes/Apple.json: /parts/0/sise: unknown field"},
        {R"({"parts": [{"shape": "blob"}]})",
         "content/Meshes/Apple.json: /parts/0/shape: unknown shape \"blob\" (expected sphere, box, cylinder, "
         "cone, "
         "capsule, torus or plane)"},
        {R"({"parts": [{"radius": 1}]})", "content/Meshes/Apple.json: /parts/0/shape: is required"},
        {R"({"parts": []})", "content/Meshes/Apple.json: /parts: needs at least one part"},
        {R"([1, 2])", "content/Meshes/Apple.json: /: expected an object"},
        {R"({"parts": [{"shape": "box", "color": [1, 0, 2]}]})",
         "content/Meshes/Apple.json: /parts/0/color/2: must be between 0 and 1"},
        {R"({"parts": [{"shape": "capsule", "radius": 1, "height": 1}]})",
         "content/Meshes/Apple.json: /parts/0/height: must be at least twice the radius"},
        {R"({"parts": [{"shape": "box"}], "blendShapes": [{"name": "S", "op": "squash", "parts": [3]}]})",
         "content/Meshes/Apple.json: /blendShapes/0/parts/0: no part 3 (the mesh has 1)"},
        {R"({"parts": [{"shape": "box"}], "blendShapes": [{"name": "S", "op": "melt"}]})",
         "content/Meshes/Apple.json: /blendShapes/0/op: unknown deformation \"melt\" (expected squash, "
         "scale, dent, "
         "twist, bend, inflate, offset or toShape)"},
        {R"({"parts": [{"shape": "box"}], "blendShapes": [{"name": "S", "op": "squash"}, {"name": "S", "op": "twist"}]})",
         "content/Meshes/Apple.json: /blendShapes/1/name: another blend shape has this name"},
        {R"({"parts": [{"shape": "box"}],
             "blendShapes": [{"name": "T", "ops": [{"op": "toShape", "target": {"parts": [{"shape": "sphere"}]}}]}]})",
         "content/Meshes/Apple.json: /blendShapes/0/ops/0/target: has 221 vertices, the mesh has 24"},
        {R"({"parts": [{"shape": "box"}], "blendShapes": [{"name": "S", "ops": [{"op": "squash", "factor": 0}]}]})",
         "content/Meshes/Apple.json: /blendShapes/0/ops/0/factor: must be between 0.01 and 10"},
    };
    for (const auto& c : cases) {
        // Adds the descriptor to any failure message, so that the faulty row can be told from the
        // others.
        SCOPED_TRACE(c.descriptor);
        const MeshLoadResult r = ParseMesh(json::parse(c.descriptor), kFile);
        // These are EXPECT checks, so a wrong row does not keep the later ones from running.
        EXPECT_FALSE(r);
        EXPECT_EQ(r.error, c.error);
    }
}

}  // namespace
}  // namespace rollover::testing

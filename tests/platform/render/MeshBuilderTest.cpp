// Procedural meshes, compositions and blend shapes, checked on the CPU.

#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <functional>

#include "platform/render/MeshBuilder.h"

namespace rollover::testing {
namespace {

// Every triangle's face normal (by the winding) agrees with its vertex normals.
int MisWoundTriangles(const Mesh& m) {
    int bad = 0;
    // Adding to t, not subtracting from the unsigned size, keeps an empty mesh from wrapping
    // around to a huge count.
    for (size_t t = 0; t + 2 < m.indices.size(); t += 3) {
        const uint32_t a = m.indices[t], b = m.indices[t + 1], c = m.indices[t + 2];
        const Vector3 face = glm::cross(m.positions[b] - m.positions[a], m.positions[c] - m.positions[a]);
        // Only the sign matters, so neither vector is normalised. A triangle without area gives a
        // zero cross product and counts as bad too.
        if (glm::dot(face, m.normals[a] + m.normals[b] + m.normals[c]) <= 0) ++bad;
    }
    return bad;
}

// One primitive with its expected size and a rule for telling outward from inward at each vertex,
// since a single centre does not suit every shape.
struct ShapeCase {
    const char* name;
    Mesh mesh;
    Vector3 size;
    // The point a vertex's normal must point away from.
    std::function<Vector3(const Vector3&)> inside;
};

TEST(MeshBuilderTest, PrimitivesHaveTheirSizeAndOutwardUnitNormals) {
    const auto origin = [](const Vector3&) { return Vector3{0, 0, 0}; };
    // The torus is 2 x (1 + 0.25) = 2.5 across, and the capsule's height of 3 includes its caps.
    // The round shapes have 12, 16 or 24 sides, divisible by four, so vertices can reach the
    // extremes of both x and z. With 10 sides and a vertex on x, z would stop at 0.5 x sin 72° =
    // 0.476 and miss the size.
    const ShapeCase cases[] = {
        {"sphere", shapes::Sphere(0.5f, 16, 12), {1, 1, 1}, origin},
        {"box", shapes::Box({1, 2, 3}, 3), {1, 2, 3}, origin},
        {"cylinder", shapes::Cylinder(0.5f, 2, 12, 2), {1, 2, 1}, origin},
        {"tapered cylinder", shapes::Cylinder(0.5f, 1, 12, 1, 0.25f), {1, 1, 1}, origin},
        {"cone", shapes::Cone(0.5f, 1, 12), {1, 1, 1}, origin},
        {"capsule", shapes::Capsule(0.5f, 3, 12, 4), {1, 3, 1}, origin},
        {"torus",
         shapes::Torus(1, 0.25f, 24, 12),
         {2.5f, 0.5f, 2.5f},
         [](const Vector3& p) {
             // The nearest point on the ring inside the tube. The inner wall's normals face the
             // origin, so the origin would not do: for the vertex (0.75, 0, 0) this gives (1, 0,
             // 0), and the offset (-0.25, 0, 0) agrees with the normal (-1, 0, 0).
             return glm::normalize(Vector3{p.x, 0, p.z});
         }},
        {"plane",
         shapes::Plane({2, 4}, 2),
         {2, 0, 4},
         [](const Vector3& p) {
             // The point one unit below the vertex, so the offset is (0, 1, 0) throughout and the
             // check asks for normals facing up.
             return p - Vector3{0, 1, 0};
         }},
    };
    for (const ShapeCase& c : cases) {
        SCOPED_TRACE(c.name);
        const Mesh& m = c.mesh;
        EXPECT_EQ(m.Validate(), "");
        EXPECT_GT(m.triangleCount(), 0);
        EXPECT_TRUE(math::Approximately(m.bounds().size(), c.size, 1e-4f))
            << math::ToString(m.bounds().size());
        EXPECT_TRUE(math::Approximately(m.bounds().center(), {0, 0, 0}, 1e-4f));
        int inward = 0;
        for (size_t v = 0; v < m.positions.size(); ++v) {
            EXPECT_NEAR(glm::length(m.normals[v]), 1.0f, 1e-4f);
            if (glm::dot(m.normals[v], m.positions[v] - c.inside(m.positions[v])) < -1e-5f) ++inward;
        }
        EXPECT_EQ(inward, 0);
        EXPECT_EQ(MisWoundTriangles(m), 0);
    }
}

TEST(MeshBuilderTest, CompositionPlacesColoursAndKeepsMirroredPartsFrontFacing) {
    MeshBuilder b;
    b.Add(shapes::Box(), {0, 0.5f, 0}, math::kIdentity, {1, 1, 1}, Color::red, "body");
    // A negative scale on one axis turns the triangles inside out, so the builder has to reverse
    // their order as well as mirror the normals.
    b.Add(shapes::Sphere(0.25f, 8, 6), {2, 0, 0}, math::Euler(0, 90, 0), {-1, 1, 1}, Color::green,
          "mirrored");
    const Mesh m = b.Build();

    ASSERT_EQ(m.parts.size(), 2u);
    EXPECT_EQ(m.parts[1].name, "mirrored");
    // Parts are consecutive runs of vertices in the order they were added, which is what lets
    // blend steps address one part by its range.
    EXPECT_EQ(m.parts[1].firstVertex, m.parts[0].vertexCount);
    EXPECT_EQ(m.vertexCount(), static_cast<int>(m.parts[0].vertexCount + m.parts[1].vertexCount));
    EXPECT_EQ(m.colors[0], Color::red);
    EXPECT_EQ(m.colors[m.parts[1].firstVertex], Color::green);
    // The box spans y 0 to 1 and z -0.5 to 0.5; the sphere at x 2 with radius 0.25 sets the lowest
    // y, -0.25, and the highest x, 2.25.
    EXPECT_TRUE(math::Approximately(m.bounds().min, {-0.5f, -0.25f, -0.5f}, 1e-4f));
    EXPECT_TRUE(math::Approximately(m.bounds().max, {2.25f, 1.0f, 0.5f}, 1e-4f));
    // The mirrored sphere's normals still point out of it, and its triangles still face out.
    for (uint32_t v = m.parts[1].firstVertex; v < static_cast<uint32_t>(m.vertexCount()); ++v) {
        EXPECT_GT(glm::dot(m.normals[v], m.positions[v] - Vector3{2, 0, 0}), 0.0f);
    }
    EXPECT_EQ(MisWoundTriangles(m), 0);
}

// A sphere of radius 0.5 resting on the ground (y from 0 to 1), with a stalk on top as part 1.
Mesh Fruit() {
    MeshBuilder b;
    b.Add(shapes::Sphere(0.5f, 16, 12), {0, 0.5f, 0});
    // The stalk is 0.2 high around y 1.1, so it runs from 1.0 to 1.2 and touches the sphere's top;
    // the tests count on the total height of 1.2.
    b.Add(shapes::Cylinder(0.05f, 0.2f, 6), {0, 1.1f, 0});
    return b.Build();
}

// Builds a shape and reports the reason on failure. The check does not stop the test, so an empty
// shape is returned in place of reading an empty optional.
BlendShape Shape(const Mesh& m, BlendShapeDef def) {
    std::string why;
    auto s = BuildBlendShape(m, def, &why);
    EXPECT_TRUE(s.has_value()) << why;
    return s ? *s : BlendShape{};
}

Bounds BoundsOf(const std::vector<Vector3>& points, uint32_t first = 0, uint32_t count = UINT32_MAX) {
    Bounds b;
    // Written as i - first < count because first + count would overflow with the default count of
    // UINT32_MAX; i starts at first, so the subtraction cannot go below zero.
    for (uint32_t i = first; i < points.size() && i - first < count; ++i) b.Encapsulate(points[i]);
    return b;
}

TEST(MeshBuilderTest, SquashFlattensTowardTheBaseByWeight) {
    Mesh m = Fruit();
    BlendOp squash;
    squash.kind = BlendOp::Kind::Squash;
    squash.factor = 0.2f;
    squash.bulge = 1.0f;
    ASSERT_TRUE(m.AddBlendShape(Shape(m, {"Squash", {squash}})));
    ASSERT_EQ(m.GetBlendShapeIndex("Squash"), 0);

    std::vector<Vector3> p, n;
    // Weights run from 0 to 100, one for each blend shape in the order they were added.
    const float full[] = {100};
    m.Evaluate(full, p, n);
    const Bounds flat = BoundsOf(p);
    // The whole mesh spans y 0..1.2; at full weight it keeps its base and 0.2 of its height, and
    // spreads sideways by 1 / sqrt(0.2) to keep its volume.
    EXPECT_NEAR(flat.min.y, 0.0f, 1e-4f);
    // 1.2 x 0.2 = 0.24.
    EXPECT_NEAR(flat.max.y, 0.24f, 1e-4f);
    EXPECT_NEAR(flat.size().x, 1.0f / std::sqrt(0.2f), 1e-3f);
    // Flattened, the sphere's top faces straight up.
    const uint32_t top = 0;  // the first ring of a sphere is its top pole
    EXPECT_GT(n[top].y, 0.99f);

    const float half[] = {50};
    m.Evaluate(half, p, n);
    // Positions blend in a straight line, so half weight gives the middle of 1.2 and 0.24, which
    // is 0.72.
    EXPECT_NEAR(BoundsOf(p).max.y, 0.72f, 1e-4f);
    // A blend of two unit normals is shorter than 1 when they differ, so Evaluate has to normalise
    // the result again.
    for (const Vector3& normal : n) EXPECT_NEAR(glm::length(normal), 1.0f, 1e-4f);

    // The deformed bounds hold the fully squashed mesh.
    m.Evaluate(full, p, n);
    // p held the half-weight positions until the call above overwrote it; the bounds have to be
    // tested against the extreme pose.
    for (const Vector3& q : p) {
        EXPECT_TRUE(glm::all(glm::lessThanEqual(m.deformedBounds().min - 1e-5f, q)));
        EXPECT_TRUE(glm::all(glm::lessThanEqual(q, m.deformedBounds().max + 1e-5f)));
    }
}

TEST(MeshBuilderTest, StepsOnChosenPartsLeaveTheOthersExactlyAlone) {
    Mesh m = Fruit();
    BlendOp lift;
    lift.kind = BlendOp::Kind::Offset;
    lift.parts = {1};
    lift.offset = {0, 0.5f, 0};
    lift.rotation = {0, 0, 90};
    const BlendShape shape = Shape(m, {"Pop", {lift}});
    const MeshPart body = m.parts[0], stalk = m.parts[1];
    for (uint32_t v = body.firstVertex; v < body.firstVertex + body.vertexCount; ++v) {
        // Compared exactly, with no tolerance: a part that is not listed must get zero deltas, not
        // small rounding errors.
        EXPECT_EQ(shape.deltaPositions[v], Vector3(0, 0, 0));
        EXPECT_EQ(shape.deltaNormals[v], Vector3(0, 0, 0));
    }
    ASSERT_TRUE(m.AddBlendShape(shape));
    std::vector<Vector3> p, n;
    const float full[] = {100};
    m.Evaluate(full, p, n);
    // Turned on its side about its own centre (1.1) and lifted by 0.5.
    const Bounds moved = BoundsOf(p, stalk.firstVertex, stalk.vertexCount);
    // Turning about the part's own centre keeps it at 1.1, and the offset makes it 1.6. Turned
    // about the mesh's origin instead, the centre would end at y 0.5.
    EXPECT_NEAR(moved.center().y, 1.6f, 1e-4f);
    // The stalk's height of 0.2 now lies along x.
    EXPECT_NEAR(moved.size().x, 0.2f, 1e-4f);

    BlendOp badPart = lift;
    badPart.parts = {2};
    std::string why;
    // A part index out of range fails the whole shape with a reason and is not skipped; the valid
    // ones here are 0 and 1.
    EXPECT_FALSE(BuildBlendShape(m, {"Bad", {badPart}}, &why));
    EXPECT_EQ(why, "part 2 does not exist (the mesh has 2 parts)");
}

TEST(MeshBuilderTest, ToShapeReachesTheTargetAtFullWeight) {
    Mesh m = shapes::Sphere(0.5f, 12, 8);
    // The target is made from m itself by scaling, because deltas pair vertices by index: both
    // meshes need the same count in the same order.
    auto target =
        std::make_shared<Mesh>(MeshBuilder().Add(m, {0, 0, 0}, math::kIdentity, {2, 0.25f, 2}).Build());
    BlendOp to;
    to.kind = BlendOp::Kind::ToShape;
    to.target = target;
    ASSERT_TRUE(m.AddBlendShape(Shape(m, {"Flat", {to}})));
    std::vector<Vector3> p, n;
    const float full[] = {100};
    m.Evaluate(full, p, n);
    for (size_t v = 0; v < p.size(); ++v) EXPECT_TRUE(math::Approximately(p[v], target->positions[v], 1e-5f));

    // A box has 24 vertices, 4 for each of its 6 faces, which does not match the sphere, so no
    // pairing is possible.
    to.target = std::make_shared<Mesh>(shapes::Box());
    std::string why;
    EXPECT_FALSE(BuildBlendShape(m, {"Wrong", {to}}, &why));
    EXPECT_THAT(why, ::testing::HasSubstr("the target shape has 24 vertices"));
}

TEST(MeshBuilderTest, AddBlendShapeRefusesMismatchedOrTooManyShapes) {
    Mesh m = shapes::Box();
    std::string why;
    EXPECT_FALSE(m.AddBlendShape({"Short", std::vector<Vector3>(3), {}}, &why));
    EXPECT_EQ(why, "blend shape \"Short\" has 3 position deltas for 24 vertices");
    // The loop fills the mesh to its limit, and its empty third list shows that normal deltas may
    // be left out.
    for (int i = 0; i < Mesh::kMaxBlendShapes; ++i) {
        ASSERT_TRUE(m.AddBlendShape({"S" + std::to_string(i), std::vector<Vector3>(24), {}}));
    }
    // This shape has the right number of deltas, so only the limit can refuse it, and the count
    // stays as it was.
    EXPECT_FALSE(m.AddBlendShape({"Ninth", std::vector<Vector3>(24), {}}, &why));
    EXPECT_EQ(m.blendShapeCount(), Mesh::kMaxBlendShapes);
}

}  // namespace
}  // namespace rollover::testing

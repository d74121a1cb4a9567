/*
 * Turns a JSON descriptor into a Mesh with its blend shapes. ParseMesh drives the work: ReadParts
 * builds the whole mesh first, because ReadOp checks part indices and target vertex counts against
 * it. Each blend shape is then read, built from its steps and added before the next one is read.
 * The helpers report bad input by throwing DescriptorError through every level, and ParseMesh
 * alone catches it and turns it into the result's error text.
 */
#include "platform/render/MeshDescriptor.h"

#include "platform/render/DescriptorReader.h"
#include "platform/render/MeshBuilder.h"

namespace rollover {

namespace {

constexpr int kMaxSegments = 256;

// Reads just the keys that belong to the chosen shape and leaves the object open: ReadParts goes
// on reading name, placement and colour from the same object and calls Finish itself.
Mesh ReadShape(DescriptorObject& o) {
    const std::string shape = o.RequiredString("shape");
    if (shape == "sphere") {
        const float radius = o.Positive("radius", 0.5f);
        const int segments = o.Int("segments", 16, 3, kMaxSegments);
        const int rings = o.Int("rings", 12, 2, kMaxSegments);
        return shapes::Sphere(radius, segments, rings);
    }
    if (shape == "box") {
        const Vector3 size = o.Vec3("size", {1, 1, 1});
        // Written as a negated test so that a NaN side, for which every comparison is false, would
        // fail as well.
        if (!(size.x > 0 && size.y > 0 && size.z > 0)) o.Fail("size", "every side must be > 0");
        return shapes::Box(size, o.Int("divisions", 1, 1, 64));
    }
    if (shape == "cylinder") {
        const float radius = o.Positive("radius", 0.5f);
        const float height = o.Positive("height", 1.0f);
        const int segments = o.Int("segments", 16, 3, kMaxSegments);
        const int heightSegments = o.Int("heightSegments", 1, 1, kMaxSegments);
        // The default is the radius read above, so a cylinder without this key has straight sides;
        // 0 is accepted and brings the side to a point.
        const float top = o.NonNegative("topRadius", radius);
        const bool caps = o.Bool("caps", true);
        return shapes::Cylinder(radius, height, segments, heightSegments, top, caps);
    }
    if (shape == "cone") {
        const float radius = o.Positive("radius", 0.5f);
        const float height = o.Positive("height", 1.0f);
        const int segments = o.Int("segments", 16, 3, kMaxSegments);
        const int heightSegments = o.Int("heightSegments", 1, 1, kMaxSegments);
        return shapes::Cone(radius, height, segments, heightSegments);
    }
    if (shape == "capsule") {
        const float radius = o.Positive("radius", 0.5f);
        const float height = o.Positive("height", 2.0f);
        // The defaults take part in this check too: a radius of 1.5 with no height given fails,
        // since 2.0 is less than 3.0.
        if (height < 2 * radius) o.Fail("height", "must be at least twice the radius");
        const int segments = o.Int("segments", 16, 3, kMaxSegments);
        const int rings = o.Int("rings", 6, 1, kMaxSegments);
        return shapes::Capsule(radius, height, segments, rings);
    }
    if (shape == "torus") {
        const float radius = o.Positive("radius", 0.5f);
        const float tube = o.Positive("tube", 0.2f);
        const int segments = o.Int("segments", 24, 3, kMaxSegments);
        const int tubeSegments = o.Int("tubeSegments", 12, 3, kMaxSegments);
        return shapes::Torus(radius, tube, segments, tubeSegments);
    }
    if (shape == "plane") {
        const Vector2 size = o.Vec2("size", {1, 1});
        if (!(size.x > 0 && size.y > 0)) o.Fail("size", "both sides must be > 0");
        return shapes::Plane(size, o.Int("divisions", 1, 1, kMaxSegments));
    }
    // Fail must not return: no mesh is returned after it, and the branches of ReadOp likewise
    // carry on as if their checks had passed.
    o.Fail("shape",
           "unknown shape \"" + shape + "\" (expected sphere, box, cylinder, cone, capsule, torus or plane)");
}

// Serves both the mesh itself and the target of a toShape step. The array order matters, because
// an element's position in it is the index that a step's "parts" refers to.
Mesh ReadParts(DescriptorObject& root) {
    const auto parts = root.Array("parts");
    if (parts.empty()) root.Fail("parts", "needs at least one part");
    MeshBuilder builder;
    for (const auto& element : parts) {
        DescriptorObject o(element.value, element.pointer);
        Mesh shape = ReadShape(o);
        // Read after the shape because a part without a name takes the one its primitive was
        // given.
        const std::string name = o.String("name", shape.name);
        const Vector3 position = o.Vec3("position", {0, 0, 0});
        const Vector3 rotation = o.Vec3("rotation", {0, 0, 0});
        const Vector3 scale = o.Vec3("scale", {1, 1, 1});
        // A zero would flatten the part and leave its transform without an inverse. Negative
        // values pass; the builder turns the mirrored triangles round.
        if (scale.x == 0 || scale.y == 0 || scale.z == 0) o.Fail("scale", "no component may be 0");
        const Color color = o.Colour("color", Color::white);
        o.Finish();
        builder.Add(shape, position, math::Euler(rotation), scale, color, name);
    }
    return builder.Build();
}

int ReadAxis(DescriptorObject& o, int fallback) {
    // The fallback is an axis number turned into its letter, so 1 gives "y", and the default then
    // goes through the same tests as a written value.
    const std::string axis = o.String("axis", std::string(1, static_cast<char>('x' + fallback)));
    if (axis == "x") return 0;
    if (axis == "y") return 1;
    if (axis == "z") return 2;
    o.Fail("axis", "expected \"x\", \"y\" or \"z\"");
}

// Reads one deformation step and checks it against the finished mesh. It does not call Finish,
// because in the inline form the same object also holds the blend shape's name; the caller closes
// it.
BlendOp ReadOp(DescriptorObject& o, const Mesh& mesh) {
    BlendOp op;
    const std::string kind = o.RequiredString("op");
    // An empty list leaves op.parts empty, which selects the whole mesh.
    for (const auto& element : o.Array("parts")) {
        if (!element.value.is_number_integer())
            throw DescriptorError(element.pointer, "expected a part index");
        const int part = element.value.get<int>();
        if (part < 0 || part >= static_cast<int>(mesh.parts.size())) {
            throw DescriptorError(element.pointer, "no part " + std::to_string(part) + " (the mesh has " +
                                                       std::to_string(mesh.parts.size()) + ")");
        }
        op.parts.push_back(part);
    }
    // Keeps "not given" apart from a zero vector: an unset pivot becomes the centre of the moved
    // vertices, while [0, 0, 0] is the mesh origin. Raw asks the reader for the key even when it
    // is absent.
    auto optionalVec3 = [&](std::string_view key) -> std::optional<Vector3> {
        if (!o.Has(key)) {
            (void)o.Raw(key);
            return std::nullopt;
        }
        return o.Vec3(key, {});
    };
    if (kind == "squash") {
        op.kind = BlendOp::Kind::Squash;
        op.axis = ReadAxis(o, 1);
        op.factor = o.InRange("factor", 0.15f, 0.01f, 10.0f);
        op.bulge = o.NonNegative("bulge", 1.0f);
        // Left unset, the squash goes toward the lowest moved point; a written 0 is a real
        // position on the axis.
        if (o.Has("base")) op.base = o.Float("base", 0);
        (void)o.Raw("base");
    } else if (kind == "scale") {
        op.kind = BlendOp::Kind::Scale;
        op.scale = o.Vec3("scale", {1, 1, 1});
        op.pivot = optionalVec3("pivot");
    } else if (kind == "dent") {
        op.kind = BlendOp::Kind::Dent;
        op.center = o.Vec3("center", {0, 0, 0});
        op.radius = o.Positive("radius", 0.5f);
        op.depth = o.Float("depth", 0.2f);
        op.direction = o.Vec3("direction", {0, -1, 0});
        if (glm::length(op.direction) < 1e-6f) o.Fail("direction", "must not be zero");
    } else if (kind == "twist") {
        op.kind = BlendOp::Kind::Twist;
        op.axis = ReadAxis(o, 1);
        op.degrees = o.Float("degrees", 90.0f);
    } else if (kind == "bend") {
        op.kind = BlendOp::Kind::Bend;
        op.axis = ReadAxis(o, 1);
        op.degrees = o.InRange("degrees", 45.0f, -720.0f, 720.0f);
        // The default differs from BlendOp's own -y, which would run along the default y axis
        // instead of sideways to it.
        op.direction = o.Vec3("direction", {1, 0, 0});
    } else if (kind == "inflate") {
        op.kind = BlendOp::Kind::Inflate;
        op.amount = o.Float("amount", 0.1f);
    } else if (kind == "offset") {
        op.kind = BlendOp::Kind::Offset;
        op.offset = o.Vec3("offset", {0, 0, 0});
        op.rotation = o.Vec3("rotation", {0, 0, 0});
        op.pivot = optionalVec3("pivot");
    } else if (kind == "toShape") {
        op.kind = BlendOp::Kind::ToShape;
        const nlohmann::json* target = o.Raw("target");
        if (!target) o.Fail("target", "is required");
        // The target is an object with its own "parts" array, and the pointer passed along makes
        // errors inside it name their full place in the document.
        DescriptorObject t(*target, o.PointerOf("target"));
        auto shape = std::make_shared<Mesh>(ReadParts(t));
        t.Finish();
        // Positions are taken over vertex by vertex, so the counts must agree. Spheres with 16 and
        // 24 segments do not match, for example.
        if (shape->vertexCount() != mesh.vertexCount()) {
            o.Fail("target", "has " + std::to_string(shape->vertexCount()) + " vertices, the mesh has " +
                                 std::to_string(mesh.vertexCount()));
        }
        op.target = std::move(shape);
    } else {
        o.Fail("op", "unknown deformation \"" + kind +
                         "\" (expected squash, scale, dent, twist, bend, inflate, offset or toShape)");
    }
    return op;
}

}  // namespace

// Only DescriptorError becomes a result; other exceptions pass through to the caller. The mesh is
// stored in the result as the last step, so a failure anywhere leaves it null.
MeshLoadResult ParseMesh(const nlohmann::json& descriptor, std::string_view file) {
    MeshLoadResult result;
    try {
        DescriptorObject root(descriptor, "");
        auto mesh = std::make_shared<Mesh>(ReadParts(root));
        const auto shapes = root.Array("blendShapes");
        if (static_cast<int>(shapes.size()) > Mesh::kMaxBlendShapes) {
            root.Fail("blendShapes", "at most " + std::to_string(Mesh::kMaxBlendShapes) + " blend shapes");
        }
        for (const auto& element : shapes) {
            DescriptorObject s(element.value, element.pointer);
            BlendShapeDef def;
            def.name = s.RequiredString("name");
            if (def.name.empty()) s.Fail("name", "must not be empty");
            // Works for duplicates within the descriptor because each earlier shape has already
            // been added to the mesh.
            if (mesh->GetBlendShapeIndex(def.name) >= 0) s.Fail("name", "another blend shape has this name");
            if (s.Has("ops")) {
                for (const auto& opElement : s.Array("ops")) {
                    DescriptorObject o(opElement.value, opElement.pointer);
                    def.ops.push_back(ReadOp(o, *mesh));
                    o.Finish();
                }
                if (def.ops.empty()) s.Fail("ops", "needs at least one step");
            } else {
                // One step written inline with the name.
                def.ops.push_back(ReadOp(s, *mesh));
            }
            (void)s.Raw("ops");
            s.Finish();
            std::string why;
            auto shape = BuildBlendShape(*mesh, def, &why);
            // The order of the two tests matters: the shape is dereferenced only once it is known
            // to exist. Whichever call fails leaves its reason in why.
            if (!shape || !mesh->AddBlendShape(std::move(*shape), &why))
                throw DescriptorError(element.pointer, why);
        }
        root.Finish();
        // Checks the finished mesh as a whole, so a fault is reported with an empty pointer rather
        // than against one element.
        const std::string fault = mesh->Validate();
        if (!fault.empty()) throw DescriptorError("", fault);
        mesh->name = std::string(file);
        result.mesh = std::move(mesh);
    } catch (const DescriptorError& e) {
        result.error = e.Describe(file);
    }
    return result;
}

}  // namespace rollover

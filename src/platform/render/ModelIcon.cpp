// The icon is rasterised at twice its size with a depth buffer and box-filtered down, which gives
// smooth silhouettes for the cost of four samples a pixel. Triangles are drawn from both sides
// (content need not be closed), each lit by its interpolated normal: a wrapped key light from the
// upper left, a fill from below and a thin rim, so toy-like plastic reads well on any background.

#include "platform/render/ModelIcon.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <map>
#include <memory>

#include "platform/content/TemplateLibrary.h"
#include "platform/math/Math.h"
#include "platform/render/MeshDescriptor.h"

namespace rollover {

namespace {

// Lighting is worked out once per vertex, and the rasteriser blends the finished colours across
// each triangle. A smaller z is nearer to the camera.
struct Vertex {
    Vector3 p;  // view space: x right, y up, z away from the camera
    Color c;    // shaded
};

// All meshes of the model in one list; every three indices form a triangle.
struct IconMesh {
    std::vector<Vertex> vertices;
    std::vector<uint32_t> indices;
};

// A missing field and one that is not a string both give an empty string, which the loaders below
// treat as having no file.
std::string FieldString(const ComponentEntry& entry, const char* field) {
    auto it = entry.fields.find(field);
    return it != entry.fields.end() && it->is_string() ? it->get<std::string>() : std::string();
}

// Falls back to white, which leaves vertex colours unchanged, whenever the file or its colour
// cannot be used. Every element must be a number, but a fourth one is ignored: [0.9, 0.1, 0.1,
// 0.5] comes out with alpha 1.
Color MaterialColour(TemplateLibrary& content, const std::string& path) {
    json material;
    ContentError error;
    if (path.empty() || !content.ReadJson(path, material, error)) return Color::white;
    auto it = material.find("color");
    if (it == material.end() || !it->is_array() || it->size() < 3) return Color::white;
    for (const json& v : *it) {
        if (!v.is_number()) return Color::white;
    }
    return {(*it)[0].get<float>(), (*it)[1].get<float>(), (*it)[2].get<float>(), 1.0f};
}

// A vertex's colour under the icons' fixed lights, from its view-space normal.
Color Shade(const Vector3& normal, const Color& colour) {
    Vector3 n = math::Normalized(normal);
    // View z grows away from the camera, so a normal with positive z belongs to a back face;
    // turning it round lights both sides alike.
    if (n.z > 0) n = -n;  // the side facing the camera
    const Vector3 key = math::Normalized(Vector3(-0.55f, 0.7f, -0.45f));
    // Wrapping lets light reach past the edge: a dot product of 1 gives 1, 0 still gives about
    // 0.26, and -0.35 or less gives 0.
    const float wrapped = std::max(0.0f, (glm::dot(n, key) + 0.35f) / 1.35f);
    const float fill = std::max(0.0f, -n.y) * 0.12f;
    // Strongest where the surface is seen edge-on: 0.18 at n.z = 0, but only 0.0225 at n.z = -0.5.
    const float rim = std::pow(1.0f - std::abs(n.z), 3.0f) * 0.18f;
    // Ranges from 0.38 with no other light to 1.10 when facing the key light, hence the clamp
    // below. The rim is added after the multiplication, so it stays white on any colour.
    const float light = 0.38f + 0.72f * wrapped + fill;
    auto channel = [&](float c) { return std::clamp(c * light + rim, 0.0f, 1.0f); };
    return {channel(colour.r), channel(colour.g), channel(colour.b), 1.0f};
}

// Flattens a template's node tree into one view-space triangle list. Meshes and colours are kept
// by path, so a file used by many nodes is loaded once. It holds the library by reference and must
// not outlive it.
class Collector {
public:
    Collector(TemplateLibrary& content, const Matrix4& view) : content_(content), view_(view) {}

    // Adds the node and then its children, each child placed relative to its parent. The node's
    // own active flag is not looked at; an inactive child is skipped with everything below it. A
    // node without a mesh still passes its transform on.
    void Add(const TemplateNode& node, const Matrix4& parent) {
        const Matrix4 world = parent * math::TRS(node.position, node.rotation, node.scale);
        const ComponentEntry* filter = nullptr;
        const ComponentEntry* renderer = nullptr;
        for (const ComponentEntry& c : node.components) {
            // Components that are disabled or have no type do not count, so a node needs both an
            // enabled filter and an enabled renderer to be drawn.
            if (!c.type || !c.enabled) continue;
            if (c.type->name == "MeshFilter") filter = &c;
            if (c.type->name == "MeshRenderer") renderer = &c;
        }
        if (filter && renderer)
            AddMesh(FieldString(*filter, "mesh"), FieldString(*renderer, "material"), world);
        for (const TemplateNode& child : node.children) {
            if (child.active) Add(child, world);
        }
    }

    IconMesh scene;

private:
    // Failures are remembered as null, so a broken file is not read again for each node. The
    // returned pointer is owned by the map and stays valid as long as the collector.
    const Mesh* MeshAt(const std::string& path) {
        auto it = meshes_.find(path);
        if (it != meshes_.end()) return it->second.get();
        json descriptor;
        ContentError error;
        std::shared_ptr<Mesh> mesh;
        if (!path.empty() && content_.ReadJson(path, descriptor, error))
            mesh = ParseMesh(descriptor, path).mesh;
        return (meshes_[path] = std::move(mesh)).get();
    }

    Color ColourAt(const std::string& path) {
        auto it = colours_.find(path);
        if (it != colours_.end()) return it->second;
        return colours_[path] = MaterialColour(content_, path);
    }

    void AddMesh(const std::string& meshPath, const std::string& materialPath, const Matrix4& world) {
        const Mesh* mesh = MeshAt(meshPath);
        if (!mesh || mesh->positions.empty()) return;
        const Color tint = ColourAt(materialPath);
        const Matrix4 toView = view_ * world;
        // The inverse transpose keeps normals perpendicular under uneven scaling: with scale (2,
        // 1, 1), the normal (1, 1, 0) becomes (0.5, 1, 0) before it is normalised.
        const glm::mat3 normalMatrix = glm::transpose(glm::inverse(glm::mat3(toView)));
        // Mesh indices start at 0 for each mesh, so they are shifted by the vertices already
        // collected: after a mesh of 24 vertices, index 0 becomes 24.
        const auto base = static_cast<uint32_t>(scene.vertices.size());
        for (size_t i = 0; i < mesh->positions.size(); ++i) {
            Vertex v;
            v.p = Vector3(toView * Vector4(mesh->positions[i], 1.0f));
            // A vertex without a normal is lit as if it faced the camera.
            const Vector3 n = i < mesh->normals.size() ? math::Normalized(normalMatrix * mesh->normals[i])
                                                       : Vector3(0, 0, -1);
            const Color c = i < mesh->colors.size() ? mesh->colors[i] : Color::white;
            v.c = Shade(n, {c.r * tint.r, c.g * tint.g, c.b * tint.b, 1.0f});
            scene.vertices.push_back(v);
        }
        for (uint32_t index : mesh->indices) scene.indices.push_back(base + index);
    }

    TemplateLibrary& content_;
    Matrix4 view_;
    std::map<std::string, std::shared_ptr<Mesh>> meshes_;
    std::map<std::string, Color> colours_;
};

}  // namespace

// Draws the named object, or the whole template when the name is empty, into size * size pixels
// with the top row first. The pixels are cleared before anything can fail, so on false they are
// fully transparent and error holds the reason.
bool RenderModelIcon(TemplateLibrary& content, const ModelView& view, int size, std::vector<Rgba8>& pixels,
                     std::string& error) {
    pixels.assign(static_cast<size_t>(size) * static_cast<size_t>(size), Rgba8{0, 0, 0, 0});
    const std::shared_ptr<const Template> tmpl = content.TryGet(view.templatePath);
    if (!tmpl) {
        error = "model icon: no template " + view.templatePath;
        return false;
    }
    const TemplateNode* node = view.object.empty() ? &tmpl->root : tmpl->root.Find(view.object);
    if (!node) {
        error = "model icon: " + view.templatePath + " has no object " + view.object;
        return false;
    }
    // The camera turns by yaw about y and looks down by pitch; the view matrix is its inverse.
    const Matrix4 cameraRotation = glm::mat4_cast(math::Euler(view.pitch, view.yaw, 0));
    // For a pure rotation the transpose is the inverse.
    Collector collector(content, glm::transpose(cameraRotation));
    // The template is shared and const, so a copy is changed. Rotation and scale of the object
    // stay, while transforms of its ancestors are left out because the walk starts from the
    // identity.
    TemplateNode rootAtOrigin = *node;
    rootAtOrigin.position = {0, 0, 0};
    rootAtOrigin.active = true;
    collector.Add(rootAtOrigin, Matrix4(1.0f));
    IconMesh& scene = collector.scene;
    if (scene.indices.empty()) {
        error = "model icon: " + view.templatePath + " " + view.object + " has no mesh to draw";
        return false;
    }

    Vector3 lo(std::numeric_limits<float>::max()), hi(std::numeric_limits<float>::lowest());
    for (const Vertex& v : scene.vertices) {
        lo = glm::min(lo, v.p);
        hi = glm::max(hi, v.p);
    }
    const int samples = size * 2;
    // The lower limit avoids a division by zero when the model has no visible width or height.
    const float extent = std::max({hi.x - lo.x, hi.y - lo.y, 1e-4f});
    // Samples per world unit, with a margin: at size 64, extent 2 and zoom 1 it is 128 * 0.9 / 2 =
    // 57.6, so the longer side covers about 115 of 128 samples.
    const float scale = static_cast<float>(samples) * 0.9f * std::max(view.zoom, 0.01f) / extent;
    const float cx = (lo.x + hi.x) / 2, cy = (lo.y + hi.y) / 2;
    // Centres the model and flips y, because rows count downward. z passes through unscaled and
    // serves only for comparing depth.
    auto toScreen = [&](const Vector3& p) {
        return Vector3((p.x - cx) * scale + static_cast<float>(samples) / 2,
                       static_cast<float>(samples) / 2 - (p.y - cy) * scale, p.z);
    };

    const size_t count = static_cast<size_t>(samples) * static_cast<size_t>(samples);
    std::vector<float> depth(count, std::numeric_limits<float>::max());
    std::vector<Color> colour(count, Color(0, 0, 0, 0));
    for (size_t t = 0; t + 2 < scene.indices.size(); t += 3) {
        const Vertex& a = scene.vertices[scene.indices[t]];
        const Vertex& b = scene.vertices[scene.indices[t + 1]];
        const Vertex& c = scene.vertices[scene.indices[t + 2]];
        const Vector3 sa = toScreen(a.p), sb = toScreen(b.p), sc = toScreen(c.p);
        // Twice the signed area. Its sign depends on the winding, and dividing the weights by it
        // makes them positive inside the triangle either way. Edge-on triangles are skipped, as
        // they would divide by nearly zero.
        const float area = (sb.x - sa.x) * (sc.y - sa.y) - (sb.y - sa.y) * (sc.x - sa.x);
        if (std::abs(area) < 1e-8f) continue;
        const Color &ca = a.c, &cb = b.c, &cc = c.c;
        // The bounding box is cut to the image, which also keeps the buffer index in range when a
        // large zoom pushes the model over the edge.
        const int x0 = std::max(0, static_cast<int>(std::floor(std::min({sa.x, sb.x, sc.x}))));
        const int x1 = std::min(samples - 1, static_cast<int>(std::ceil(std::max({sa.x, sb.x, sc.x}))));
        const int y0 = std::max(0, static_cast<int>(std::floor(std::min({sa.y, sb.y, sc.y}))));
        const int y1 = std::min(samples - 1, static_cast<int>(std::ceil(std::max({sa.y, sb.y, sc.y}))));
        for (int y = y0; y <= y1; ++y) {
            for (int x = x0; x <= x1; ++x) {
                const float px = static_cast<float>(x) + 0.5f, py = static_cast<float>(y) + 0.5f;
                // Each weight is the area opposite its corner over the whole. For corners (0, 0),
                // (4, 0), (0, 4) and the sample (0.5, 0.5): wa = 12 / 16 = 0.75, and wb and wc are
                // 0.125 each.
                const float wa = ((sb.x - px) * (sc.y - py) - (sb.y - py) * (sc.x - px)) / area;
                const float wb = ((sc.x - px) * (sa.y - py) - (sc.y - py) * (sa.x - px)) / area;
                const float wc = 1.0f - wa - wb;
                if (wa < 0 || wb < 0 || wc < 0) continue;
                // Plain linear blending is exact here because the projection has no perspective.
                const float z = wa * sa.z + wb * sb.z + wc * sc.z;
                const size_t i =
                    static_cast<size_t>(y) * static_cast<size_t>(samples) + static_cast<size_t>(x);
                // At equal depth the triangle drawn first stays.
                if (z >= depth[i]) continue;
                depth[i] = z;
                colour[i] = {wa * ca.r + wb * cb.r + wc * cc.r, wa * ca.g + wb * cb.g + wc * cc.g,
                             wa * ca.b + wb * cb.b + wc * cc.b, 1.0f};
            }
        }
    }
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float r = 0, g = 0, b = 0, a = 0;
            for (int s = 0; s < 4; ++s) {
                // s walks the 2 by 2 block: s / 2 picks the row and s % 2 the column.
                const size_t i = static_cast<size_t>(y * 2 + s / 2) * static_cast<size_t>(samples) +
                                 static_cast<size_t>(x * 2 + s % 2);
                r += colour[i].r * colour[i].a;
                g += colour[i].g * colour[i].a;
                b += colour[i].b * colour[i].a;
                a += colour[i].a;
            }
            Rgba8& out = pixels[static_cast<size_t>(y) * static_cast<size_t>(size) + static_cast<size_t>(x)];
            // No sample was covered, so the pixel keeps its cleared value and the division by a
            // below is avoided.
            if (a <= 0) continue;
            // Colour is averaged over the covered samples only, so edges do not darken; coverage
            // goes into alpha. Three covered samples out of four give an alpha of 191.
            out = {static_cast<uint8_t>(std::lround(r / a * 255)),
                   static_cast<uint8_t>(std::lround(g / a * 255)),
                   static_cast<uint8_t>(std::lround(b / a * 255)),
                   static_cast<uint8_t>(std::lround(a / 4 * 255))};
        }
    }
    return true;
}

}  // namespace rollover

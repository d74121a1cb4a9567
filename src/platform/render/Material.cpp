/*
 * Holds a shader choice with named property values, and builds materials and textures from JSON
 * descriptors. Setters write to three separate lists, one per value type; the float and colour
 * getters look there first and then at the shader's declared defaults through info_, which
 * SetShader() keeps in step with the shader name. ParseMaterial() and ParseTexture() read through
 * DescriptorObject, whose faults are thrown from any depth and turned here into the error text of
 * the result. A texture can be named by path, or generated from an inline object by the same
 * routine that ParseTexture() uses.
 */
#include "platform/render/Material.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/render/DescriptorReader.h"
#include "platform/render/ResourceLibrary.h"

namespace rollover {

namespace {

template <class V>
const V* Find(const std::vector<std::pair<std::string, V>>& list, std::string_view key) {
    for (const auto& [k, v] : list) {
        if (k == key) return &v;
    }
    return nullptr;
}

// Replaces the value of an existing name, so a name occurs at most once per list.
template <class V>
void Put(std::vector<std::pair<std::string, V>>& list, std::string_view key, V value) {
    for (auto& [k, v] : list) {
        if (k == key) {
            v = std::move(value);
            return;
        }
    }
    list.emplace_back(std::string(key), std::move(value));
}

}  // namespace

Material::Material(std::string_view shader) {
    SetShader(shader);
}

// The stored property values survive a shader change. info_ becomes null for an unknown name, and
// the getters then fall back on fixed values.
void Material::SetShader(std::string_view shader) {
    shader_ = std::string(shader);
    info_ = FindShader(shader);
}

void Material::SetFloat(std::string_view property, float value) {
    Put(floats_, property, value);
}
void Material::SetColor(std::string_view property, const Color& value) {
    Put(colors_, property, value);
}
void Material::SetTexture(std::string_view property, std::shared_ptr<Texture> texture) {
    Put(textures_, property, std::move(texture));
}

// A value that was set wins whatever the shader declares. Otherwise the declared default counts
// only if the property is a float there; anything else gives 0.
float Material::GetFloat(std::string_view property) const {
    if (const float* v = Find(floats_, property)) return *v;
    const ShaderProperty* p = info_ ? info_->FindProperty(property) : nullptr;
    return p && p->type == PropertyType::Float ? p->defaultFloat : 0.0f;
}

Color Material::GetColor(std::string_view property) const {
    if (const Color* v = Find(colors_, property)) return *v;
    const ShaderProperty* p = info_ ? info_->FindProperty(property) : nullptr;
    return p && p->type == PropertyType::Color ? p->defaultColor : Color::white;
}

// There is no shader default for textures, so null means either never set or set to null.
std::shared_ptr<Texture> Material::GetTexture(std::string_view property) const {
    if (const auto* v = Find(textures_, property)) return *v;
    return nullptr;
}

bool Material::HasProperty(std::string_view property) const {
    return Find(floats_, property) || Find(colors_, property) || Find(textures_, property) ||
           (info_ && info_->FindProperty(property));
}

// Textures are shared with the other material, not duplicated, and the name is left as it is.
void Material::CopyFrom(const Material& other) {
    if (this == &other) return;
    SetShader(other.shader_);
    floats_ = other.floats_;
    colors_ = other.colors_;
    textures_ = other.textures_;
}

RenderQueue Material::renderQueue() const {
    return info_ ? info_->queue : RenderQueue::Opaque;
}

namespace {

// Each kind asks only for its own fields, so Finish() rejects the rest: softness on a checker is
// an unknown field. The generator runs before wrap and mipmaps are read because its settings serve
// as their defaults.
std::shared_ptr<Texture> ReadGeneratedTexture(DescriptorObject& o) {
    const std::string kind = o.RequiredString("generate");
    const int size = o.Int("size", 64, 1, 2048);
    std::shared_ptr<Texture> t;
    auto twoColours = [&](Color a, Color b) -> std::pair<Color, Color> {
        const auto colours = o.Array("colors");
        // An absent or empty colors array keeps the defaults of the kind; any other count than two
        // fails.
        if (colours.empty()) return {a, b};
        if (colours.size() != 2) o.Fail("colors", "expected two colours");
        return {ReadColour(colours[0].value, colours[0].pointer),
                ReadColour(colours[1].value, colours[1].pointer)};
    };
    if (kind == "solid") {
        t = textures::Solid(o.Colour("color", Color::white), std::min(size, 16));
    } else if (kind == "gradient") {
        const auto [from, to] = twoColours(Color::black, Color::white);
        const bool vertical = o.Bool("vertical", true);
        // Colours change along one axis only, so the other gets 2 pixels: size 64 gives 2 x 64
        // when vertical and 64 x 2 otherwise.
        t = textures::Gradient(vertical ? 2 : size, vertical ? size : 2, from, to, vertical);
    } else if (kind == "checker") {
        const auto [a, b] = twoColours(Color::white, Color(0.8f, 0.8f, 0.8f, 1));
        t = textures::Checker(size, o.Int("cells", 8, 1, 1024), a, b);
    } else if (kind == "noise") {
        const auto [a, b] = twoColours(Color::black, Color::white);
        const float scale = o.InRange("scale", 8, 1, 1024);
        t = textures::Noise(size, a, b, scale, static_cast<uint32_t>(o.Int("seed", 1, 0, 1 << 30)));
    } else if (kind == "disc") {
        const Color c = o.Colour("color", Color::white);
        t = textures::Disc(size, c, o.InRange("softness", 0.5f, 0, 1));
    } else if (kind == "splat") {
        const Color c = o.Colour("color", Color::white);
        t = textures::Splat(size, c, static_cast<uint32_t>(o.Int("seed", 1, 0, 1 << 30)));
    } else {
        o.Fail("generate",
               "unknown texture \"" + kind + "\" (expected solid, gradient, checker, noise, disc or splat)");
    }
    const std::string wrap = o.String("wrap", t->wrap == TextureWrap::Clamp ? "clamp" : "repeat");
    if (wrap != "repeat" && wrap != "clamp") o.Fail("wrap", "expected \"repeat\" or \"clamp\"");
    t->wrap = wrap == "clamp" ? TextureWrap::Clamp : TextureWrap::Repeat;
    const std::string filter = o.String("filter", "bilinear");
    if (filter != "bilinear" && filter != "point") o.Fail("filter", "expected \"bilinear\" or \"point\"");
    t->filter = filter == "point" ? TextureFilter::Point : TextureFilter::Bilinear;
    t->mipmaps = o.Bool("mipmaps", t->mipmaps);
    o.Finish();
    return t;
}

// A string is looked up in the current engine's TextureLibrary, so without an engine any path
// fails as not found; other values must be an object to generate from.
std::shared_ptr<Texture> ReadTexture(const nlohmann::json& value, const std::string& pointer) {
    if (value.is_string()) {
        const std::string path = value.get<std::string>();
        Engine* engine = Engine::CurrentOrNull();
        std::shared_ptr<Texture> t = engine ? engine->State<TextureLibrary>().Get(path) : nullptr;
        if (!t) throw DescriptorError(pointer, "no texture \"" + path + "\"");
        return t;
    }
    DescriptorObject o(value, pointer);
    return ReadGeneratedTexture(o);
}

// A property the shader does not declare passes; only a declared one of another type is refused.
void CheckType(const ShaderInfo& shader, const DescriptorObject& o, std::string_view section,
               const std::string& property, PropertyType wanted) {
    const ShaderProperty* p = shader.FindProperty(property);
    if (!p || p->type == wanted) return;
    // Indexed by the PropertyType value, so the order must follow that enum.
    static constexpr const char* kTypeNames[] = {"a float", "a colour", "a texture"};
    throw DescriptorError(o.PointerOf(section) + "/" + property,
                          "is " + std::string(kTypeNames[static_cast<int>(p->type)]) + " property of " +
                              std::string(shader.name));
}

}  // namespace

MaterialLoadResult ParseMaterial(const nlohmann::json& descriptor, std::string_view file) {
    MaterialLoadResult result;
    try {
        DescriptorObject root(descriptor, "");
        const std::string shaderName = root.String("shader", "Standard");
        const ShaderInfo* shader = FindShader(shaderName);
        if (!shader)
            root.Fail("shader",
                      "unknown shader \"" + shaderName + "\" (expected " + std::string(ShaderNames()) + ")");
        auto m = std::make_shared<Material>(shaderName);
        // Left unset when absent, so that GetColor() can still fall back on the shader's default.
        if (root.Has("color")) m->SetColor(root.Colour("color", Color::white));
        if (const nlohmann::json* t = root.Raw("mainTexture"))
            m->SetMainTexture(ReadTexture(*t, root.PointerOf("mainTexture")));
        (void)root.Raw("color");
        // Hands each entry to the reader with its own pointer, such as /floats/ followed by the
        // property name. A missing section is skipped.
        auto section = [&](std::string_view key, auto&& read) {
            const nlohmann::json* v = root.Raw(key);
            if (!v) return;
            if (!v->is_object()) root.Fail(key, "expected an object of properties");
            for (auto it = v->begin(); it != v->end(); ++it)
                read(it.key(), it.value(), root.PointerOf(key) + "/" + it.key());
        };
        section("floats", [&](const std::string& name, const nlohmann::json& v, const std::string& pointer) {
            CheckType(*shader, root, "floats", name, PropertyType::Float);
            m->SetFloat(name, ReadFloat(v, pointer));
        });
        section("colors", [&](const std::string& name, const nlohmann::json& v, const std::string& pointer) {
            CheckType(*shader, root, "colors", name, PropertyType::Color);
            m->SetColor(name, ReadColour(v, pointer));
        });
        section("textures",
                [&](const std::string& name, const nlohmann::json& v, const std::string& pointer) {
                    CheckType(*shader, root, "textures", name, PropertyType::Texture);
                    m->SetTexture(name, ReadTexture(v, pointer));
                });
        // Runs after the sections, since reading them is what marks their keys. The result gets
        // its material only once this passes, so a fault leaves it without one.
        root.Finish();
        m->name = std::string(file);
        result.material = std::move(m);
    } catch (const DescriptorError& e) {
        result.error = e.Describe(file);
    }
    return result;
}

TextureLoadResult ParseTexture(const nlohmann::json& descriptor, std::string_view file) {
    TextureLoadResult result;
    try {
        DescriptorObject o(descriptor, "");
        // A fault throws before the assignment, so the result then carries only the error.
        result.texture = ReadGeneratedTexture(o);
        result.texture->name = std::string(file);
    } catch (const DescriptorError& e) {
        result.error = e.Describe(file);
    }
    return result;
}

}  // namespace rollover

#pragma once
// Material: a shader (by name, from the fixed set in Shader.h) and named float, colour and texture
// properties. Shared materials come from MaterialLibrary by resource path and may be changed in
// place: every renderer drawing with one sees the change on the next frame.
//
//   {"shader": "Cutout", "color": [1, 0.8, 0.2], "mainTexture": {"generate": "noise", "size": 64},
//    "floats": {"_Cutoff": 0.3}, "colors": {"_Glow": [0.1, 0, 0]}}

#include <nlohmann/json.hpp>

#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Shader.h"
#include "platform/render/Texture.h"

namespace rollover {

class Material {
public:
    // An unknown shader name is kept (and reported by the renderer once); it draws as Standard.
    explicit Material(std::string_view shader = "Standard");

    std::string name;
    // The resource path of a shared material, empty for one made in code or copied.
    std::string resourcePath;

    [[nodiscard]] const std::string& shader() const { return shader_; }
    void SetShader(std::string_view shader);
    // nullptr when the name is not one of ours.
    [[nodiscard]] const ShaderInfo* shaderInfo() const { return info_; }

    // The main colour and texture ("_Color", "_Texture").
    [[nodiscard]] Color color() const { return GetColor("_Color"); }
    void SetColor(const Color& c) { SetColor("_Color", c); }
    [[nodiscard]] std::shared_ptr<Texture> mainTexture() const { return GetTexture("_Texture"); }
    void SetMainTexture(std::shared_ptr<Texture> t) { SetTexture("_Texture", std::move(t)); }

    void SetFloat(std::string_view property, float value);
    void SetColor(std::string_view property, const Color& value);
    void SetTexture(std::string_view property, std::shared_ptr<Texture> texture);
    // A property that was never set reads as the shader's default, else 0 / white / nullptr.
    [[nodiscard]] float GetFloat(std::string_view property) const;
    [[nodiscard]] Color GetColor(std::string_view property) const;
    [[nodiscard]] std::shared_ptr<Texture> GetTexture(std::string_view property) const;
    // Whether the property was set on this material or is one its shader reads.
    [[nodiscard]] bool HasProperty(std::string_view property) const;

    // Takes the other material's shader and every one of its properties (this material's own
    // properties are dropped first); keeps this material's name and resource path.
    void CopyFrom(const Material& other);

    [[nodiscard]] RenderQueue renderQueue() const;

    [[nodiscard]] const std::vector<std::pair<std::string, float>>& floats() const { return floats_; }
    [[nodiscard]] const std::vector<std::pair<std::string, Color>>& colors() const { return colors_; }
    [[nodiscard]] const std::vector<std::pair<std::string, std::shared_ptr<Texture>>>& textures() const {
        return textures_;
    }

private:
    std::string shader_;
    const ShaderInfo* info_ = nullptr;
    std::vector<std::pair<std::string, float>> floats_;
    std::vector<std::pair<std::string, Color>> colors_;
    std::vector<std::pair<std::string, std::shared_ptr<Texture>>> textures_;
};

struct MaterialLoadResult {
    std::shared_ptr<Material> material;  // null on failure
    std::string error;                   // "<file>: <json pointer>: <what is wrong>"
    explicit operator bool() const { return material != nullptr; }
};

struct TextureLoadResult {
    std::shared_ptr<Texture> texture;
    std::string error;
    explicit operator bool() const { return texture != nullptr; }
};

// Builds a material from its descriptor. Textures are either generated in place
// ({"generate": "checker", ...}, see ParseTexture) or resource paths looked up in the current
// engine's TextureLibrary.
[[nodiscard]] MaterialLoadResult ParseMaterial(const nlohmann::json& descriptor, std::string_view file);

// A generated texture: {"generate": "solid" | "gradient" | "checker" | "noise" | "disc" | "splat",
// "size": 64, "color"/"colors": ..., "wrap": "repeat" | "clamp", "filter": "bilinear" | "point",
// "mipmaps": true} plus the generator's own fields (cells, scale, seed, softness, vertical).
[[nodiscard]] TextureLoadResult ParseTexture(const nlohmann::json& descriptor, std::string_view file);

}  // namespace rollover

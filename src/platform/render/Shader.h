#pragma once
// The fixed set of shaders materials can name, with the properties each one reads and their
// defaults. A material stores any property it is given; the ones listed here are the ones that
// reach the screen.
//
//   Standard     lit, soft two-tone shading with a rim and a small highlight; vertex colours
//   Cutout       Standard, discarding pixels whose alpha is below _Cutoff
//   Transparent  Standard, alpha-blended (colour alpha times texture alpha), drawn back to front
//   Unlit        colour times texture times vertex colour, no lighting
//   Sky          vertical gradient for the camera background (RenderSettings::skybox)
//   Particles    camera-facing particle quads, alpha-blended, or added when _Additive is 1
//   Decal        Transparent for decals: lit, alpha-blended, pulled toward the camera
//   ImageEffect  two passes for Graphics::Blit: 0 blurs across by _BlurSize pixels, 1 blurs down
//                and grades (_Saturation, _Tint, _Vignette)
//   Blit         copies _Texture times _Color (one pass)

#include <cstdint>
#include <span>
#include <string_view>

#include "platform/math/Math.h"

namespace rollover {

enum class ShaderKind : uint8_t {
    Standard,
    Cutout,
    Transparent,
    Unlit,
    Sky,
    Particles,
    Decal,
    ImageEffect,
    Blit
};

enum class PropertyType : uint8_t { Float, Color, Texture };

struct ShaderProperty {
    std::string_view name;
    PropertyType type;
    float defaultFloat = 0;
    Color defaultColor{1, 1, 1, 1};  // textures default to white
};

// Draw order groups: opaque first, then the sky, then transparent things back to front.
enum class RenderQueue : uint8_t { Opaque, Transparent };

struct ShaderInfo {
    std::string_view name;
    ShaderKind kind;
    RenderQueue queue;
    int passCount;
    std::span<const ShaderProperty> properties;

    [[nodiscard]] const ShaderProperty* FindProperty(std::string_view property) const;
};

// The shader with this name, or nullptr.
[[nodiscard]] const ShaderInfo* FindShader(std::string_view name);
[[nodiscard]] const ShaderInfo& GetShader(ShaderKind kind);
// "Standard, Cutout, ..." for error messages.
[[nodiscard]] std::string_view ShaderNames();

}  // namespace rollover

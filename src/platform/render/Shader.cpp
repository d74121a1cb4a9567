/*
 * Holds the fixed table of shaders as constant data and answers lookups on it. Each ShaderInfo row
 * views one of the property arrays through a span, so the pointers and references handed out stay
 * valid for the whole run. Lookup by name scans the table and gives nullptr for an unknown name,
 * while lookup by kind indexes it directly.
 */
#include "platform/render/Shader.h"

#include <array>

namespace rollover {

namespace {

using P = ShaderProperty;
using T = PropertyType;

// Shared by Standard, Transparent and Decal, so a change here reaches all three. The 0 in _Glow
// only fills the defaultFloat slot to get to the colour.
constexpr P kLit[] = {
    {"_Color", T::Color},        {"_Texture", T::Texture}, {"_Glow", T::Color, 0, Color(0, 0, 0, 1)},
    {"_Shine", T::Float, 0.35f}, {"_Rim", T::Float, 0.3f},
};
constexpr P kCutout[] = {
    {"_Color", T::Color},        {"_Texture", T::Texture}, {"_Glow", T::Color, 0, Color(0, 0, 0, 1)},
    {"_Shine", T::Float, 0.35f}, {"_Rim", T::Float, 0.3f}, {"_Cutoff", T::Float, 0.5f},
};
constexpr P kUnlit[] = {{"_Color", T::Color}, {"_Texture", T::Texture}};
constexpr P kSky[] = {
    {"_TopColor", T::Color, 0, Color(0.32f, 0.62f, 0.96f, 1)},
    {"_HorizonColor", T::Color, 0, Color(0.86f, 0.94f, 1.0f, 1)},
    {"_BottomColor", T::Color, 0, Color(0.62f, 0.68f, 0.74f, 1)},
    {"_Falloff", T::Float, 0.7f},
};
constexpr P kParticles[] = {{"_Color", T::Color}, {"_Texture", T::Texture}, {"_Additive", T::Float, 0}};
constexpr P kImageEffect[] = {
    {"_Texture", T::Texture},        {"_BlurSize", T::Float, 1.5f},  {"_Tint", T::Color},
    {"_Saturation", T::Float, 1.0f}, {"_Vignette", T::Float, 0.35f},
};

// Rows must stay in the order of ShaderKind, because GetShader uses the kind as the index: Sky is
// 4 in the enum and the fifth row here. A new shader must also be added to ShaderNames by hand.
constexpr std::array kShaders = {
    ShaderInfo{"Standard", ShaderKind::Standard, RenderQueue::Opaque, 1, kLit},
    ShaderInfo{"Cutout", ShaderKind::Cutout, RenderQueue::Opaque, 1, kCutout},
    ShaderInfo{"Transparent", ShaderKind::Transparent, RenderQueue::Transparent, 1, kLit},
    ShaderInfo{"Unlit", ShaderKind::Unlit, RenderQueue::Opaque, 1, kUnlit},
    ShaderInfo{"Sky", ShaderKind::Sky, RenderQueue::Opaque, 1, kSky},
    ShaderInfo{"Particles", ShaderKind::Particles, RenderQueue::Transparent, 1, kParticles},
    ShaderInfo{"Decal", ShaderKind::Decal, RenderQueue::Transparent, 1, kLit},
    ShaderInfo{"ImageEffect", ShaderKind::ImageEffect, RenderQueue::Opaque, 2, kImageEffect},
    ShaderInfo{"Blit", ShaderKind::Blit, RenderQueue::Opaque, 1, kUnlit},
};

}  // namespace

const ShaderProperty* ShaderInfo::FindProperty(std::string_view property) const {
    for (const ShaderProperty& p : properties) {
        if (p.name == property) return &p;
    }
    return nullptr;
}

const ShaderInfo* FindShader(std::string_view name) {
    for (const ShaderInfo& s : kShaders) {
        if (s.name == name) return &s;
    }
    return nullptr;
}

const ShaderInfo& GetShader(ShaderKind kind) {
    return kShaders[static_cast<size_t>(kind)];
}

std::string_view ShaderNames() {
    return "Standard, Cutout, Transparent, Unlit, Sky, Particles, Decal, ImageEffect, Blit";
}

}  // namespace rollover

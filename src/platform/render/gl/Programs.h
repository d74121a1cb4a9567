#pragma once
// The renderer's GLSL ES 3.0 programs, compiled on first use, with the uniform locations it sets.

#include <array>
#include <string>

#include "platform/render/Shader.h"
#include "platform/render/gl/Gl.h"

namespace rollover::gl {

// Vertex attribute locations shared by all mesh programs.
enum Attribute : GLuint {
    kPosition = 0,
    kNormal = 1,
    kColor = 2,
    kUv = 3,
    kModel0 = 4,     // three rows of the 3x4 object-to-world matrix
    kNormal0 = 7,    // three rows of the normal matrix
    kWeights0 = 10,  // blend-shape weights 0-3 and 4-7, as 0..1
    kWeights1 = 11,
    kInstanceColor = 12,
};

// Particle vertices.
enum ParticleAttribute : GLuint { kCenter = 0, kCorner = 1, kParticleColor = 2, kSize = 3 };

// 2D batch vertices (Batch2D.h).
enum BatchAttribute : GLuint { kBatchPosition = 0, kBatchUv = 1, kBatchColor = 2 };

// "Plain" variants are for materials without a main texture (no texture read per pixel).
enum class ProgramId : uint8_t {
    Standard,
    StandardPlain,
    Cutout,
    Transparent,
    TransparentPlain,
    Unlit,
    UnlitPlain,
    Decal,
    Sky,
    Particles,
    ParticlesPlain,
    Shadow,
    Blit,
    BlurAcross,
    BlurDownAndGrade,
    Batch2D,  // screen-space triangles: vertex colour times the texture
    Count
};

struct Program {
    GLuint id = 0;
    // Mesh programs.
    GLint viewProjection = -1, shapeDeltas = -1, shapeCount = -1, vertexCount = -1;
    GLint color = -1, mainTex = -1, lightDir = -1, lightColor = -1, ambient = -1, cameraPos = -1;
    GLint emission = -1, gloss = -1, rim = -1, cutoff = -1;
    // Sky.
    GLint skyColor = -1, horizonColor = -1, groundColor = -1, exponent = -1;
    GLint rayForward = -1, rayRight = -1, rayUp = -1;
    // Particles.
    GLint view = -1, projection = -1, model = -1;
    // Shadows.
    GLint shadowColor = -1;
    // Image effects.
    GLint texel = -1, blurSize = -1, tint = -1, saturation = -1, vignette = -1, cameraDepth = -1;
    // 2D batches: the screen size in pixels.
    GLint screen = -1;
};

class Programs {
public:
    Programs() = default;
    Programs(const Programs&) = delete;
    Programs& operator=(const Programs&) = delete;
    ~Programs();

    // The program, compiled and linked on first use; nullptr (with `error` set) if that failed.
    [[nodiscard]] const Program* Get(ProgramId id);
    [[nodiscard]] const std::string& error() const { return error_; }

    // The program that draws a mesh with a material of this shader (textured or not).
    [[nodiscard]] static ProgramId ForShader(ShaderKind kind, bool textured);
    // Whether the program reads a texture on unit 0.
    [[nodiscard]] static bool Samples(ProgramId id);

private:
    std::array<Program, static_cast<size_t>(ProgramId::Count)> programs_{};
    std::array<bool, static_cast<size_t>(ProgramId::Count)> failed_{};
    std::string error_;
};

}  // namespace rollover::gl

#pragma once
// Internal state of RenderSystem, shared by RenderSystem.cpp (frames, cameras, image effects,
// read-back) and SceneDraw.cpp (uploads and the drawing of one camera's view).

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <typeindex>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "platform/math/Math.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderTexture.h"
#include "platform/render/Texture.h"
#include "platform/render/gl/GpuObjects.h"
#include "platform/render/gl/Programs.h"

namespace rollover {

class Camera;
class Component;
class Object;
class Renderer;
class Window;
struct RenderWorld;
class PoseHistory;
struct AlphaMask;
class Batch2D;
struct CameraView;

namespace gl {
// Points the instance attributes of the bound vertex array at the instance buffer, starting at
// this instance record.
void PointInstanceAttributes(size_t firstInstance);
// Components the renderer reads itself (renderers, cameras, lights, particles, decals, mesh
// filters), as opposed to those on a camera that may post-process its image.
bool IsRenderComponent(const Component* c);
// Uploads `base` (`channels` bytes per pixel, rows packed) as level 0 of the bound texture, and
// each smaller level as the mean of the 2 x 2 texels above it (the last row or column of an odd
// side counted twice), down to 1 x 1.
void UploadWithMipmaps(GLenum internalFormat, GLenum format, int channels, int width, int height,
                       const uint8_t* base);
}  // namespace gl

// The fixed-function side of a draw as the driver sees it. A software rasteriser builds its
// pixel pipeline for each new combination of program, blending, depth, target and sampling the
// first time it is drawn with, which takes tens of milliseconds; the warm-up draws each one the
// renderer uses once, a few per frame, before a scene needs it.
enum class DrawBlend : uint8_t { None, Alpha, AlphaSeparate, Additive };
enum class DrawDepth : uint8_t { Off, Write, Test, TestFar };
enum class TargetKind : uint8_t { Screen, Depth, DepthTexture, NoDepth };
// How the main texture is sampled (0 when the program reads none), and blend shapes.
enum TextureBits : uint8_t {
    kMipmaps = 1,
    kPoint = 2,
    kTrilinear = 4,
    kRepeat = 8,
    kPowerOfTwo = 16,
    kMask = 32,
    kDeformed = 64,
};

struct DrawKey {
    gl::ProgramId program = gl::ProgramId::Standard;
    DrawBlend blend = DrawBlend::None;
    DrawDepth depth = DrawDepth::Off;
    TargetKind target = TargetKind::Screen;
    uint8_t texture = 0;

    [[nodiscard]] uint32_t Packed() const {
        return static_cast<uint32_t>(program) | static_cast<uint32_t>(blend) << 8 |
               static_cast<uint32_t>(depth) << 12 | static_cast<uint32_t>(target) << 16 |
               static_cast<uint32_t>(texture) << 24;
    }
    [[nodiscard]] std::string Describe() const;
};

// The sampling bits of a texture as the renderer uploads it.
uint8_t TextureBitsOf(const Texture& texture);
// The sampling bits of a render target's colour read by a blit.
uint8_t TargetTextureBits(int width, int height);
// The sampling bits of a 2D batch's alpha mask (text).
uint8_t MaskBits(const AlphaMask& mask);

// One renderer (or decal) as a camera draws it.
struct DrawItem {
    const Mesh* mesh = nullptr;
    gl::GpuMesh* gpu = nullptr;
    const Material* material = nullptr;
    gl::ProgramId program = gl::ProgramId::Standard;
    Matrix4 model{1.0f};
    std::span<const float> weights;
    Color tint = Color::white;
    bool mirrored = false;
    bool deformed = false;
    bool decal = false;
    float viewDepth = 0;
};

// An instance record as the mesh vertex shader reads it (see Programs.cpp).
struct InstanceRecord {
    float model[12];
    float normal[9];
    float weights[8];
    float color[4];
};

struct ParticleRange {
    const class ParticleSystem* system = nullptr;
    size_t firstVertex = 0;
    size_t quadCount = 0;
    Matrix4 model{1.0f};
    Vector3 center{0, 0, 0};
    int layer = 0;
};

struct RenderSystem::Impl {
    explicit Impl(Window& w);
    ~Impl();

    // --- uploads (SceneDraw.cpp) ---
    gl::GpuMesh* EnsureMesh(const Mesh& mesh);
    GLuint EnsureTexture(const Texture* texture);
    gl::GpuTarget* EnsureTarget(RenderTexture& target);
    void BindTarget(RenderTexture& target);
    GLuint EnsureMask(const AlphaMask& mask);

    // --- 2D batches (Draw2D.cpp) ---
    bool Draw2D(const Batch2D& batch, float screenWidth, float screenHeight);

    // --- drawing (SceneDraw.cpp) ---
    void BuildParticles(Engine& engine, RenderWorld& world);
    // One camera's view into its target, pass by pass: clear, gather (cull and sort), instance
    // upload, opaque batches, sky, blob shadows, then transparent meshes, decals and particles.
    void DrawCamera(Engine& engine, Camera& camera, RenderTexture& target);
    void ClearView(const Camera& camera);
    void GatherView(const RenderWorld& world, CameraView& view);
    void UploadInstances(const CameraView& view);
    void DrawOpaquePass(CameraView& view);
    void DrawTransparentPass(CameraView& view);
    const gl::Program* PrepareView(CameraView& view, gl::ProgramId id);
    // Draws list[first, last), which share one batch key, as one instanced call.
    void DrawRun(CameraView& view, const std::vector<DrawItem>& list, size_t first, size_t last,
                 size_t firstInstance);
    void DrawParticles(const ParticleRange& range, const Matrix4& view, const Matrix4& projection);
    void DrawShadows(const std::vector<Bounds>& casters, const Matrix4& viewProjection);
    void DrawSky(const Material& sky, const Camera& camera, const Quaternion& rotation, float aspect);
    void ApplyMaterial(const gl::Program& p, const Material& m);
    const gl::Program* UseProgram(gl::ProgramId id);
    const Material& MaterialOr(const Material* m, const Material& fallback);
    void ResetState();

    // --- warm-up (WarmUp.cpp) ---
    // Records a draw about to be made with the current target; a state not warmed before counts
    // as cold.
    void NoteDraw(gl::ProgramId program, DrawBlend blend, DrawDepth depth, uint8_t texture);
    // Draws nothing visible with this state, so the driver builds its pipeline now.
    void WarmDraw(const DrawKey& key);
    RenderTexture& WarmTarget(TargetKind kind);
    GLuint WarmTexture(uint8_t bits);
    void EnsureBatchVao();

    // --- frames and effects (RenderSystem.cpp) ---
    void Blit(RenderTexture& source, RenderTexture& destination, const Material* material, int pass);
    Matrix4 PoseOf(const Object& o) const;
    void PosesOfCamera(const Camera& c, Vector3& position, Quaternion& rotation) const;

    Window& window;
    gl::GpuContext context;
    gl::Programs programs;
    std::string error;

    GLuint emptyVao = 0;
    GLuint instanceBuffer = 0;
    GLuint particleVao = 0, particleBuffer = 0, particleIndexBuffer = 0;
    size_t particleIndexQuads = 0;
    GLuint shadowVao = 0, shadowBuffer = 0;
    GLuint skyVao = 0, skyBuffer = 0;
    GLsizei skyVertexCount = 0;
    GLuint batchVao = 0, batchBuffer = 0;  // made with the first 2D batch

    std::unique_ptr<RenderTexture> screen;
    std::unique_ptr<RenderTexture> sceneTarget;  // a camera's image before its effects
    std::shared_ptr<Texture> white;
    std::shared_ptr<Material> defaultMaterial, particleMaterial, decalMaterial;

    std::vector<InstanceRecord> instances;
    std::vector<ParticleRange> particleRanges;
    std::vector<float> particleVertices;
    std::vector<float> shadowVertices;
    std::unordered_map<std::type_index, bool> effectTypes;  // type -> implements OnRenderImage
    std::unordered_set<std::string> warnedShaders;

    // Per frame.
    Engine* engine = nullptr;
    PoseHistory* poses = nullptr;
    float alpha = 1.0f;
    Vector3 lightDir{0, -1, 0};  // direction light travels
    Color lightColor = Color::white;
    Color ambient = Color::white;
    GLuint cameraDepthTexture = 0;
    bool instancing = true;
    RenderStats stats;

    TargetKind boundTarget = TargetKind::Screen;
    std::unordered_set<uint32_t> seenKeys;  // states the driver has built (warmed or drawn)
    std::vector<DrawKey> coldKeys;          // states first met by a real draw
    std::vector<DrawKey> warmQueue;
    size_t warmNext = 0;
    std::unique_ptr<RenderTexture> warmTargets[4];
    std::unordered_map<uint8_t, std::shared_ptr<Texture>> warmTextures;
    std::shared_ptr<Mesh> warmMesh;

    struct Overlay {
        int id;
        int order;
        std::function<void(Engine&, int, int)> draw;
        std::function<uint64_t(Engine&)> signature;  // null: changes every frame
    };
    std::vector<Overlay> overlays;
    int nextOverlayId = 1;
    // FrameChanged's hash of the frame it last looked at; empty when that frame changes anyway.
    std::optional<uint64_t> drawnSignature;
};

}  // namespace rollover

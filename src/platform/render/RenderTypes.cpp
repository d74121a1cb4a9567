/*
 * Turns JSON content into render data: descriptors become shared materials and meshes, component
 * fields are filled through the registry, and scene files set the render settings. A path in a
 * material or mesh field goes from the codec's Read through LoadMaterial or LoadMesh to
 * LoadResource, which answers from the current engine's library or parses the descriptor and
 * registers the result there. Failures come back as a ContentError, which FailWith turns into one
 * message at the field's path. RegisterRenderTypes ties the names used in content to the C++
 * members and passes the scene settings to a separate registration.
 */
#include "platform/render/RenderTypes.h"

#include "platform/content/SceneFiles.h"
#include "platform/content/TemplateLibrary.h"
#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalReceiver.h"
#include "platform/render/DecalSpawner.h"
#include "platform/render/Light.h"
#include "platform/render/MeshDescriptor.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/ResourceLibrary.h"
#include "platform/render/SkinnedMeshRenderer.h"

namespace rollover {

namespace {
// Looks in the library first, so a path already registered is not parsed again and its callers
// share one object. `parse` answers a pair: the loaded object, or null with the message in the
// second half. On failure the result is null and `error` is filled.
template <class T, class Parse>
std::shared_ptr<T> LoadResource(ResourceLibrary<T>& library, const std::string& path, ContentError& error,
                                Parse parse) {
    if (library.Contains(path)) return library.Get(path);
    TemplateLibrary& content = TemplateLibrary::Current();
    json descriptor;
    if (!content.ReadJson(path, descriptor, error)) return nullptr;
    auto result = parse(descriptor, content.FileOf(path));
    if (!result.first) {
        // The JSON path stays empty because the parser answers one message for the whole
        // descriptor; FailWith tests for that when it decides whether the file still has to be
        // named.
        error = {content.FileOf(path), "", result.second};
        return nullptr;
    }
    // Registered only after a successful parse, so a bad descriptor leaves no entry behind and the
    // next request for the path reads it again.
    library.Register(path, result.first);
    return result.first;
}

// Errors of the descriptor parsers already name the file; keep them whole.
bool FailWith(ReadContext& ctx, const std::string& path, const ContentError& error) {
    // A message is passed on as it is when it starts with the file name (find gives 0) and there
    // is no JSON path. With the file "a.json", "a.json: bad colour" stays whole, while "bad
    // colour" goes through ToString. An error without a file has just its message to give.
    return ctx.Fail(path, error.jsonPath.empty() && !error.file.empty() && error.message.find(error.file) == 0
                              ? error.message
                              : (error.file.empty() ? error.message : error.ToString()));
}
}  // namespace

std::shared_ptr<Material> LoadMaterial(const std::string& path, ContentError& error) {
    return LoadResource(Engine::Current().State<MaterialLibrary>(), path, error,
                        [](const json& j, const std::string& file) {
                            // Repacked as a pair because the material and mesh results name their
                            // pointers differently, while LoadResource reads first and second.
                            MaterialLoadResult r = ParseMaterial(j, file);
                            return std::make_pair(r.material, r.error);
                        });
}

std::shared_ptr<Mesh> LoadMesh(const std::string& path, ContentError& error) {
    return LoadResource(Engine::Current().State<MeshLibrary>(), path, error,
                        [](const json& j, const std::string& file) {
                            MeshLoadResult r = ParseMesh(j, file);
                            return std::make_pair(r.mesh, r.error);
                        });
}

// JSON null is valid and clears the field. A value of another type than string fails with `out`
// untouched, but a path that does not load leaves `out` null, since the result is assigned before
// it is tested.
bool FieldCodec<std::shared_ptr<Material>>::Read(const json& j, std::shared_ptr<Material>& out,
                                                 ReadContext& ctx, const std::string& path) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    if (!j.is_string()) return ctx.Fail(path, "expected a material path");
    ContentError error;
    out = LoadMaterial(j.get<std::string>(), error);
    return out ? true : FailWith(ctx, path, error);
}

bool FieldCodec<std::shared_ptr<Mesh>>::Read(const json& j, std::shared_ptr<Mesh>& out, ReadContext& ctx,
                                             const std::string& path) {
    if (j.is_null()) {
        out = nullptr;
        return true;
    }
    // Checked before the get below, which would throw on a value that is not a string.
    if (!j.is_string()) return ctx.Fail(path, "expected a mesh path");
    ContentError error;
    out = LoadMesh(j.get<std::string>(), error);
    return out ? true : FailWith(ctx, path, error);
}

// Both keys are optional, and a missing one keeps what `out` already held: {"time": 0.5} changes
// the time and leaves the count. Values are written straight into `out`, so a failed read can
// leave it partly changed.
bool FieldCodec<ParticleBurst>::Read(const json& j, ParticleBurst& out, ReadContext& ctx,
                                     const std::string& path) {
    if (!j.is_object()) return ctx.Fail(path, "expected {\"time\": seconds, \"count\": particles}");
    // Unknown keys are refused before any value is read, so a misspelt "cuont" is reported at its
    // own path instead of quietly leaving the count as it was.
    for (auto it = j.begin(); it != j.end(); ++it) {
        if (it.key() != "time" && it.key() != "count")
            return ctx.Fail(JoinPath(path, it.key()), "unknown key");
    }
    if (auto t = j.find("time");
        t != j.end() && !FieldCodec<float>::Read(*t, out.time, ctx, JoinPath(path, "time"))) {
        return false;
    }
    if (auto c = j.find("count");
        c != j.end() && !FieldCodec<int>::Read(*c, out.count, ctx, JoinPath(path, "count"))) {
        return false;
    }
    // Tested after both reads, so values kept from `out` are checked too. Zero is accepted for
    // either.
    if (out.time < 0 || out.count < 0) return ctx.Fail(path, "time and count must not be negative");
    // The limit itself is allowed; it is the same bound that maxParticles has in
    // RegisterRenderTypes.
    if (out.count > kMaxParticlesLimit)
        return ctx.Fail(JoinPath(path, "count"),
                        "at most " + std::to_string(kMaxParticlesLimit) + " particles");
    return true;
}

namespace {
// A scene setting: checked when the scene file is read, applied when the scene is built.
template <class V>
void Setting(const std::string& key, V RenderSettings::*field) {
    // The member pointer is captured by value because the callback runs after Setting has
    // returned.
    RegisterSceneSetting(key, [field](const json& value, Scene* scene, ContentError& error) {
        ReadContext ctx;
        // Read into a local first, so a value that fails to parse leaves the current settings
        // unchanged.
        V v{};
        if (!FieldCodec<V>::Read(value, v, ctx, "")) {
            error = ctx.error;
            return false;
        }
        // A null scene means check only. The scene pointer serves just as that switch; the value
        // goes to the current RenderSettings.
        if (scene) RenderSettings::Current().*field = v;
        return true;
    });
}
}  // namespace

// The strings are the names content files use, so changing one breaks the files that contain it,
// while a C++ member can be renamed freely if its pointer here follows.
void RegisterRenderTypes(ComponentRegistry& registry) {
    registry.Enum<CameraClearFlags>("CameraClearFlags", {{"Sky", CameraClearFlags::Sky},
                                                         {"SolidColor", CameraClearFlags::SolidColor},
                                                         {"DepthOnly", CameraClearFlags::DepthOnly},
                                                         {"Nothing", CameraClearFlags::Nothing}});
    registry.Enum<FieldOfViewAxis>("FieldOfViewAxis", {{"Vertical", FieldOfViewAxis::Vertical},
                                                       {"LongerSide", FieldOfViewAxis::LongerSide}});
    registry.Enum<DepthTextureMode>(
        "DepthTextureMode", {{"None", DepthTextureMode::None}, {"Depth", DepthTextureMode::Depth}}, true);
    registry.Enum<ParticleSpace>("ParticleSpace",
                                 {{"Local", ParticleSpace::Local}, {"World", ParticleSpace::World}});

    registry.Add<MeshFilter>("MeshFilter").Field("mesh", &MeshFilter::mesh);
    // The material goes through sharedMaterial and SetSharedMaterial rather than material(), which
    // would give the renderer a private copy just for being read.
    registry.Add<Renderer>("Renderer")
        .Field("castShadows", &Renderer::castShadows)
        .Property<std::shared_ptr<Material>>("material", &Renderer::sharedMaterial,
                                             &Renderer::SetSharedMaterial);
    registry.Add<MeshRenderer, Renderer>("MeshRenderer");
    registry.Add<SkinnedMeshRenderer, Renderer>("SkinnedMeshRenderer")
        .Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh)
        .Property<std::vector<float>>("blendShapeWeights", &SkinnedMeshRenderer::blendShapeWeights,
                                      &SkinnedMeshRenderer::SetBlendShapeWeights);
    // The culling mask is unsigned in the camera but an int in content. The casts keep all 32
    // bits: a mask with every bit set is written as -1 and reads back as 0xFFFFFFFF.
    registry.Add<Camera>("Camera")
        .Field("depth", &Camera::depth)
        .Property<int>(
            "cullingMask", [](const Camera& c) { return static_cast<int>(c.cullingMask); },
            [](Camera& c, int mask) { c.cullingMask = static_cast<uint32_t>(mask); })
        .Field("clearFlags", &Camera::clearFlags)
        .Field("backgroundColor", &Camera::backgroundColor)
        .Field("fieldOfView", &Camera::fieldOfView)
        .Field("fieldOfViewAxis", &Camera::fieldOfViewAxis)
        .Field("narrowestFrame", &Camera::narrowestFrame)
        .Field("nearClipPlane", &Camera::nearClipPlane)
        .Field("farClipPlane", &Camera::farClipPlane)
        .Field("depthTextureMode", &Camera::depthTextureMode);
    registry.Add<Light>("Light").Field("color", &Light::color).Field("intensity", &Light::intensity);
    registry.Add<ParticleSystem>("ParticleSystem")
        .Field("duration", &ParticleSystem::duration)
        .Field("loop", &ParticleSystem::loop)
        .Field("playOnAwake", &ParticleSystem::playOnAwake)
        .Field("startLifetime", &ParticleSystem::startLifetime)
        .Field("startSpeed", &ParticleSystem::startSpeed)
        .Field("startSize", &ParticleSystem::startSize)
        .Field("startColor", &ParticleSystem::startColor)
        .Field("randomColor", &ParticleSystem::randomColor)
        .Field("startColor2", &ParticleSystem::startColor2)
        .Field("variation", &ParticleSystem::variation)
        .Field("gravityModifier", &ParticleSystem::gravityModifier)
        .FieldInRange("maxParticles", &ParticleSystem::maxParticles, 1, kMaxParticlesLimit)
        .Field("emissionRate", &ParticleSystem::emissionRate)
        .Field("bursts", &ParticleSystem::bursts)
        .Field("shapeAngle", &ParticleSystem::shapeAngle)
        .Field("shapeRadius", &ParticleSystem::shapeRadius)
        .Field("colorOverLifetime", &ParticleSystem::colorOverLifetime)
        .Field("lifetimeStartColor", &ParticleSystem::lifetimeStartColor)
        .Field("lifetimeEndColor", &ParticleSystem::lifetimeEndColor)
        .Field("endSizeScale", &ParticleSystem::endSizeScale)
        .Field("simulationSpace", &ParticleSystem::simulationSpace)
        .Field("material", &ParticleSystem::material)
        .Operation("Play", &ParticleSystem::Play)
        .Operation("Clear", &ParticleSystem::Clear);
    registry.Add<Decal>("Decal")
        .Field("material", &Decal::material)
        .Field("color", &Decal::color)
        .Field("size", &Decal::size);
    registry.Add<DecalReceiver>("DecalReceiver");
    registry.Add<DecalSpawner>("DecalSpawner")
        .Field("material", &DecalSpawner::material)
        .Field("color", &DecalSpawner::color)
        .Field("size", &DecalSpawner::size)
        .Field("radius", &DecalSpawner::radius)
        .Field("randomRotation", &DecalSpawner::randomRotation);

    // The value type is deduced from each member, which selects the FieldCodec that reads it; a
    // new setting therefore needs a codec for its type.
    Setting("ambientLight", &RenderSettings::ambientLight);
    Setting("skybox", &RenderSettings::skybox);
    Setting("shadows", &RenderSettings::shadows);
    Setting("shadowPlaneHeight", &RenderSettings::shadowPlaneHeight);
    Setting("shadowStrength", &RenderSettings::shadowStrength);
    Setting("shadowFadeHeight", &RenderSettings::shadowFadeHeight);
}

}  // namespace rollover

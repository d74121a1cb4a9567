#pragma once
// The render components in the content registry, meshes and materials as content, and the scene
// settings a scene file may give ("ambientLight", "skybox", "shadows", ...).
//
// A mesh field names a descriptor by resource path ("Meshes/Apple" is content/Meshes/Apple.json), a
// material field a material descriptor ("Materials/Road"); both are loaded once per engine and
// shared, so a change to a shared material shows on every renderer that uses it.

#include <memory>

#include "platform/content/Codecs.h"
#include "platform/content/Registry.h"
#include "platform/render/Material.h"
#include "platform/render/Mesh.h"
#include "platform/render/ParticleSystem.h"

namespace rollover {

// The shared material or mesh at a resource path, loaded from content on first use; null with the
// error naming the file and field when it is missing or bad.
std::shared_ptr<Material> LoadMaterial(const std::string& path, ContentError& error);
std::shared_ptr<Mesh> LoadMesh(const std::string& path, ContentError& error);

template <>
struct FieldCodec<std::shared_ptr<Material>> {
    static std::string Name() { return "material"; }
    static bool Read(const json& j, std::shared_ptr<Material>& out, ReadContext& ctx,
                     const std::string& path);
    static json Write(const std::shared_ptr<Material>& m, const WriteContext&) {
        return m && !m->resourcePath.empty() ? json(m->resourcePath) : json(nullptr);
    }
};

template <>
struct FieldCodec<std::shared_ptr<Mesh>> {
    static std::string Name() { return "mesh"; }
    static bool Read(const json& j, std::shared_ptr<Mesh>& out, ReadContext& ctx, const std::string& path);
    static json Write(const std::shared_ptr<Mesh>& m, const WriteContext&) {
        return m && !m->resourcePath.empty() ? json(m->resourcePath) : json(nullptr);
    }
};

template <>
struct MayNameObjects<std::shared_ptr<Material>> : std::false_type {};
template <>
struct MayNameObjects<std::shared_ptr<Mesh>> : std::false_type {};

template <>
struct FieldCodec<ParticleBurst> {
    static std::string Name() { return "burst"; }
    static bool Read(const json& j, ParticleBurst& out, ReadContext& ctx, const std::string& path);
    static json Write(const ParticleBurst& b, const WriteContext&) {
        return json{{"time", FloatToJson(b.time)}, {"count", b.count}};
    }
};

void RegisterRenderTypes(ComponentRegistry& registry);

}  // namespace rollover

// Whether a frame would look like the last one: a hash of everything the renderer reads to draw
// (screen size, cameras, lights, sky, shadows, every renderer's pose as it would be drawn, its
// mesh, weights and material, decals) and of what each overlay says of itself. A particle system
// that plays or still has particles, and a camera with components that may post-process its
// image, count as a change every frame: they move, or read state the hash cannot see.

#include <algorithm>
#include <span>
#include <typeinfo>

#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/Light.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/PoseHistory.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/RenderSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"
#include "platform/render/Window.h"
#include "platform/render/gl/RenderImpl.h"

namespace rollover {

namespace {

// FNV-1a over the bytes of what is fed in.
class Hash {
public:
    void Bytes(const void* data, size_t size) {
        const auto* p = static_cast<const unsigned char*>(data);
        for (size_t i = 0; i < size; ++i) value_ = (value_ ^ p[i]) * 0x100000001b3ULL;
    }
    template <class T>
    void Add(const T& v) {
        Bytes(&v, sizeof v);
    }
    void Add(const std::string& s) {
        Add(s.size());
        Bytes(s.data(), s.size());
    }
    void AddTexture(const Texture* t) {
        Add(reinterpret_cast<uintptr_t>(t));
        if (t) Add(t->version());
    }
    void AddMaterial(const Material* m) {
        Add(reinterpret_cast<uintptr_t>(m));
        if (!m) return;
        Add(m->shader());
        for (const auto& [name, value] : m->floats()) {
            Add(name);
            Add(value);
        }
        for (const auto& [name, value] : m->colors()) {
            Add(name);
            Add(value);
        }
        for (const auto& [name, value] : m->textures()) {
            Add(name);
            AddTexture(value.get());
        }
    }
    [[nodiscard]] uint64_t value() const { return value_; }

private:
    uint64_t value_ = 0xcbf29ce484222325ULL;
};

}  // namespace

bool RenderSystem::FrameChanged(Engine& engine) {
    Impl& m = *impl_;
    const RenderWorld& world = engine.State<RenderWorld>();
    bool always = false;
    for (const ParticleSystem* p : world.particleSystems)
        always = always || p->isPlaying() || p->particleCount() > 0;
    for (const Camera* c : world.cameras) {
        // What a post-processing component reads cannot be seen from here; one that was found to
        // draw nothing is passed over, as the renderer passes over it.
        for (const auto& owned : c->object().components()) {
            const Component& comp = *owned;
            if (!comp.isActiveAndEnabled() || gl::IsRenderComponent(&comp)) continue;
            auto known = m.effectTypes.find(std::type_index(typeid(comp)));
            always = always || known == m.effectTypes.end() || known->second;
        }
    }
    if (always) {
        m.drawnSignature.reset();
        return true;
    }

    // An object is drawn at its world matrix, or between its poses at the last two fixed steps
    // when it moved in the last one: then each frame draws it somewhere new. (Interpolating
    // between two equal poses gives the same place up to rounding, which is no change.)
    const double sinceStep = engine.frameTime() - engine.fixedTime();
    const auto alpha = static_cast<float>(std::clamp(sinceStep / kFixedDeltaTime, 0.0, 1.0));
    const PoseHistory& poses = engine.Module<PoseHistory>();
    Hash h;
    auto addPose = [&](const Object& o) {
        const Matrix4 matrix = o.transform().localToWorldMatrix();
        h.Add(matrix);
        auto it = poses.entries.find(o.slotId().serial);
        if (alpha >= 1.0f || it == poses.entries.end()) return;
        const PoseHistory::Entry& e = it->second;
        if (e.steps >= 2 && e.last == matrix &&
            (e.position[0] != e.position[1] || e.rotation[0] != e.rotation[1] || e.scale[0] != e.scale[1]))
            h.Add(alpha);
    };
    h.Add(m.window.drawableWidth());
    h.Add(m.window.drawableHeight());
    for (const Camera* c : world.cameras) {
        h.Add(reinterpret_cast<uintptr_t>(c));
        addPose(c->object());
        h.Add(c->depth);
        h.Add(c->cullingMask);
        h.Add(c->clearFlags);
        h.Add(c->backgroundColor);
        h.Add(c->fieldOfView);
        h.Add(c->nearClipPlane);
        h.Add(c->farClipPlane);
        h.Add(c->depthTextureMode);
        h.Add(reinterpret_cast<uintptr_t>(c->targetTexture.get()));
    }
    for (const Light* l : world.lights) {
        h.Add(l->direction());
        h.Add(l->color);
        h.Add(l->intensity);
    }
    const RenderSettings& settings = engine.State<RenderSettings>();
    h.Add(settings.ambientLight);
    h.AddMaterial(settings.skybox.get());
    h.Add(settings.shadows);
    h.Add(settings.shadowPlaneHeight);
    h.Add(settings.shadowStrength);
    h.Add(settings.shadowFadeHeight);
    // What no camera looks at (a layer outside every culling mask) may move unseen.
    uint32_t seen = 0;
    for (const Camera* c : world.cameras) seen |= c->cullingMask;
    for (const Renderer* r : world.renderers) {
        if (!(seen & (1u << r->object().layer()))) continue;
        h.Add(reinterpret_cast<uintptr_t>(r));
        h.Add(r->object().layer());
        addPose(r->object());
        h.Add(r->castShadows);
        const Mesh* mesh = r->drawnMesh();
        h.Add(reinterpret_cast<uintptr_t>(mesh));
        if (mesh) h.Add(mesh->version());
        const std::span<const float> weights = r->drawnWeights();
        h.Bytes(weights.data(), weights.size_bytes());
        h.AddMaterial(r->sharedMaterial().get());
    }
    for (Decal* d : world.decals) {
        if (!(seen & (1u << d->object().layer()))) continue;
        h.Add(reinterpret_cast<uintptr_t>(d));
        h.Add(d->object().layer());
        addPose(d->object());
        h.Add(d->color);
        h.Add(d->size);
        h.AddMaterial(d->material.get());
        const std::shared_ptr<const Mesh> geometry = d->geometry();
        h.Add(reinterpret_cast<uintptr_t>(geometry.get()));
        if (geometry) h.Add(geometry->version());
    }
    for (const auto& overlay : m.overlays) {
        if (!overlay.signature) {
            m.drawnSignature.reset();
            return true;
        }
        h.Add(overlay.signature(engine));
    }
    const bool changed = m.drawnSignature != h.value();
    m.drawnSignature = h.value();
    return changed;
}

}  // namespace rollover

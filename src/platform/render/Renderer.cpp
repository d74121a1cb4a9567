/*
 * Decides whether a renderer draws with a shared material or its own copy, works out its world
 * bounds, and keeps it listed in the engine's RenderWorld while enabled.
 */
#include "platform/render/Renderer.h"

#include "platform/anim/AnimatedColorSink.h"
#include "platform/loop/Engine.h"
#include "platform/render/RenderWorld.h"

namespace rollover {

void Renderer::SetSharedMaterial(std::shared_ptr<Material> material) {
    material_ = std::move(material);
    ownsMaterial_ = false;
}

// The first call replaces the shared material with a copy, so changes made through the pointer
// stay on this renderer. Later calls return that same copy until SetSharedMaterial drops it.
Material* Renderer::material() {
    if (!ownsMaterial_) {
        auto copy = std::make_shared<Material>();
        if (material_) {
            copy->CopyFrom(*material_);
            copy->name = material_->name + " (Instance)";
        } else {
            copy->name = "Default (Instance)";
        }
        material_ = std::move(copy);
        ownsMaterial_ = true;
    }
    return material_.get();
}

Bounds Renderer::bounds() const {
    const Mesh* mesh = drawnMesh();
    if (!mesh) return Bounds{};
    // Blend shapes can move vertices, so a mesh drawn with weights uses its deformed bounds.
    const Bounds& local = drawnWeights().empty() ? mesh->bounds() : mesh->deformedBounds();
    return local.Transformed(transform().localToWorldMatrix());
}

void Renderer::OnEnable() {
    Engine& engine = object().engine();
    RenderWorld::Add(engine.State<RenderWorld>().renderers, this);
    // Animated colours go to the target's own material (its first renderer), as a script would.
    auto& colors = engine.State<AnimatedColorSink>();
    // The first renderer enabled in an engine installs the writer; later ones leave it alone.
    if (!colors.write) {
        colors.write = [](Object& target, const Color& c) {
            if (auto* r = target.GetComponent<Renderer>()) r->material()->SetColor(c);
        };
    }
}

void Renderer::OnDisable() {
    RenderWorld::Remove(object().engine().State<RenderWorld>().renderers, this);
}

}  // namespace rollover

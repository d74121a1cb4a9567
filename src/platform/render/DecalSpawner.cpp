/*
 * Lays a decal on the receiver surface nearest to the spawner. Spawn() measures the deformed mesh
 * of each enabled renderer found on a receiver, keeps the closest hit within the radius, then
 * builds a child object there and has its Decal cut geometry from that receiver alone. With no
 * hit, nothing is created.
 */
#include "platform/render/DecalSpawner.h"

#include "platform/loop/Engine.h"
#include "platform/render/Decal.h"
#include "platform/render/DecalReceiver.h"
#include "platform/render/Geometry.h"
#include "platform/render/Renderer.h"

namespace rollover {

Decal* DecalSpawner::Spawn() {
    Engine& engine = object().engine();
    const Vector3 from = transform().position();
    SurfacePoint best;
    DecalReceiver* bestReceiver = nullptr;
    for (DecalReceiver* r : engine.FindObjectsOfType<DecalReceiver>()) {
        for (Renderer* renderer : r->GetComponents<Renderer>()) {
            const Mesh* mesh = renderer->drawnMesh();
            if (!mesh || !renderer->isActiveAndEnabled()) continue;
            std::vector<Vector3> positions, normals;
            mesh->Evaluate(renderer->drawnWeights(), positions, normals);
            const SurfacePoint hit =
                ClosestPointOnMesh(*mesh, positions, renderer->transform().localToWorldMatrix(), from);
            if (hit.found && hit.distance <= radius && (!best.found || hit.distance < best.distance)) {
                best = hit;
                bestReceiver = r;
            }
        }
    }
    if (!bestReceiver) return nullptr;

    Object* o = engine.CreateObject("Decal");
    o->SetLayer(bestReceiver->object().layer());
    const Vector3 into = -best.normal;
    // The up hint must not run parallel to the forward, so steep directions switch to kForward: on
    // a floor the normal (0, 1, 0) gives into.y = -1, beyond 0.9.
    Quaternion rotation = math::LookRotation(into, std::fabs(into.y) > 0.9f ? math::kForward : math::kUp);
    if (randomRotation)
        rotation = rotation * math::AngleAxis(engine.random().Range(0.0f, 360.0f), math::kForward);
    o->transform().SetPositionAndRotation(best.point, rotation);
    o->transform().SetParent(&bestReceiver->transform(), true);
    auto* decal = o->AddComponent<Decal>();
    decal->material = material;
    decal->color = color;
    decal->size = size;
    // Comes last because the cut depends on the size and on the object's placement.
    decal->Project(bestReceiver);
    return decal;
}

}  // namespace rollover

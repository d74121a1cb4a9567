/*
 * Keeps the world poses of drawn objects after the last two physics steps. The constructor hooks
 * Record into the physics phase, where it does nothing until recording is on; the destructor
 * removes the hook, which captures this. Each Record advances a stamp that marks the entries seen
 * in that step.
 */
#include "platform/render/PoseHistory.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/render/Camera.h"
#include "platform/render/Decal.h"
#include "platform/render/ParticleSystem.h"
#include "platform/render/RenderWorld.h"
#include "platform/render/Renderer.h"

namespace rollover {

PoseHistory::PoseHistory(Engine& engine) : engine_(engine) {
    hookId_ = engine_.AddPhaseHook(FramePhase::PhysicsStep, HookOrder::PoseRecord, [this] {
        if (recording_) Record();
    });
}

PoseHistory::~PoseHistory() {
    engine_.RemovePhaseHook(hookId_);
}

void PoseHistory::Record() {
    ++stamp_;
    const RenderWorld& world = engine_.State<RenderWorld>();
    auto record = [&](const Object& o) {
        Entry& e = entries[o.slotId().serial];
        // An object with both a renderer and a camera comes by twice; shifting again would make
        // both poses equal.
        if (e.stamp == stamp_) return;
        if (e.stamp + 1 != stamp_) e.steps = 0;  // not seen at the step before: start over
        const Transform& t = o.transform();
        e.position[0] = e.position[1];
        e.rotation[0] = e.rotation[1];
        e.scale[0] = e.scale[1];
        e.position[1] = t.position();
        e.rotation[1] = t.rotation();
        e.scale[1] = t.lossyScale();
        e.last = t.localToWorldMatrix();
        // After one step slot 0 holds no real pose, so readers wait for 2.
        e.steps = std::min(e.steps + 1, 2);
        e.stamp = stamp_;
    };
    for (const Renderer* r : world.renderers) record(r->object());
    for (const Camera* c : world.cameras) record(c->object());
    for (const Decal* d : world.decals) record(d->object());
    for (const ParticleSystem* p : world.particleSystems) record(p->object());
    std::erase_if(entries, [&](const auto& kv) { return kv.second.stamp != stamp_; });
}

}  // namespace rollover

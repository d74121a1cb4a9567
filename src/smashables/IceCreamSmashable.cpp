/*
 * Flattens one or two meshes together and maps the progress to three sounds and a hit. Start calls
 * the virtual FindMeshes, so a kind with other meshes overrides only that lookup and shares the
 * rest.
 */
#include "smashables/IceCreamSmashable.h"

#include <algorithm>

#include "smashables/BlendShapeWeights.h"

namespace rollover {

void IceCreamSmashable::Start() {
    Smashable::Start();
    FindMeshes();
    FindSoundComponents();
    // The once-flags start clear from creation; nothing to reset here.
}

void IceCreamSmashable::FindMeshes() { renderer = GetComponent<SkinnedMeshRenderer>(); }

void HoneySmashable::FindMeshes() {
    const std::vector<SkinnedMeshRenderer*> meshes = GetComponentsInChildren<SkinnedMeshRenderer>();
    renderer = meshes.size() > 0 ? meshes[0] : nullptr;
    secondaryRenderer = meshes.size() > 1 ? meshes[1] : nullptr;
}

void IceCreamSmashable::ProcessProgressChange(float progress, int /*index*/, Direction /*direction*/) {
    SkinnedMeshRenderer* mesh = renderer.get();
    // The main mesh is the reference for both: at 72, a progress of 0.5 leaves both at 72.
    const float weight = std::max(Lerp(0, 100, progress), WeightOf(mesh, 0));
    SetWeight(mesh, 0, weight);
    SetWeight(secondaryRenderer.get(), 0, weight);

    if (currentHp <= 0) return;

    // The window bounds are compared in double precision.
    const double p = progress;
    // Values between the windows, such as 0.35 or 0.85, play nothing. The last test stays in
    // single precision, so a progress of exactly 0.9f counts, although its double value is just
    // below 0.9.
    if (p >= 0.1 && p <= 0.3) {
        Once(0, [&] { PlaySound(&SoundManager::creamSound, 0); });
    } else if (p >= 0.4 && p <= 0.6) {
        Once(1, [&] { PlaySound(&SoundManager::creamSound, 1); });
    } else if (p >= 0.7 && p <= 0.8) {
        Once(2, [&] { PlaySound(&SoundManager::creamSound, 2); });
    } else if (progress >= 0.9f) {
        Smashed();
    }
}

void RegisterIceCreamSmashables(ComponentRegistry& registry) {
    registry.Add<IceCreamSmashable, Smashable>("IceCreamSmashable");
    registry.Add<HoneySmashable, IceCreamSmashable>("HoneySmashable");
}

}  // namespace rollover

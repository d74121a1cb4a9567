/*
 * Flattens the mesh as the wheel advances and spends a hit point on each update late in the second
 * range.
 */
#include "smashables/SalamiSmashable.h"

#include <algorithm>

#include "smashables/BlendShapeWeights.h"

namespace rollover {

void SalamiSmashable::Start() {
    Smashable::Start();
    renderer = GetComponentInChildren<SkinnedMeshRenderer>();
    FindSoundComponents();
    PrepareExecuteList();
}

void SalamiSmashable::ProcessProgressChange(float progress, int index, Direction /*direction*/) {
    // At 0 the squash stays where it was. With hp 1 and a first update past the limit at 0.72, the
    // weight becomes 75 + 25 * 0.72 = 93, then Smashed leaves 0 and later updates stop here.
    if (currentHp == 0) return;
    SkinnedMeshRenderer* mesh = renderer.get();
    const float before = WeightOf(mesh, 0);
    float target = before;
    if (index == 1) {
        target = std::max(Lerp(75, 100, progress), before);
        Once(0, [&] {
            if (!didPlayMainParticle) {
                SpawnParticle(0, 2.0);
                didPlayMainParticle = true;
            }
            PlaySound(&SoundManager::squizySound, 1);
        });
    } else if (index == 0) {
        target = std::max(Lerp(0, 75, progress), before);
    }
    if (target != before) SetWeight(mesh, 0, target);

    if (progress > 0.7f && index == 1 && currentHp > 0) Smashed();
}

void RegisterSalamiSmashable(ComponentRegistry& registry) {
    registry.Add<SalamiSmashable, Smashable>("SalamiSmashable");
}

}  // namespace rollover

/*
 * Squashes the mesh as the wheel advances and spends hit points late in the second range; the
 * squash itself does not test hit points, so flattening goes on after they run out.
 */
#include "smashables/PooSmashable.h"

#include <algorithm>

#include "smashables/BlendShapeWeights.h"

namespace rollover {

void PooSmashable::Start() {
    Smashable::Start();
    renderer = GetComponent<SkinnedMeshRenderer>();
    FindSoundComponents();
    PrepareExecuteList();
}

void PooSmashable::ProcessProgressChange(float progress, int index, Direction /*direction*/) {
    SkinnedMeshRenderer* mesh = renderer.get();
    const float before = WeightOf(mesh, 0);
    float target = before;
    if (index == 0) target = std::max(Lerp(0, 50, progress), before);
    if (index == 1) target = std::max(Lerp(50, 100, progress), before);
    if (target != before) SetWeight(mesh, 0, target);

    // Each range 1 update past 0.7 spends one hit point until none is left; Once holds back only
    // the sound.
    if (progress > 0.7f && index == 1 && currentHp > 0) {
        Once(0, [&] { PlaySound(&SoundManager::fruitSound, 1); });
        Smashed();
    }
}

void RegisterPooSmashable(ComponentRegistry& registry) { registry.Add<PooSmashable, Smashable>("PooSmashable"); }

}  // namespace rollover

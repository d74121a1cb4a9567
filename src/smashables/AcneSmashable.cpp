/*
 * Maps the wheel's progress over the spot to a blend-shape weight, a one-time effect and the pop.
 */
#include "smashables/AcneSmashable.h"

#include "smashables/BlendShapeWeights.h"

namespace rollover {

void AcneSmashable::Start() {
    Smashable::Start();
    renderer = GetComponentInChildren<SkinnedMeshRenderer>();
    FindSoundComponents();
}

void AcneSmashable::ProcessProgressChange(float progress, int index, Direction /*direction*/) {
    if (currentHp == 0) return;
    SkinnedMeshRenderer* mesh = renderer.get();
    if (index == 0) {
        SetWeight(mesh, 0, Lerp(0, 100, progress));
    } else if (index == 1) {
        // Nothing here limits the pop to one update: each call for range 1 that finds hit points
        // left smashes, squelches and shakes again.
        Smashed();
        PlaySound(&SoundManager::squizySound, 0);
        Shake();
    }
    if (!didPlayMainParticle && index == 0 && WeightOf(mesh, 0) >= particleValue) {
        SpawnAllParticles(2.0);
        didPlayMainParticle = true;
    }
}

void RegisterAcneSmashable(ComponentRegistry& registry) { registry.Add<AcneSmashable, Smashable>("AcneSmashable"); }

}  // namespace rollover

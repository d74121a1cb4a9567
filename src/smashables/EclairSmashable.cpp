/*
 * Flattens one mesh with the progress and picks at most one sound window per report, whatever the
 * range or direction.
 */
#include "smashables/EclairSmashable.h"

#include "smashables/BlendShapeWeights.h"

namespace rollover {

void EclairSmashable::Start() {
    Smashable::Start();
    renderer = GetComponentInChildren<SkinnedMeshRenderer>();
    FindSoundComponents();
    PrepareExecuteList();
}

void EclairSmashable::ProcessProgressChange(float progress, int /*index*/, Direction /*direction*/) {
    RaiseWeight(renderer.get(), 0, Lerp(0, 100, progress));
    // The window bounds are compared in double precision, so 0.3f (just above 0.3) is outside.
    const double p = progress;
    // The windows leave gaps: 0.35 and 0.65 only flatten the mesh. A jump from 0.05 to 0.45 skips
    // the first window, whose sound can still play on a later report.
    if (p >= 0.1 && p <= 0.3) {
        Once(0, [&] { PlaySound(&SoundManager::creamSound, 0); });
    } else if (p >= 0.4 && p <= 0.6) {
        Once(1, [&] { PlaySound(&SoundManager::creamSound, 1); });
    } else if (p > 0.7 && currentHp > 0) {
        Smashed();
        Once(2, [&] { PlaySound(&SoundManager::creamSound, 2); });
    }
}

void RegisterEclairSmashable(ComponentRegistry& registry) {
    registry.Add<EclairSmashable, Smashable>("EclairSmashable");
}

}  // namespace rollover

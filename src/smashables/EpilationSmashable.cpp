/*
 * Squashes all the strip's meshes by one shared weight and, near the end of the progress, hides
 * the hair and takes a hit.
 */
#include "smashables/EpilationSmashable.h"

#include <algorithm>

#include "smashables/BlendShapeWeights.h"

namespace rollover {

void EpilationSmashable::Start() {
    Smashable::Start();
    renderers.clear();
    for (SkinnedMeshRenderer* mesh : GetComponentsInChildren<SkinnedMeshRenderer>()) renderers.emplace_back(mesh);
    FindSoundComponents();
    PrepareExecuteList();
}

void EpilationSmashable::ProcessProgressChange(float progress, int /*index*/, Direction /*direction*/) {
    // The first mesh sets the reference for all: at 55, a progress of 0.3 leaves every mesh at 55.
    const float first = renderers.empty() ? 0.0f : WeightOf(renderers.front().get(), 0);
    const float weight = std::max(100.0f * progress, first);
    for (const Ref<SkinnedMeshRenderer>& mesh : renderers) SetWeight(mesh.get(), 0, weight);

    if (progress > 0.9f) {
        if (Object* hairObject = hair.get(); hairObject && hairObject->activeSelf()) hairObject->SetActive(false);
        if (currentHp > 0) Smashed();
        StopSound();
    }
}

void RegisterEpilationSmashable(ComponentRegistry& registry) {
    // Start does not look `hair` up, so it has to be set from outside, here as a field.
    registry.Add<EpilationSmashable, Smashable>("EpilationSmashable").Field("hair", &EpilationSmashable::hair);
}

}  // namespace rollover

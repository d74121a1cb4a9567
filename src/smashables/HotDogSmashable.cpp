/*
 * Flattens the bun and, past 0.7 with hit points left, takes a hit, starts the sausage's animation
 * and plays a sound.
 */
#include "smashables/HotDogSmashable.h"

#include "platform/anim/Animator.h"
#include "platform/scene/Transform.h"
#include "smashables/BlendShapeWeights.h"

namespace rollover {

void HotDogSmashable::Start() {
    Smashable::Start();
    renderer = GetComponent<SkinnedMeshRenderer>();
    FindSoundComponents();
}

void HotDogSmashable::ProcessProgressChange(float progress, int /*index*/, Direction /*direction*/) {
    RaiseWeight(renderer.get(), 0, Lerp(0, 100, progress));
    if (progress > 0.7f && currentHp > 0) {
        Smashed();
        // The sausage's animator sits beside the bun, under the same parent.
        const Transform* parent = transform().parent();
        // The first Animator found under the parent is used, so adding another one there may
        // change which one runs. Without a parent the search starts at the bun itself.
        Animator* animator = parent ? parent->object().GetComponentInChildren<Animator>()
                                    : GetComponentInChildren<Animator>();
        if (animator) animator->SetBool("SossigeRun", true);
        PlaySound(&SoundManager::squizySound, 2);
    }
}

void RegisterHotDogSmashable(ComponentRegistry& registry) {
    registry.Add<HotDogSmashable, Smashable>("HotDogSmashable");
}

}  // namespace rollover

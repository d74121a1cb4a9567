#pragma once
// Fruit that flattens in two steps on blend shape 0: range 0 squashes it to half (0 -> 50) while its
// box collider sinks with it, range 1 flattens it fully (50 -> 100) and counts the smash past 70 %,
// range 2 plays the squelch. At half weight the collider is switched off so nothing rests on the
// flattened fruit. Its effects are created under the level and stay with it.
//
//   kind               collider centre y on range 0     effects for the computer's wheel
//   AppleSmashable     0.15 - weight / 300              yes
//   MandarinSmashable  0.23 - weight / 300              no (the smash is still reported)

#include "platform/content/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

class AppleSmashable : public Smashable {
public:
    AppleSmashable();
    void Start() override;

protected:
    struct Flavour {
        float colliderBaseY = 0.15f;
        bool effectsForComputer = true;
    };
    explicit AppleSmashable(const Flavour& flavour);

    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<SkinnedMeshRenderer> renderer;
    Ref<BoxCollider> collider;

private:
    void SpawnEffectsInLevel();

    Flavour flavour_;
};

class MandarinSmashable : public AppleSmashable {
public:
    MandarinSmashable();
};

void RegisterAppleSmashables(ComponentRegistry& registry);

}  // namespace rollover

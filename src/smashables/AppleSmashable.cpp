/*
 * Flattens fruit by turning range and progress into a weight on blend shape 0. That weight is the
 * memory between updates: each call reads it, works out a target that is never lower, and derives
 * the collider switch and the effects from the target. The smash itself depends on progress in
 * range 1 instead. Start has to run first, since it looks up the mesh and collider used here. The
 * mandarin shares all of this and differs only in its Flavour values.
 */
#include "smashables/AppleSmashable.h"

#include <algorithm>

#include "smashables/BlendShapeWeights.h"

namespace rollover {

namespace {

constexpr float kHalfWeight = 50.0f;
constexpr float kSmashProgress = 0.7f;
// How far the collider sinks per unit of weight.
constexpr float kColliderSinkPerWeight = 1.0f / 300.0f;

}  // namespace

AppleSmashable::AppleSmashable() = default;

AppleSmashable::AppleSmashable(const Flavour& flavour) : flavour_(flavour) {}

MandarinSmashable::MandarinSmashable()
    : AppleSmashable(Flavour{.colliderBaseY = 0.23f, .effectsForComputer = false}) {}

void AppleSmashable::Start() {
    Smashable::Start();
    renderer = GetComponent<SkinnedMeshRenderer>();
    FindSoundComponents();
    collider = GetComponentInChildren<BoxCollider>();
    PrepareExecuteList();
}

void AppleSmashable::ProcessProgressChange(float progress, int index, Direction /*direction*/) {
    SkinnedMeshRenderer* mesh = renderer.get();
    const float before = WeightOf(mesh, 0);
    float target = before;
    switch (index) {
        case 0:
            // Taking the larger value keeps the fruit squashed when the wheel backs off: progress
            // 0.6 gives 30, and a later 0.2 would give 10 but leaves 30.
            target = std::max(Lerp(0, kHalfWeight, progress), before);
            if (BoxCollider* box = collider.get()) {
                Vector3 centre = box->center();
                // Uses the weight from before this update, so the collider trails the mesh by one
                // step. At a previous weight of 30 the centre is 0.15 - 0.1 = 0.05 for the apple.
                centre.y = flavour_.colliderBaseY - before * kColliderSinkPerWeight;
                box->SetCenter(centre);
            }
            break;
        case 1:
            // Starts at 50 even at progress 0, so entering this range switches the collider off
            // although range 0 may not have been completed.
            target = std::max(Lerp(kHalfWeight, 100, progress), before);
            break;
        case 2:
            Once(0, [&] { PlaySound(&SoundManager::fruitSound, 1); });
            break;
        default:
            break;
    }
    if (target != before) SetWeight(mesh, 0, target);

    // Tests the target, not the stored weight, so a fruit without a mesh still loses its collider
    // and spawns its effects.
    if (BoxCollider* box = collider.get(); box && target >= kHalfWeight && box->enabled())
        box->SetEnabled(false);

    if (!didPlayMainParticle && target >= particleValue) {
        const Player* owner = player.get();
        const bool computer = owner && owner->type == Player::Type::AI;
        if (flavour_.effectsForComputer || !computer) {
            // The flag is set only when effects really spawn; for a computer's mandarin it stays
            // false and the test is repeated on later updates.
            SpawnEffectsInLevel();
            didPlayMainParticle = true;
        }
    }

    if (progress > kSmashProgress && index == 1 && currentHp > 0) {
        Smashed();
        StopSound();
    }
}

// Effects go under the owner wheel's level and live as long as it does.
void AppleSmashable::SpawnEffectsInLevel() {
    // Prefers the level of the wheel's owner, then the fruit's own level; with neither, the parent
    // passed on is null.
    const Player* owner = player.get();
    ILevelView* owningLevel = owner ? owner->level.get() : nullptr;
    if (!owningLevel) owningLevel = level.get();
    Transform* parent = owningLevel ? &owningLevel->rootTransform() : nullptr;
    for (size_t k = 0; k < particles.size(); ++k) CreateParticle(static_cast<int>(k), parent);
}

void RegisterAppleSmashables(ComponentRegistry& registry) {
    registry.Add<AppleSmashable, Smashable>("AppleSmashable");
    registry.Add<MandarinSmashable, AppleSmashable>("MandarinSmashable");
}

}  // namespace rollover

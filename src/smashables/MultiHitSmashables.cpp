/*
 * Drives objects that are rolled over back and forth and can take several hits, with the range
 * index choosing the stage, such as squash, rocking, hits or sounds. Each report reads the weight
 * once, works out a target and writes it if it changed; some kinds then compare the target with
 * effect thresholds. IsHit() switches the first squash off and the rocking on, while
 * lastSmashDirection keeps one pass from counting as several hits. CommonTarget holds the stages
 * several kinds share; the paper cup and the chicken lay out their own.
 */
#include "smashables/MultiHitSmashables.h"

#include <algorithm>

#include "platform/loop/EngineShortcuts.h"

namespace rollover {
namespace {

constexpr float kRockingFloor = 50;
constexpr float kDirectionSmashRight = 0.9f;
constexpr float kDirectionSmashLeft = 0.1f;

constexpr double kMainEffectLifetime = 2.0;
constexpr double kLaterEffectLifetime = 1.0;

float Lerp(float a, float b, float t) {
    return a + (b - a) * t;
}

constexpr ZoneSoundSmashable::Rule kEggCartoon{.sounds = &SoundManager::plasticSound, .logCleared = true};
constexpr ZoneSoundSmashable::Rule kSponge{.sounds = &SoundManager::woodSound, .logCleared = false};

// The sound zone of range 3 at progress p: 0 below 0.25, then one per quarter; -1 on a border and
// from 1 on.
int SoundZone(float p) {
    if (p < 0.25f) return 0;
    if (p > 0.25f && p < 0.5f) return 1;
    if (p > 0.5f && p < 0.75f) return 2;
    if (p > 0.75f && p < 1.0f) return 3;
    return -1;
}

}  // namespace

void MultiHitSmashable::Start() {
    Smashable::Start();
    renderer = GetComponent<SkinnedMeshRenderer>();
    FindSoundComponents();
    PrepareExecuteList();
}

float MultiHitSmashable::Weight() const {
    return renderer ? renderer->GetBlendShapeWeight(0) : 0.0f;
}

void MultiHitSmashable::ApplyWeight(float weight, float before) {
    // `before` must be the weight read at the start of the same report; an unchanged weight is not
    // written again.
    if (renderer && weight != before) renderer->SetBlendShapeWeight(0, weight);
}

float MultiHitSmashable::FirstSquash(float progress, float before, float full) const {
    // Frozen once the object is hit, so a later pass over range 0 does not undo the rocking. With
    // `full` at 40, progress 0.5 gives 20, or `before` if that is deeper.
    return IsHit() ? before : std::max(Lerp(0, full, progress), before);
}

float MultiHitSmashable::Rocking(float progress, float before, Direction direction) const {
    if (!IsHit()) return before;
    // Both ways follow 100 - 50 x progress, so progress 0.4 gives 80. Going right the weight can
    // only fall, so an earlier 70 stays; going back it rises again whatever it was. The max on the
    // way back holds the floor of 50 if progress exceeds 1.
    if (direction == Direction::right) return std::min(Lerp(100, kRockingFloor, progress), before);
    return std::max(kRockingFloor, Lerp(kRockingFloor, 100, 1 - progress));
}

void MultiHitSmashable::DirectionSmash(float progress, Direction direction, bool logCleared,
                                       bool clearOnceFlags) {
    if (currentHp <= 0) return;
    const bool reachedEnd = (direction == Direction::right && progress >= kDirectionSmashRight) ||
                            (direction == Direction::left && progress <= kDirectionSmashLeft);
    // After a hit at the right end, further reports there are ignored until the left end has given
    // its hit, so the hits alternate.
    if (!reachedEnd || direction == lastSmashDirection) return;
    if (logCleared) Log::Info("Cleared");
    Smashed();
    // Clears the once-flags so that the sounds can play again on the next pass.
    if (clearOnceFlags) PrepareExecuteList();
    StopSound();
    lastSmashDirection = direction;
}

float MultiHitSmashable::CommonTarget(float progress, int index, Direction direction, float before,
                                      bool logCleared) {
    switch (index) {
        case 0:
            return FirstSquash(progress, before);
        case 1:
            return Rocking(progress, before, direction);
        case 2:
            DirectionSmash(progress, direction, logCleared, true);
            return before;
        default:
            return before;
    }
}

EggCartoonSmashable::EggCartoonSmashable() : ZoneSoundSmashable(kEggCartoon) {}
SpongeSmashable::SpongeSmashable() : ZoneSoundSmashable(kSponge) {}

void ZoneSoundSmashable::ProcessProgressChange(float progress, int index, Direction direction) {
    const float before = Weight();
    float target = before;
    if (index == 3) {
        const int zone = SoundZone(progress);
        // The zone serves as once-flag and sound index alike: progress 0.6 is zone 2, flag 2,
        // sound 2. A border value such as exactly 0.5 plays nothing.
        if (zone >= 0) Once(zone, [this, zone] { PlaySound(rule_->sounds, zone); });
    } else {
        target = CommonTarget(progress, index, direction, before, rule_->logCleared);
    }
    ApplyWeight(target, before);
}

void PaperCupSmashable::ProcessProgressChange(float progress, int index, Direction direction) {
    const float before = Weight();
    float target = before;
    switch (index) {
        case 0:
            target = FirstSquash(progress, before, 40);
            break;
        case 1:
            // The first crush: the cup's one sound, and its first hit near the end of the range.
            if (IsHit()) break;
            // Continues from the 40 that range 0 ends at: progress 0.5 gives 45.
            target = std::max(Lerp(40, 50, progress), before);
            Once(0, [this] { PlaySound(&SoundManager::cartonSound, 0); });
            if (progress >= kDirectionSmashRight) {
                Smashed();
                StopSound();
                // Stored so that DirectionSmash does not count the same pass a second time in
                // range 2.
                lastSmashDirection = direction;
            }
            break;
        case 2:
            // The once-flags stay set here, so the cup's sound is not repeated on later passes.
            DirectionSmash(progress, direction, false, false);
            break;
        case 3:
            target = Rocking(progress, before, direction);
            break;
        default:
            break;
    }
    ApplyWeight(target, before);
}

void SodaCanSmashable::Start() {
    MultiHitSmashable::Start();
    collider = GetComponentInChildren<BoxCollider>();
}

void SodaCanSmashable::ProcessProgressChange(float progress, int index, Direction direction) {
    const float before = Weight();
    float target = before;
    if (index == 3) {
        // The last-hit fizz.
        if (progress > 0.2f && currentHp == 1) Once(0, [this] { PlaySound(&SoundManager::colaSound, 0); });
    } else {
        target = CommonTarget(progress, index, direction, before, false);
    }
    ApplyWeight(target, before);

    // didPlayMainParticle, not a once-flag, limits this to one time: a range 2 hit clears the
    // once-flags, and a second run would lower the collider by another 0.4.
    if (index == 0 && !didPlayMainParticle && target >= particleValue) {
        SpawnParticle(0, kMainEffectLifetime);
        if (collider) collider->SetCenter(collider->center() - Vector3(0, 0.4f, 0));
        didPlayMainParticle = true;
        Once(1, [this] { PlaySound(&SoundManager::colaSound, 1); });
    }
    // Not tied to a hit: on the first pass this fires once range 0 has squashed the can far enough,
    // and counts as its first hit.
    if (index == 1 && !didPlaySecondParticle && target >= secondParticleValue) {
        SpawnParticle(1, kLaterEffectLifetime);
        Smashed();
        didPlaySecondParticle = true;
        Once(2, [this] { PlaySound(&SoundManager::colaSound, 2); });
    }
}

void SqueezeTubeSmashable::Start() {
    MultiHitSmashable::Start();
    collider = GetComponentInChildren<BoxCollider>();
}

void SqueezeTubeSmashable::ProcessProgressChange(float progress, int index, Direction direction) {
    const float before = Weight();
    const float target = CommonTarget(progress, index, direction, before, false);
    ApplyWeight(target, before);

    // Depends on the progress, not the weight, and has its own flag because the shift is relative
    // to the current centre; a repeat would lower it again.
    if (index == 0 && progress > 0.7f && !didCollapseCollider) {
        if (collider) collider->SetCenter(collider->center() - Vector3(0, 0.1f, 0));
        didCollapseCollider = true;
    }
    if (index == 0 && !didPlayMainParticle && target >= particleValue) {
        SpawnParticle(0, kMainEffectLifetime);
        didPlayMainParticle = true;
        Once(0, [this] { PlaySound(&SoundManager::squizySound, 1); });
    }
    // The tube must have been hit already, so the target compared here comes from Rocking, not
    // from the first squash.
    if (index == 1 && !didPlaySecondParticle && target >= secondParticleValue && IsHit()) {
        SpawnParticle(1, kLaterEffectLifetime);
        Smashed();
        didPlaySecondParticle = true;
        Once(1, [this] { PlaySound(&SoundManager::squizySound, 3); });
    }
    // Waits for the second effect, then for the weight to fall on a way to the right: progress 0.8
    // brings it to about 60 or lower, which meets a threshold of 65.
    if (index == 1 && !didPlayThirdParticle && direction == Direction::right &&
        target <= ThirdParticleValue && IsHit() && didPlaySecondParticle) {
        SpawnParticle(2, kLaterEffectLifetime);
        Smashed();
        didPlayThirdParticle = true;
        Once(2, [this] { PlaySound(&SoundManager::squizySound, 4); });
    }
}

void ChickenSmashable::ProcessProgressChange(float progress, int index, Direction direction) {
    const float before = Weight();
    float target = before;
    if (direction == Direction::left) {
        // Going back the chicken refills with the progress, but never below 40.
        target = std::max(40.0f, Lerp(0, 100, progress));
        // Only left is stored in this method, so the way back gives one hit and not one per
        // report.
        if (progress <= kDirectionSmashLeft && lastSmashDirection != Direction::left) {
            Smashed();
            lastSmashDirection = Direction::left;
        }
    } else if (direction == Direction::right) {
        target = std::max(Lerp(0, 100, progress), before);
    }
    ApplyWeight(target, before);

    if (index != 1) return;
    // 0.1, 0.6 and 0.99 are compared in double precision, 0.5 in single.
    const double p = progress;
    // From 0.5 to 0.6 no sound starts. Nothing in this method clears the once-flags, so later
    // passes do not repeat the two sounds.
    if (progress < 0.5f && p > 0.1) {
        Once(0, [this] { PlaySound(&SoundManager::duckSound, 0); });
    } else if (p > 0.6 && p < 0.99) {
        Once(1, [this] { PlaySound(&SoundManager::duckSound, 1); });
    }
}

void RegisterMultiHitKinds(ComponentRegistry& registry) {
    registry.Add<EggCartoonSmashable, Smashable>("EggCartoonSmashable");
    registry.Add<SpongeSmashable, Smashable>("SpongeSmashable");
    registry.Add<PaperCupSmashable, Smashable>("PaperCupSmashable");
    // This threshold is compared with the blend weight, not with the progress, so it belongs on
    // the 0 to 100 scale.
    registry.Add<SodaCanSmashable, Smashable>("SodaCanSmashable")
        .Field("secondParticleValue", &SodaCanSmashable::secondParticleValue);
    registry.Add<KetchupSmashable, Smashable>("KetchupSmashable")
        .Field("secondParticleValue", &KetchupSmashable::secondParticleValue)
        .Field("ThirdParticleValue", &KetchupSmashable::ThirdParticleValue);
    registry.Add<ToothpasteSmashable, Smashable>("ToothpasteSmashable")
        .Field("secondParticleValue", &ToothpasteSmashable::secondParticleValue)
        .Field("ThirdParticleValue", &ToothpasteSmashable::ThirdParticleValue);
    registry.Add<ChickenSmashable, Smashable>("ChickenSmashable");
}

}  // namespace rollover

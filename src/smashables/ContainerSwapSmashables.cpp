/*
 * Runs a family of burst objects from a table of constant rules, plus a milk box with its own
 * flow. Each constructor passes its row to the base, Start looks up the parts that row needs, and
 * a progress report then squashes the mesh, bursts the object or is ignored. Start has to run
 * before the first report, because the reports work on the references it stores. Hit points,
 * once-flags and didPlayMainParticle decide how much of a burst is repeated when an object takes
 * several hits.
 */
#include "smashables/ContainerSwapSmashables.h"

#include <algorithm>

namespace rollover {
namespace {

using R = ContainerSwapRule;

// Seconds the exploder of the balls, balloons and bulbs stays after the burst.
constexpr double kExploderLifetime = 0.1;
// Seconds the milk box's exploder stays after the cap flies.
constexpr double kMilkBoxExploderLifetime = 1.0;
// Shared by the container kinds and the milk box, so a change here reaches both.
constexpr double kEffectLifetime = 2.0;

// The base keeps the address of the row, not a copy, so a rule must outlive its objects; these
// constants do, a temporary would not.
constexpr R kSoccerBall{
    .ranges = R::Ranges::SquashThenBurst,
    .squash = R::Squash::Follow,
    .exploder = R::Exploder::DestroySoon,
    .sound = &SoundManager::stuckSound,
    .soundIndex = 1,
    .soundOnce = false,
    .effect = R::Effect::None,
    .effectOnlyFromRange0 = false,
    .bounce = true,
};
constexpr R kTrain{
    .ranges = R::Ranges::SquashThenBurst,
    .squash = R::Squash::Raise,
    .exploder = R::Exploder::DestroySoon,
    .sound = &SoundManager::stuckSound,
    .soundIndex = 0,
    .soundOnce = false,
    .effect = R::Effect::None,
    .effectOnlyFromRange0 = false,
    .bounce = false,
};
constexpr R kLongBalloon{
    .ranges = R::Ranges::SquashThenBurst,
    .squash = R::Squash::Follow,
    .exploder = R::Exploder::DestroySoon,
    .sound = &SoundManager::squizySound,
    .soundIndex = 2,
    .soundOnce = false,
    .effect = R::Effect::FirstParticle,
    .effectOnlyFromRange0 = false,
    .bounce = true,
};
constexpr R kRubberDuck{
    .ranges = R::Ranges::SquashThenBurst,
    .squash = R::Squash::Follow,
    .exploder = R::Exploder::DestroySoon,
    .sound = &SoundManager::stuckSound,
    .soundIndex = 3,
    .soundOnce = false,
    .effect = R::Effect::FirstParticle,
    .effectOnlyFromRange0 = false,
    .bounce = true,
};
// For an AnyRange kind the squash value is not used and Start leaves `renderer` empty, because a
// report goes straight to the burst.
constexpr R kLightBulb{
    .ranges = R::Ranges::AnyRange,
    .squash = R::Squash::Follow,
    .exploder = R::Exploder::DestroySoon,
    .sound = &SoundManager::glassSound,
    .soundIndex = 0,
    .soundOnce = false,
    .effect = R::Effect::FirstParticle,
    .effectOnlyFromRange0 = false,
    .bounce = false,
};
constexpr R kLighter{
    .ranges = R::Ranges::AnyRange,
    .squash = R::Squash::Follow,
    .exploder = R::Exploder::DestroySoon,
    .sound = &SoundManager::stuckSound,
    .soundIndex = 0,
    .soundOnce = false,
    .effect = R::Effect::AllParticles,
    .effectOnlyFromRange0 = true,
    .bounce = true,
};
constexpr R kRubikCube{
    .ranges = R::Ranges::SquashThenBurst,
    .squash = R::Squash::Raise,
    .exploder = R::Exploder::BoxColliderOff,
    .sound = &SoundManager::stuckSound,
    .soundIndex = 0,
    .soundOnce = true,
    .effect = R::Effect::None,
    .effectOnlyFromRange0 = false,
    .bounce = false,
};
// With a null sound, Start skips FindSoundComponents and the burst skips its sound step, so
// soundIndex and soundOnce are not read.
constexpr R kDiamond{
    .ranges = R::Ranges::AnyRange,
    .squash = R::Squash::Follow,
    .exploder = R::Exploder::DisableLater,
    .sound = nullptr,
    .soundIndex = 0,
    .soundOnce = false,
    .effect = R::Effect::None,
    .effectOnlyFromRange0 = false,
    .bounce = false,
};
constexpr R kPiggyBank{
    .ranges = R::Ranges::AnyRange,
    .squash = R::Squash::Follow,
    .exploder = R::Exploder::DisableLater,
    .sound = &SoundManager::glassSound,
    .soundIndex = 1,
    .soundOnce = true,
    .effect = R::Effect::FirstParticle,
    .effectOnlyFromRange0 = true,
    .bounce = false,
};

}  // namespace

SoccerBallSmashable::SoccerBallSmashable() : ContainerSwapSmashable(kSoccerBall) {}
// Shares the soccer ball's row, so tuning that row changes both kinds.
AmericanBallSmashable::AmericanBallSmashable() : ContainerSwapSmashable(kSoccerBall) {}
TrainSmashable::TrainSmashable() : ContainerSwapSmashable(kTrain) {}
LongBalloonSmashable::LongBalloonSmashable() : ContainerSwapSmashable(kLongBalloon) {}
OctopusSmashable::OctopusSmashable() : ContainerSwapSmashable(kLongBalloon) {}
RubberDuckSmashable::RubberDuckSmashable() : ContainerSwapSmashable(kRubberDuck) {}
LightBulbSmashable::LightBulbSmashable() : ContainerSwapSmashable(kLightBulb) {}
LighterSmashable::LighterSmashable() : ContainerSwapSmashable(kLighter) {}
RubikCubeSmashable::RubikCubeSmashable() : ContainerSwapSmashable(kRubikCube) {}
DiamondSmashable::DiamondSmashable() : ContainerSwapSmashable(kDiamond) {}
PiggyBankSmashable::PiggyBankSmashable() : ContainerSwapSmashable(kPiggyBank) {}

void ContainerSwapSmashable::Start() {
    Smashable::Start();
    Transform& root = transform();
    if (Transform* child = root.GetChild(0)) mainContainer = &child->object();
    if (Transform* child = root.GetChild(1)) explodeContainer = &child->object();
    const bool squashes = rule_->ranges == R::Ranges::SquashThenBurst;
    if (squashes) renderer = GetComponentInChildren<SkinnedMeshRenderer>();
    // Bodies and colliders are collected while the pieces are still shown, so they are found.
    bodies = CollectBodies(object());
    // The box collider is taken from the object itself, the sphere exploder from the object or
    // below it, which is why that search must come before the pieces are hidden.
    if (rule_->exploder == R::Exploder::BoxColliderOff) {
        collider = GetComponent<BoxCollider>();
    } else {
        exploder = GetComponentInChildren<SphereCollider>();
    }
    SetShown(mainContainer, true);
    SetShown(explodeContainer, false);
    if (rule_->sound) FindSoundComponents();
    PrepareExecuteList();
}

void ContainerSwapSmashable::ProcessProgressChange(float progress, int index, Direction /*direction*/) {
    // Reports can keep coming after the last hit; this check stops them from squashing or bursting
    // the object again.
    if (currentHp <= 0) return;
    if (rule_->ranges == R::Ranges::SquashThenBurst) {
        if (index == 0) {
            // With the weight at 60, progress 0.4 gives a target of 40: a Raise kind stays at 60,
            // a Follow kind goes back to 40.
            const float target = 100.0f * progress;
            SetWeight(renderer,
                      rule_->squash == R::Squash::Raise ? std::max(target, Weight(renderer)) : target);
            return;
        }
        if (index != 1) return;
    }
    BurstSequence(index);
}

void ContainerSwapSmashable::Burst() {
    SetShown(mainContainer, false);
    // Showing comes before freeing: a BurstPiece arms itself when enabled, and only while its body
    // is still kinematic, so a body freed first would miss that launch.
    SetShown(explodeContainer, true);
    FreeBodies(bodies);
}

// Carries out one burst in the order pieces, exploder, hit, effect, sound, shake, bounce. With
// several hit points it runs again on later reports, so the steps meant to happen once carry their
// own guard.
void ContainerSwapSmashable::BurstSequence(int index) {
    Burst();
    switch (rule_->exploder) {
        case R::Exploder::DestroySoon:
            if (exploder) Object::Destroy(exploder.get(), kExploderLifetime);
            break;
        case R::Exploder::DisableLater:
            // The sequence waits by itself, so the hit, sound and shake below are not held up for
            // that second.
            StartSequence(DisableExploder());
            break;
        case R::Exploder::BoxColliderOff:
            if (collider) collider->SetEnabled(false);
            break;
    }
    Smashed();
    // An effect bound to range 0 does not use up the flag when another range bursts first: a
    // lighter burst through range 1 spawns nothing, and a later burst through range 0 still can
    // while hit points are left.
    if (rule_->effect != R::Effect::None && !didPlayMainParticle &&
        (!rule_->effectOnlyFromRange0 || index == 0)) {
        if (rule_->effect == R::Effect::AllParticles) {
            SpawnAllParticles(kEffectLifetime);
        } else {
            SpawnParticle(0, kEffectLifetime);
        }
        didPlayMainParticle = true;
    }
    if (rule_->sound) {
        if (rule_->soundOnce) {
            Once(0, [this] { PlaySound(rule_->sound, rule_->soundIndex); });
        } else {
            PlaySound(rule_->sound, rule_->soundIndex);
        }
    }
    Shake();
    if (rule_->bounce) ApplyForce();
}

void MilkBoxSmashable::Start() {
    Smashable::Start();
    Transform& root = transform();
    // Each child is optional: a missing one leaves its reference empty, and the steps that need it
    // are skipped.
    if (Transform* child = root.GetChild(0)) main = &child->object();
    if (Transform* child = root.GetChild(1)) cap = &child->object();
    if (Transform* child = root.GetChild(2)) capExplode = &child->object();
    if (main) {
        mainRenderer = main->GetComponent<SkinnedMeshRenderer>();
        collider = main->GetComponent<BoxCollider>();
    }
    if (cap) capRenderer = cap->GetComponent<SkinnedMeshRenderer>();
    if (capExplode) capExplodeBody = capExplode->GetComponent<Rigidbody>();
    // Found before the flying cap is hidden, in case the exploder sits on it.
    exploder = GetComponentInChildren<SphereCollider>();
    SetShown(main, true);
    SetShown(cap, true);
    SetShown(capExplode, false);
    FindSoundComponents();
    PrepareExecuteList();
}

void MilkBoxSmashable::ProcessProgressChange(float progress, int index, Direction /*direction*/) {
    if (index != 0) return;
    // The carton's weight is the reference for both meshes: at 55, a progress of 0.3 keeps both at
    // 55, and 0.65 brings both to 65.
    const float weight = std::max(100.0f * progress, Weight(mainRenderer));
    SetWeight(mainRenderer, weight);
    SetWeight(capRenderer, weight);
    // The meshes are already updated here, so the carton keeps flattening after its hit points are
    // gone. As the weight does not fall back below 70, the hit-point check is what keeps later
    // reports out.
    if (weight < kCapWeight || currentHp <= 0) return;
    SetShown(capExplode, true);
    if (capExplodeBody) capExplodeBody->SetIsKinematic(false);
    if (collider) collider->SetEnabled(false);
    if (exploder) Object::Destroy(exploder.get(), kMilkBoxExploderLifetime);
    Smashed();
    PlaySound(&SoundManager::squizySound, 2);
    if (!didPlayMainParticle) {
        SpawnParticle(0, kEffectLifetime);
        didPlayMainParticle = true;
    }
}

void RegisterContainerSwapKinds(ComponentRegistry& registry) {
    registry.Add<SoccerBallSmashable, Smashable>("SoccerBallSmashable");
    registry.Add<AmericanBallSmashable, Smashable>("AmericanBallSmashable");
    registry.Add<TrainSmashable, Smashable>("TrainSmashable");
    registry.Add<LongBalloonSmashable, Smashable>("LongBalloonSmashable");
    registry.Add<OctopusSmashable, Smashable>("OctopusSmashable");
    registry.Add<RubberDuckSmashable, Smashable>("RubberDuckSmashable");
    registry.Add<LightBulbSmashable, Smashable>("LightBulbSmashable");
    registry.Add<LighterSmashable, Smashable>("LighterSmashable");
    registry.Add<RubikCubeSmashable, Smashable>("RubikCubeSmashable");
    registry.Add<DiamondSmashable, Smashable>("DiamondSmashable");
    registry.Add<PiggyBankSmashable, Smashable>("PiggyBankSmashable");
    registry.Add<MilkBoxSmashable, Smashable>("MilkBoxSmashable");
}

}  // namespace rollover

#pragma once
// Objects that burst by swapping containers. The template has two children: the whole object
// (child 0) and its pieces (child 1, rigid bodies waiting kinematic, with a sphere "exploder"
// collider among them). The burst hides the whole object, shows the pieces and frees them; the
// exploder then goes away after a short delay so that it only kicks the pieces apart.
//
// The members share one rule and differ in the constants below (one row each in the .cpp):
//
//   kind          ranges            squash (blend 0)  exploder      sound           effect             bounce
//   SoccerBall    0 squash, 1 burst follows progress  gone 0.1 s    stuck[1]        -                  yes
//   AmericanBall  as soccer ball
//   Train         0 squash, 1 burst deepest kept      gone 0.1 s    stuck[0]        -                  no
//   LongBalloon   0 squash, 1 burst follows progress  gone 0.1 s    squizy[2]       particle 0         yes
//   Octopus       as long balloon
//   RubberDuck    as long balloon, sound stuck[3]
//   LightBulb     any range bursts  -                 gone 0.1 s    glass[0]        particle 0         no
//   Lighter       any range bursts  -                 gone 0.1 s    stuck[0]        all, range 0 only  yes
//   RubikCube     0 squash, 1 burst deepest kept      (box collider stuck[0] once   -                  no
//                                                      switched off)
//   Diamond       any range bursts  -                 off after 1 s -               -                  no
//   PiggyBank     any range bursts  -                 off after 1 s glass[1] once   particle 0,        no
//                                                                                   range 0 only
//
// Effects live 2 s and are spawned once per object. Every member ignores calls once its hit points
// are used up. MilkBoxSmashable is the variant in which only the cap flies off.

#include "platform/content/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "smashables/BreakApartSmashable.h"

namespace rollover {

struct ContainerSwapRule {
    // AnyRange: every range bursts at its first report. SquashThenBurst: range 0 squashes blend
    // shape 0, range 1 bursts, other ranges do nothing.
    enum class Ranges : uint8_t { AnyRange, SquashThenBurst };
    // Follow: the weight follows the progress both ways. Raise: the deepest squash is kept.
    enum class Squash : uint8_t { Follow, Raise };
    // DestroySoon: the exploder is destroyed 0.1 s after the burst. DisableLater: DisableExploder.
    // BoxColliderOff: no exploder; the box collider on the object itself is switched off.
    enum class Exploder : uint8_t { DestroySoon, DisableLater, BoxColliderOff };
    enum class Effect : uint8_t { None, FirstParticle, AllParticles };

    Ranges ranges;
    Squash squash;
    Exploder exploder;
    Smashable::SoundArray sound;  // nullptr: the kind makes no sound
    int soundIndex;
    bool soundOnce;  // guarded by once-flag 0
    Effect effect;
    bool effectOnlyFromRange0;
    bool bounce;  // the wheel hops off the burst object
};

class ContainerSwapSmashable : public BreakApartSmashable {
public:
    void Start() override;

    [[nodiscard]] const ContainerSwapRule& Rule() const { return *rule_; }

protected:
    explicit ContainerSwapSmashable(const ContainerSwapRule& rule) : rule_(&rule) {}

    void ProcessProgressChange(float progress, int index, Direction direction) override;
    // Hides the whole object, shows the pieces and frees their bodies.
    void Burst();

    Ref<Object> mainContainer;
    Ref<Object> explodeContainer;
    Ref<SkinnedMeshRenderer> renderer;
    Ref<BoxCollider> collider;

private:
    void BurstSequence(int index);

    const ContainerSwapRule* rule_;
};

class SoccerBallSmashable : public ContainerSwapSmashable {
public:
    SoccerBallSmashable();
};
class AmericanBallSmashable : public ContainerSwapSmashable {
public:
    AmericanBallSmashable();
};
class TrainSmashable : public ContainerSwapSmashable {
public:
    TrainSmashable();
};
class LongBalloonSmashable : public ContainerSwapSmashable {
public:
    LongBalloonSmashable();
};
class OctopusSmashable : public ContainerSwapSmashable {
public:
    OctopusSmashable();
};
class RubberDuckSmashable : public ContainerSwapSmashable {
public:
    RubberDuckSmashable();
};
class LightBulbSmashable : public ContainerSwapSmashable {
public:
    LightBulbSmashable();
};
class LighterSmashable : public ContainerSwapSmashable {
public:
    LighterSmashable();
};
class RubikCubeSmashable : public ContainerSwapSmashable {
public:
    RubikCubeSmashable();
};
class DiamondSmashable : public ContainerSwapSmashable {
public:
    DiamondSmashable();
};
class PiggyBankSmashable : public ContainerSwapSmashable {
public:
    PiggyBankSmashable();
};

// A milk carton whose cap flies off. Children: 0 the carton (`main`, with a skinned mesh and a box
// collider), 1 the cap (`cap`, with a skinned mesh), 2 the flying cap (`capExplode`, hidden until
// the carton is squashed to 70, with a kinematic body). Only range 0 is used; carton and cap share
// one weight, which never shrinks.
class MilkBoxSmashable : public BreakApartSmashable {
public:
    static constexpr float kCapWeight = 70;

    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<Object> main;
    Ref<Object> cap;
    Ref<Object> capExplode;
    Ref<SkinnedMeshRenderer> mainRenderer;
    Ref<SkinnedMeshRenderer> capRenderer;
    Ref<Rigidbody> capExplodeBody;
    Ref<BoxCollider> collider;
};

// Registers the container-swap kinds and the milk box.
void RegisterContainerSwapKinds(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// Objects worth several hits: the wheel rolls back and forth over them and each completed pass in a
// new direction counts as a smash until the hit points are used up. All deform blend shape 0 of the
// skinned mesh on their own object.
//
// Most members share the range roles of the egg carton: 0 first squash (0 to 50, only while
// untouched), 1 rocking between 100 and 50 once hit, 2 the direction smash (p >= 0.9 going right,
// p <= 0.1 going left, never twice in a row in one direction). They differ in:
//
//   kind         sounds    range 3                 extra smashes / effects
//   EggCartoon   plastic   four sound zones        - (logs "Cleared" at each direction smash)
//   Sponge       wood      four sound zones        -
//   PaperCup     carton    rocking (roles moved:   first hit on range 1 at p >= 0.9; once-flags
//                          0 to 40, 1 to 50)       never cleared
//   SodaCan      cola      fizz on the last hp     particle 0 at particleValue; particle 1 and a
//                                                  smash at secondParticleValue
//   Ketchup,     squizy    -                       particle 0; particle 1 and a smash; particle 2
//   Toothpaste                                     and a smash going right at ThirdParticleValue
//
// ChickenSmashable squashes going right on every range, refills to no less than 40 going left,
// and reports a single smash, when it first comes back through the start of a range.

#include "platform/content/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "smashables/Smashable.h"

namespace rollover {

class MultiHitSmashable : public Smashable {
public:
    void Start() override;

    [[nodiscard]] Direction LastSmashDirection() const { return lastSmashDirection; }

protected:
    // Untouched while no hit has been reported.
    [[nodiscard]] bool IsHit() const { return currentHp < hp; }
    [[nodiscard]] float Weight() const;
    // Sets blend shape 0 to `weight` when it differs from `before`.
    void ApplyWeight(float weight, float before);

    // Range 0 of the egg carton: raise to lerp(0, `full`, p) while untouched; kept once hit.
    [[nodiscard]] float FirstSquash(float progress, float before, float full = 50) const;
    // The rocking range: once hit, falls towards 50 going right and follows the wheel back up to
    // 100 otherwise; kept while untouched.
    [[nodiscard]] float Rocking(float progress, float before, Direction direction) const;
    // Counts a pass that reached the far end of the range in a new direction. `clearOnceFlags`
    // lets the sounds play again on the next pass.
    void DirectionSmash(float progress, Direction direction, bool logCleared, bool clearOnceFlags);
    // Ranges 0 to 2 of the egg carton's roles; any other index keeps the weight.
    [[nodiscard]] float CommonTarget(float progress, int index, Direction direction, float before,
                                     bool logCleared);

    Ref<SkinnedMeshRenderer> renderer;
    Direction lastSmashDirection = Direction::still;
};

// The egg carton and the sponge: egg carton roles with four sound zones on range 3.
class ZoneSoundSmashable : public MultiHitSmashable {
public:
    struct Rule {
        SoundArray sounds;
        bool logCleared;
    };

protected:
    explicit ZoneSoundSmashable(const Rule& rule) : rule_(&rule) {}
    void ProcessProgressChange(float progress, int index, Direction direction) override;

private:
    const Rule* rule_;
};

class EggCartoonSmashable : public ZoneSoundSmashable {
public:
    EggCartoonSmashable();
};

class SpongeSmashable : public ZoneSoundSmashable {
public:
    SpongeSmashable();
};

class PaperCupSmashable : public MultiHitSmashable {
protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;
};

class SodaCanSmashable : public MultiHitSmashable {
public:
    void Start() override;

    // Weight at which the second effect fires (set on the template).
    float secondParticleValue = 0;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<BoxCollider> collider;
};

// The ketchup bottle and the toothpaste tube, which behave the same.
class SqueezeTubeSmashable : public MultiHitSmashable {
public:
    void Start() override;

    // Weight at which the second effect fires, and at or below which the third fires (both set on
    // the template).
    float secondParticleValue = 0;
    float ThirdParticleValue = 0;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<BoxCollider> collider;
    bool didCollapseCollider = false;
};

class KetchupSmashable : public SqueezeTubeSmashable {};
class ToothpasteSmashable : public SqueezeTubeSmashable {};

class ChickenSmashable : public MultiHitSmashable {
protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;
};

// Registers the multi-hit kinds.
void RegisterMultiHitKinds(ComponentRegistry& registry);

}  // namespace rollover

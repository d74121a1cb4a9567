#pragma once
// Objects whose pieces are the visible object: their kinematic rigid bodies are freed where they
// stand, all at once or group by group.
//
//   kind       frees                     exploder                 then                      sound
//   Corn       all bodies, any range     off after 1 s            -                         plastic[0] once
//   Jenga      all bodies, any range     off after 1 s            tower's box collider gone stuck[0]
//   Spagetti   all bodies, any range     capsule, off at once     bodies removed after 2 s  -
//   BathBomb   all bodies, any range     -                        bodies removed after 2 s  stuck[0] once,
//              (a second fizz going left)                                                     stuck[2] fizz
//   IceBrick   piece i on range i        -                        piece i's box collider    glass[i] once
//   Keyboard   key group by direction and range, in a fixed order                           plastic, by row

#include <array>
#include <vector>

#include "platform/content/Registry.h"
#include "platform/physics/Collider.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "smashables/BreakApartSmashable.h"

namespace rollover {

class CornSmashable : public BreakApartSmashable {
public:
    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;
};

class JengaSmashable : public BreakApartSmashable {
public:
    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    // The tower's block-shaped collider, destroyed when it falls.
    Ref<BoxCollider> collider;
};

class SpagettiSmashable : public BreakApartSmashable {
public:
    SpagettiSmashable() { emptyBodiesWhenDisabled = true; }
    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;
};

// A bath bomb: child 0 holds its box collider, child 1 (hidden until the burst) its crumbs. The
// bomb's own mesh is squashed flat at the burst; coming back left over it fizzes once more.
class BathBombSmashable : public BreakApartSmashable {
public:
    // The second fizz needs the wheel at or below this progress, going left.
    static constexpr float kFizzProgress = 0.9f;

    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<Object> explodeContainer;
    Ref<SkinnedMeshRenderer> renderer;
    Ref<BoxCollider> collider;
};

// An ice brick in pieces: child c is piece c, broken by range c, each with the box collider c of
// the brick's own object. Each piece reports one smash; hit points are not tested.
class IceBrickSmashable : public Smashable {
public:
    void Start() override;

    [[nodiscard]] bool IsBroken(int piece) const {
        return piece >= 0 && piece < static_cast<int>(flags.size()) && flags[static_cast<size_t>(piece)];
    }

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    std::vector<std::vector<Ref<Rigidbody>>> bodies;
    std::vector<bool> flags;
    std::vector<Ref<BoxCollider>> colliders;
};

// A keyboard of six key groups (children 0 to 5) over three ranges: going right ranges 0, 1, 2
// free groups 0, 1, 2; coming back left ranges 2, 1, 0 free groups 3, 4, 5. Each row needs the hit
// points the previous rows leave, so the groups break in that order (the template has hp 6).
class KeyboardSmashable : public Smashable {
public:
    struct Row {
        Direction direction;
        int rangeIndex;
        int requiredHp;
        int onceFlag;
        int sound;  // index into plasticSound
        int group;
    };
    static const std::array<Row, 6> kRows;

    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    std::vector<std::vector<Ref<Rigidbody>>> bodyGroups;
};

// Registers the released-piece kinds.
void RegisterReleasedPieceKinds(ComponentRegistry& registry);

}  // namespace rollover

/*
 * Turns kinematic rigid bodies loose when the wheel reaches the object, so physics takes the
 * pieces over. Each Start gathers the bodies and colliders that ProcessProgressChange later works
 * on, so it has to run first. Updates keep coming while the wheel stays inside a range, so each
 * kind needs its own stop: the kinds that break whole test for remaining hit points, the ice brick
 * keeps a flag per piece, and the keyboard asks for an exact hit point count.
 */
#include "smashables/ReleasedPieceSmashables.h"

namespace rollover {
namespace {

constexpr double kBathBombEffectLifetime = 3.1;
constexpr double kBathBombFizzLifetime = 2.1;

// Rigid bodies below each child of `root`, one list per child in child order.
std::vector<std::vector<Ref<Rigidbody>>> BodiesPerChild(Transform& root) {
    // A child without rigid bodies still adds an empty list, so list i belongs to child i and can
    // be indexed by range or group.
    std::vector<std::vector<Ref<Rigidbody>>> out;
    for (Transform* child : root.children()) {
        std::vector<Ref<Rigidbody>> group;
        for (Rigidbody* body : child->object().GetComponentsInChildren<Rigidbody>()) group.emplace_back(body);
        out.push_back(std::move(group));
    }
    return out;
}

void FreeGroup(const std::vector<Ref<Rigidbody>>& group) {
    for (const Ref<Rigidbody>& body : group) {
        if (body) body->SetIsKinematic(false);
    }
}

}  // namespace

void CornSmashable::Start() {
    Smashable::Start();
    bodies = CollectBodies(object());
    exploder = GetComponentInChildren<SphereCollider>();
    FindSoundComponents();
    PrepareExecuteList();
}

void CornSmashable::ProcessProgressChange(float /*progress*/, int /*index*/, Direction /*direction*/) {
    // Each update that gets past this check spends one hit point in Smashed, so with hp 1 the
    // first update does the release and later ones stop here.
    if (currentHp <= 0) return;
    FreeBodies(bodies);
    StartSequence(DisableExploder());
    Smashed();
    Once(0, [this] { PlaySound(&SoundManager::plasticSound, 0); });
}

void JengaSmashable::Start() {
    Smashable::Start();
    bodies = CollectBodies(object());
    exploder = GetComponentInChildren<SphereCollider>();
    collider = GetComponentInChildren<BoxCollider>();
    FindSoundComponents();
}

void JengaSmashable::ProcessProgressChange(float /*progress*/, int /*index*/, Direction /*direction*/) {
    if (currentHp <= 0) return;
    FreeBodies(bodies);
    StartSequence(DisableExploder());
    if (collider) Object::Destroy(collider.get());
    Smashed();
    PlaySound(&SoundManager::stuckSound, 0);
}

void SpagettiSmashable::Start() {
    Smashable::Start();
    bodies = CollectBodies(object());
    exploder = GetComponentInChildren<CapsuleCollider>();
}

void SpagettiSmashable::ProcessProgressChange(float /*progress*/, int /*index*/, Direction /*direction*/) {
    if (currentHp <= 0) return;
    FreeBodies(bodies);
    // Switched off within the same update, while corn and jenga leave theirs to the
    // DisableExploder sequence.
    if (exploder) exploder->SetEnabled(false);
    StartSequence(DisableBodies());
    Smashed();
}

void BathBombSmashable::Start() {
    Smashable::Start();
    Transform& root = transform();
    if (Transform* child = root.GetChild(0)) collider = child->object().GetComponent<BoxCollider>();
    if (Transform* child = root.GetChild(1)) explodeContainer = &child->object();
    renderer = GetComponentInChildren<SkinnedMeshRenderer>();
    bodies = CollectBodies(object());
    SetShown(explodeContainer, false);
    FindSoundComponents();
    PrepareExecuteList();
}

void BathBombSmashable::ProcessProgressChange(float progress, int /*index*/, Direction direction) {
    // This branch returns at its end, so the fizz below is reached only when no hit points are
    // left. With hp 1 the first update bursts and later ones go to the fizz test.
    if (currentHp > 0) {
        Smashed();
        Once(0, [this] { PlaySound(&SoundManager::stuckSound, 0); });
        SetWeight(renderer, 100);
        SetShown(explodeContainer, true);
        FreeBodies(bodies);
        StartSequence(DisableBodies());
        if (collider) collider->SetEnabled(false);
        SpawnParticle(0, kBathBombEffectLifetime);
        Shake();
        return;
    }
    // A wheel coming back left at 0.95 is turned away here; at 0.9 or below it fizzes, and
    // didPlaySecondParticle keeps that to one time. No hit points are left by then, so the Smashed
    // call below lowers nothing but still reports.
    if (direction != Direction::left || didPlaySecondParticle || progress > kFizzProgress) return;
    // Straight on the audio source, replacing whatever it plays.
    if (audioSource && soundManager && soundManager->stuckSound.size() > 2) {
        audioSource->Play(soundManager->stuckSound[2]);
    }
    didPlaySecondParticle = true;
    SpawnParticle(1, kBathBombFizzLifetime);
    Smashed();
}

void IceBrickSmashable::Start() {
    Smashable::Start();
    bodies = BodiesPerChild(transform());
    flags.assign(bodies.size(), false);
    for (BoxCollider* c : GetComponents<BoxCollider>()) colliders.emplace_back(c);
    FindSoundComponents();
    PrepareExecuteList();
}

void IceBrickSmashable::ProcessProgressChange(float /*progress*/, int index, Direction /*direction*/) {
    // A range with no piece of its own changes nothing.
    if (index < 0 || index >= static_cast<int>(flags.size())) return;
    const auto piece = static_cast<size_t>(index);
    if (flags[piece]) return;
    FreeGroup(bodies[piece]);
    // Colliders pair with pieces by component order; with fewer colliders than pieces, the
    // remaining pieces still break.
    if (piece < colliders.size() && colliders[piece]) colliders[piece]->SetEnabled(false);
    // Stops the next update on this range from breaking the piece again. With hp 1 and three
    // pieces, the reports run 1 to 0, then 0 to 0 twice.
    flags[piece] = true;
    Smashed();
    if (index <= 2) Once(index, [this, index] { PlaySound(&SoundManager::glassSound, index); });
    Shake();
}

const std::array<KeyboardSmashable::Row, 6> KeyboardSmashable::kRows{{
    {.direction = Direction::right, .rangeIndex = 0, .requiredHp = 6, .onceFlag = 0, .sound = 0, .group = 0},
    {.direction = Direction::right, .rangeIndex = 1, .requiredHp = 5, .onceFlag = 1, .sound = 1, .group = 1},
    {.direction = Direction::right, .rangeIndex = 2, .requiredHp = 4, .onceFlag = 2, .sound = 2, .group = 2},
    {.direction = Direction::left, .rangeIndex = 2, .requiredHp = 3, .onceFlag = 3, .sound = 3, .group = 3},
    {.direction = Direction::left, .rangeIndex = 1, .requiredHp = 2, .onceFlag = 4, .sound = 2, .group = 4},
    {.direction = Direction::left, .rangeIndex = 0, .requiredHp = 1, .onceFlag = 5, .sound = 1, .group = 5},
}};

void KeyboardSmashable::Start() {
    Smashable::Start();
    bodyGroups = BodiesPerChild(transform());
    FindSoundComponents();
    PrepareExecuteList();
}

void KeyboardSmashable::ProcessProgressChange(float /*progress*/, int index, Direction direction) {
    const Row* row = nullptr;
    for (const Row& r : kRows) {
        if (r.direction == direction && r.rangeIndex == index) row = &r;
    }
    // The exact match forces the order. With hp 6, going right over range 0 matches the first row
    // and leaves 5, so further updates there find no match; if range 1 is then skipped, range 2
    // going right needs 4 and does nothing.
    if (!row || currentHp != row->requiredHp) return;
    Once(row->onceFlag, [this, row] { PlaySound(&SoundManager::plasticSound, row->sound); });
    // A row whose child is absent has already played its sound, but it spends no hit point, so the
    // rows after it stay locked.
    if (row->group >= static_cast<int>(bodyGroups.size())) return;
    FreeGroup(bodyGroups[static_cast<size_t>(row->group)]);
    Smashed();
}

void RegisterReleasedPieceKinds(ComponentRegistry& registry) {
    registry.Add<CornSmashable, Smashable>("CornSmashable");
    registry.Add<JengaSmashable, Smashable>("JengaSmashable");
    registry.Add<SpagettiSmashable, Smashable>("SpagettiSmashable");
    registry.Add<BathBombSmashable, Smashable>("BathBombSmashable");
    registry.Add<IceBrickSmashable, Smashable>("IceBrickSmashable");
    registry.Add<KeyboardSmashable, Smashable>("KeyboardSmashable");
}

}  // namespace rollover

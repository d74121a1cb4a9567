/*
 * Turns the position of one wheel relative to this object into a progress value per range and
 * feeds it to ProcessProgressChange, which each kind overrides. Start must run first: it refills
 * the hit points, picks the wheel that owns the object and marks the ranges as unseen. Update then
 * measures the distance each frame and calls the override, which answers through Smashed, Shake,
 * SpawnParticle or PlaySound. Smashed lowers currentHp and tells the delegate. The sound helpers
 * stay silent until FindSoundComponents has filled their references.
 */
#include "smashables/Smashable.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

#include "platform/content/Instantiate.h"
#include "platform/log/Log.h"
#include "platform/loop/Engine.h"
#include "platform/physics/Rigidbody.h"
#include "platform/render/Renderer.h"
#include "platform/scene/Transform.h"
#include "platform/services/CameraShake.h"

namespace rollover {

namespace {

// "Level/Row/Apple": the object's names from its scene root down.
std::string HierarchyPath(const Object& object) {
    std::string path = object.name();
    for (const Transform* t = object.transform().parent(); t; t = t->parent()) {
        path = t->object().name() + "/" + path;
    }
    return path;
}

// The owner search walks the whole level, so a level of many objects would repeat it once per object
// on its first frame. Within one frame its answer cannot change (components created during a frame
// start on the next one), so each frame keeps the answers it has found.
struct OwnerSearchCache {
    struct Entry {
        const ILevelView* level;
        Player::Type type;
        Ref<Player> owner;
    };
    int frame = -1;
    std::vector<Entry> entries;
};

Player* FindOwner(ILevelView& level, Player::Type type) {
    Engine& engine = Engine::Current();
    auto& cache = engine.State<OwnerSearchCache>();
    if (cache.frame != engine.frameCount()) {
        cache.frame = engine.frameCount();
        cache.entries.clear();
    }
    for (const OwnerSearchCache::Entry& entry : cache.entries) {
        // A cached null owner is returned too, so a level with no wheel of this type is searched
        // once per frame, not once per object.
        if (entry.level == &level && entry.type == type) return entry.owner.get();
    }
    // The last matching wheel in hierarchy order is the owner.
    Player* owner = nullptr;
    for (Player* wheel : level.rootTransform().object().GetComponentsInChildren<Player>()) {
        if (wheel->type == type) owner = wheel;
    }
    cache.entries.push_back({&level, type, owner});
    return owner;
}

// Only the object's own scale counts, not that of its parents. A negative x, z or both mean
// mirrored; a negative y does not.
bool IsMirrored(const Transform& transform) {
    const Vector3& scale = transform.localScale();
    return scale.x < 0 || scale.z < 0;
}

}  // namespace

bool FieldCodec<SmashRange>::Read(const json& j, SmashRange& out, ReadContext& ctx, const std::string& path) {
    if (!j.is_object()) return ctx.Fail(path, "expected {\"start\": ..., \"end\": ...}");
    for (const auto& [key, value] : j.items()) {
        if (key != "start" && key != "end") return ctx.Fail(JoinPath(path, key), "unknown key");
    }
    const auto start = j.find("start");
    if (start == j.end()) return ctx.Fail(path, "missing \"start\"");
    const auto end = j.find("end");
    if (end == j.end()) return ctx.Fail(path, "missing \"end\"");
    // Filled aside and copied to out only after both numbers parse, so a failed read leaves out as
    // it was.
    SmashRange range;
    if (!FieldCodec<float>::Read(*start, range.start, ctx, JoinPath(path, "start"))) return false;
    if (!FieldCodec<float>::Read(*end, range.end, ctx, JoinPath(path, "end"))) return false;
    out = range;
    return true;
}

json FieldCodec<SmashRange>::Write(const SmashRange& range, const WriteContext& w) {
    return {{"start", FieldCodec<float>::Write(range.start, w)},
            {"end", FieldCodec<float>::Write(range.end, w)}};
}

// Kinds call this first in their own Start. Without a level or a matching wheel, player is empty
// and Update does nothing.
void Smashable::Start() {
    currentHp = hp;

    ILevelView* owningLevel = level.get();
    player = owningLevel ? FindOwner(*owningLevel, playerType) : nullptr;

    // A reported progress lies between 0 and 1, so -1 marks a range as not seen yet.
    lastProcessedProgresses.assign(ranges.size(), -1.0f);

    // Measured once, before any squash or swap changes what is drawn.
    if (player && playerType == Player::Type::Player && owningLevel->shakeOnSmash()) {
        Bounds box;
        for (const Renderer* r : GetComponentsInChildren<Renderer>()) box.Encapsulate(r->bounds());
        const Vector3 size = box.size();
        shakeSize_ = std::max({size.x, size.y, size.z});
    }
}

SmashShake SmashShake::For(float size, int hp) {
    // The smallest objects (half a metre) shake half as much as the reference, the biggest twice as
    // much, never more, so even a giant object leaves the view readable.
    const float scale = std::clamp(size / kReferenceSize, 0.5f, 2.0f);
    // Toughness adds 0.1 per hit point above the first, up to 1.5 at 6. At reference size with hp
    // 1 the result is 2 and 0.1. At double size with hp 6, scale * tough is 3: the first value
    // becomes 6, while the second is capped at 0.1 * 2.5 = 0.25.
    const float tough = 1.0f + 0.1f * static_cast<float>(std::clamp(hp, 1, 6) - 1);
    return {2.0f * scale * tough, 0.1f * std::clamp(scale * tough, 0.75f, 2.5f)};
}

void Smashable::Update() {
    Player* wheel = player.get();
    if (!wheel) return;

    const Vector3 here = transform().position();
    const Vector3 there = wheel->transform().position();
    if (std::fabs(here.y - there.y) > kVerticalGate) return;

    float d = here.z - there.z;
    // GetPlayerDirection swaps left and right by the same test, so the ranges keep their meaning
    // on a mirrored object; the two flips must stay together.
    const bool mirrored = IsMirrored(transform());
    if (mirrored) d = -d;
    if (std::fabs(d) > kTrackGate) return;

    // Ranges added after the first frame start unseen, like the others did.
    if (lastProcessedProgresses.size() < ranges.size()) lastProcessedProgresses.resize(ranges.size(), -1.0f);

    for (size_t i = 0; i < ranges.size(); ++i) {
        const SmashRange range = ranges[i];
        // Maps the range to 0 to 1, also when end is below start: with start 2, end -2, the object
        // at z 10 and the wheel at z 9, d is 1 and v is 0.25; with the wheel at z 11, v is 0.75.
        // The two ends must differ, as their difference is the divisor.
        const float v = (d - range.start) / (range.end - range.start);
        const float last = lastProcessedProgresses[i];
        if (v >= 0.0f && v <= 1.0f) {
            ProcessProgressChange(v, static_cast<int>(i), GetPlayerDirection());
            lastProcessedProgresses[i] = v;
        } else if (last <= kCompletionLimit && v > 1.0f) {
            // The wheel passed the end between two frames, so the final step is supplied here and
            // kinds that wait for high progress still get it. Leaving below the start reports
            // nothing.
            ProcessProgressChange(1.0f, static_cast<int>(i), GetPlayerDirection());
            lastProcessedProgresses[i] = 1.0f;
        }
        // A kind may have disabled or destroyed the object; stop feeding it.
        if (!isActiveAndEnabled()) return;
    }
}

void Smashable::ProcessProgressChange(float /*progress*/, int /*index*/, Direction /*direction*/) {}

void Smashable::Smashed() {
    const int beforeHp = currentHp;
    // Hit points stop at 0, yet the delegate below hears of each call: two calls at hp 1 report 1
    // to 0, then 0 to 0.
    if (beforeHp >= 1) currentHp = beforeHp - 1;

    Engine& engine = Engine::Current();
    if (engine.trace().enabled()) {
        // The item by name; a value that names no item by its number.
        const std::string_view itemName = ItemName(item);
        const json itemField = itemName.empty() ? json(static_cast<int>(item)) : json(std::string(itemName));
        engine.TraceEvent("smash", {{"object", HierarchyPath(object())},
                                    {"item", itemField},
                                    {"z", transform().position().z},
                                    {"beforeHp", beforeHp},
                                    {"currentHp", currentHp}});
    }

    if (ISmashable* receiver = smashDelegate.get()) receiver->SmashableDidSmash(*this, beforeHp, currentHp);
}

void Smashable::Shake() {
    Player* wheel = player.get();
    if (!wheel || wheel->type != Player::Type::Player) return;
    const ILevelView* owningLevel = level.get();
    if (!owningLevel || !owningLevel->shakeOnSmash()) return;
    const SmashShake shake = SmashShake::For(shakeSize_, hp);
    CameraShakeService::Current().ShakeOnce(shake.magnitude, 1.0f, 0.1f, shake.fadeOut);
}

void Smashable::ApplyForce() {
    Player* wheel = player.get();
    if (!wheel) return;
    Rigidbody* body = wheel->rigidbody.get();
    if (!body) body = wheel->GetComponent<Rigidbody>();
    if (!body) return;
    // A wheel already rising at 0.1 or faster gets no further push, so calls on successive frames
    // do not keep adding speed.
    if (body->velocity().y >= 0.1f) return;
    body->AddExplosionForce(120.0f, transform().position(), 10.0f, 50.0f);
}

Direction Smashable::GetPlayerDirection() const {
    const Player* wheel = player.get();
    const Direction direction = wheel ? wheel->direction : Direction::still;
    if (!IsMirrored(transform())) return direction;
    switch (direction) {
        case Direction::left:
            return Direction::right;
        case Direction::right:
            return Direction::left;
        case Direction::still:
            break;
    }
    return Direction::still;
}

// Template and anchor are paired by index: particles[1] appears at particlePos[1]. A bad index, an
// empty template or an absent anchor logs a warning and gives null, which SpawnParticle accepts.
Object* Smashable::CreateParticle(int index, Transform* parent) {
    const auto k = static_cast<size_t>(index);
    if (index < 0 || k >= particles.size() || !particles[k]) {
        Log::Warning(name() + ": no effect template at index " + std::to_string(index));
        return nullptr;
    }
    Object* anchor = k < particlePos.size() ? particlePos[k].get() : nullptr;
    if (!anchor) {
        Log::Warning(name() + ": no effect anchor at index " + std::to_string(index));
        return nullptr;
    }
    const Transform& at = anchor->transform();
    return Instantiate(*particles[k].get(), parent, at.position(), at.rotation());
}

void Smashable::SpawnParticle(int index, double lifetime) {
    if (Object* effect = CreateParticle(index)) Object::Destroy(effect, lifetime);
}

void Smashable::SpawnAllParticles(double lifetime) {
    for (size_t k = 0; k < particles.size(); ++k) SpawnParticle(static_cast<int>(k), lifetime);
}

void Smashable::PlaySound(SoundArray array, int playingIndex) {
    SoundManager* sounds = soundManager.get();
    AudioSource* source = audioSource.get();
    // Gives up without a log entry, unlike CreateParticle, as do the index and clip checks below.
    if (!sounds || !source || !array) return;
    const SoundManager::Clips& clips = sounds->*array;
    if (playingIndex < 0 || static_cast<size_t>(playingIndex) >= clips.size()) return;
    const std::shared_ptr<const AudioClip>& clip = clips[static_cast<size_t>(playingIndex)];
    if (!clip) return;
    StartSequence(PlaySoundSequence(clip));
}

// The clip is taken by value so that the coroutine holds its own share; a reference into the
// manager's list could dangle by the time the body runs.
Sequence Smashable::PlaySoundSequence(std::shared_ptr<const AudioClip> clip) {
    AudioSource* source = audioSource.get();
    if (!source) co_return;
    // Read before the move below, after which clip may be empty.
    const double length = clip->length();
    source->Play(std::move(clip));
    // Nothing follows the wait: the sequence only lasts as long as its clip.
    co_await Wait(length);
}

void Smashable::StopSound() {
    AudioSource* source = audioSource.get();
    if (source && source->isPlaying()) source->Stop();
}

void Smashable::FindSoundComponents() {
    soundManager = Object::FindObjectOfType<SoundManager>();
    audioSource = GetComponent<AudioSource>();
}

void Smashable::PrepareExecuteList() {
    executeList.fill(false);
}

void RegisterSmashable(ComponentRegistry& registry) {
    // The strings are the keys the data uses, so a member can be renamed freely, but a key only
    // together with the data. Runtime state such as currentHp and player has no key, since Start
    // sets it.
    registry.Add<Smashable>("Smashable")
        .Field("ranges", &Smashable::ranges)
        .Field("particles", &Smashable::particles)
        .Field("particlePos", &Smashable::particlePos)
        .Field("particleValue", &Smashable::particleValue)
        .Field("decalTemplate", &Smashable::decalTemplate)
        .Field("ignoreDecal", &Smashable::ignoreDecal)
        .Field("decalRotRandomize", &Smashable::decalRotRandomize)
        .Field("item", &Smashable::item)
        .Field("playerType", &Smashable::playerType)
        .Field("hp", &Smashable::hp);
}

}  // namespace rollover

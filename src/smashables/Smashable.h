#pragma once
// Base of every object the wheel smashes.
//
// Every frame the base measures the owner wheel's signed distance d along the track from the object
// and turns it into a progress per smash range; the kind (a subclass) turns progress into
// deformation, effects and sounds through ProcessProgressChange and decides when a hit happened
// (Smashed). The base also holds the building blocks the kinds share: once-flags, particle spawning,
// sounds from the scene's SoundManager, the camera shake and the bounce force on the wheel.
//
// Kinds add their own first-frame step by overriding Start and calling Smashable::Start first.

#include <array>
#include <cstdint>
#include <vector>

#include "economy/Item.h"
#include "levels/ILevelView.h"
#include "platform/audio/AudioSource.h"
#include "platform/content/Codecs.h"
#include "platform/content/Registry.h"
#include "platform/loop/Sequence.h"
#include "platform/scene/Component.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "player/Direction.h"
#include "player/Player.h"
#include "smashables/ISmashable.h"
#include "smashables/SoundManager.h"

namespace rollover {

// A stretch of track measured from the object: progress is 0 where the signed distance d equals
// `start` and 1 where it equals `end` (`end` may be smaller than `start`).
//
// Content form: {"start": -0.5, "end": 0.5}; both keys are required.
struct SmashRange {
    float start = 0;
    float end = 0;

    friend bool operator==(const SmashRange&, const SmashRange&) = default;
};

template <>
struct FieldCodec<SmashRange> {
    static std::string Name() { return "SmashRange"; }
    static bool Read(const json& j, SmashRange& out, ReadContext& ctx, const std::string& path);
    static json Write(const SmashRange& range, const WriteContext& w);
};

class Smashable : public Component {
public:
    // The model stops for an owner wheel farther than this above or below the object.
    static constexpr float kVerticalGate = 1.4f;
    // ... or farther than this along the track.
    static constexpr float kTrackGate = 3.0f;
    // A range left beyond its end with a last progress at most this is completed with progress 1.
    static constexpr float kCompletionLimit = 0.8f;
    static constexpr int kExecuteListSize = 10;

    // A clip array of the scene's SoundManager.
    using SoundArray = SoundManager::Clips SoundManager::*;

    // Receiver of smash reports; may be empty.
    Ref<ISmashable> smashDelegate;
    // The smash ranges; the position in the list is the range index handed to the kind.
    std::vector<SmashRange> ranges;
    // Effect templates, by index.
    std::vector<TemplateRef> particles;
    // Anchor of each effect index: effects are created at its world position and rotation.
    std::vector<Ref<Object>> particlePos;
    // Blend-shape weight (0..100) at which squashing kinds spawn their main effect.
    float particleValue = 0;
    // The decal fields are content only; nothing here reads them.
    TemplateRef decalTemplate;
    bool ignoreDecal = false;
    int decalRotRandomize = 0;
    // Which unlockable object this is.
    Item item = Item::Apple;
    // Set by the owning level before the object's first frame.
    Ref<ILevelView> level;
    // Which wheel smashes this object.
    Player::Type playerType = Player::Type::Player;

protected:
    // The owner wheel, found on the first frame; empty when the level has none of playerType.
    Ref<Player> player;

public:
    // How many smash reports the object is worth.
    int hp = 1;

protected:
    // Hit points left: hp on the first frame, one less per smash while above 0.
    int currentHp = 0;

private:
    // Last progress handed to the kind, per range; -1 before the first.
    std::vector<float> lastProcessedProgresses;

public:
    // First-frame step: binds the owner wheel, resets the hit points and the per-range progress.
    void Start() override;
    // The progress model. Kinds do not override it.
    void Update() final;

    [[nodiscard]] int CurrentHp() const { return currentHp; }
    [[nodiscard]] Player* Owner() const { return player.get(); }
    [[nodiscard]] const std::vector<float>& LastProcessedProgresses() const {
        return lastProcessedProgresses;
    }

protected:
    // Called by the progress model for range `index` with progress in [0, 1] and the owner's
    // direction as seen by the object. The base does nothing.
    virtual void ProcessProgressChange(float progress, int index, Direction direction);

    // One hit: lowers currentHp (never below 0) and reports to smashDelegate.
    void Smashed();
    // A camera shake, for smashes by the person's wheel in levels that shake on smash, stronger and
    // longer for a bigger object (see SmashShake).
    void Shake();
    // Bounces the owner wheel off the object, unless it is already rising.
    void ApplyForce();
    // The owner's direction, left and right swapped for an object mirrored in x or z.
    [[nodiscard]] Direction GetPlayerDirection() const;

    // Creates effect `index` at its anchor's world pose under `parent` (no parent: a root object).
    // Returns nullptr, with a warning, when the template or the anchor is missing.
    Object* CreateParticle(int index, Transform* parent = nullptr);
    // Creates effect `index` at its anchor, as a root object destroyed `lifetime` seconds later.
    void SpawnParticle(int index, double lifetime);
    // The same for every effect, in order.
    void SpawnAllParticles(double lifetime);

    // Plays element playingIndex of one SoundManager array on audioSource (the newest sound
    // replaces the one playing). Skipped when the scene has no SoundManager, the object has no audio
    // source, or the array has no such element.
    void PlaySound(SoundArray array, int playingIndex);
    // Stops audioSource if it is playing.
    void StopSound();
    // Takes soundManager (the first in the scene) and audioSource (on this object).
    void FindSoundComponents();

    // Clears every once-flag.
    void PrepareExecuteList();
    // Runs `action` if once-flag `slot` is clear, then sets it; true when it ran.
    template <class F>
    bool Once(int slot, F&& action) {
        if (slot < 0 || slot >= kExecuteListSize || executeList[static_cast<size_t>(slot)]) return false;
        executeList[static_cast<size_t>(slot)] = true;
        action();
        return true;
    }

    // State of the kinds with sounds and once-only effects.
    Ref<AudioSource> audioSource;
    Ref<SoundManager> soundManager;
    std::array<bool, kExecuteListSize> executeList{};
    bool didPlayMainParticle = false;
    bool didPlaySecondParticle = false;
    bool didPlayThirdParticle = false;

private:
    Sequence PlaySoundSequence(std::shared_ptr<const AudioClip> clip);
    // The largest side of the object's drawn box as it stood on its first frame, in metres.
    float shakeSize_ = 0;
};

// The camera shake of one smash: a small object gives a light, short shake, a big or tough one
// (more hit points) a stronger and longer one; an object of kReferenceSize with one hit point
// gives the shake every smash had before sizes counted.
struct SmashShake {
    static constexpr float kReferenceSize = 1.0f;
    float magnitude = 2.0f;  // degrees
    float fadeOut = 0.1f;    // seconds
    [[nodiscard]] static SmashShake For(float size, int hp);
};

void RegisterSmashable(ComponentRegistry& registry);

}  // namespace rollover

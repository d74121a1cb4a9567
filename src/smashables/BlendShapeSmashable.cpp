/*
 * Runs a family of squashable objects from weight curves read out of content. The codec turns each
 * JSON entry into a BlendShapeData, and the range index then picks the curve that progress is
 * mapped through. One update raises the weight, tests for the smash, then plays the mid sound, and
 * last handles the effect, with later steps relying on hit points and the weight as the earlier
 * ones left or read them. Kinds differ only by the Flavour given to the constructor.
 */
#include "smashables/BlendShapeSmashable.h"

#include "smashables/BlendShapeWeights.h"

namespace rollover {

namespace {

constexpr float kSmashProgress = 0.7f;
constexpr float kMidSoundProgress = 0.4f;
constexpr double kEffectLifetime = 3.0;

}  // namespace

bool FieldCodec<BlendShapeData>::Read(const json& j, BlendShapeData& out, ReadContext& ctx,
                                      const std::string& path) {
    if (!j.is_object()) return ctx.Fail(path, "expected {\"index\": ..., \"start\": ..., \"end\": ...}");
    // Unknown keys are rejected, so a misspelt name is reported at its own path.
    for (const auto& [key, value] : j.items()) {
        if (key != "index" && key != "start" && key != "end") return ctx.Fail(JoinPath(path, key), "unknown key");
    }
    // Filled as a local and copied at the end, so a failed read leaves the caller's value
    // untouched.
    BlendShapeData data;
    // Presence is checked before the reads below because indexing a const json object requires the
    // key to exist.
    for (const char* key : {"index", "start", "end"}) {
        if (!j.contains(key)) return ctx.Fail(path, std::string("missing \"") + key + "\"");
    }
    if (!FieldCodec<int>::Read(j["index"], data.index, ctx, JoinPath(path, "index"))) return false;
    if (!FieldCodec<float>::Read(j["start"], data.start, ctx, JoinPath(path, "start"))) return false;
    if (!FieldCodec<float>::Read(j["end"], data.end, ctx, JoinPath(path, "end"))) return false;
    out = data;
    return true;
}

json FieldCodec<BlendShapeData>::Write(const BlendShapeData& data, const WriteContext& w) {
    return {{"index", data.index},
            {"start", FieldCodec<float>::Write(data.start, w)},
            {"end", FieldCodec<float>::Write(data.end, w)}};
}

BlendShapeSmashable::BlendShapeSmashable() = default;

BlendShapeSmashable::BlendShapeSmashable(const Flavour& flavour) : flavour_(flavour) {}

// The two sounds use different slots, 1 for the effect and 0 for the mid sound, so playing one
// once does not use up the other.
SquashSmashable::SquashSmashable()
    : BlendShapeSmashable(Flavour{.spawnsEffect = true,
                                  .hasSounds = true,
                                  .midSound = &SoundManager::squizySound,
                                  .midSoundIndex = 2,
                                  .midSoundSlot = 0,
                                  .effectSound = &SoundManager::squizySound,
                                  .effectSoundIndex = 0,
                                  .effectSoundSlot = 1}) {}

// midSound stays null, which turns off the 40 % step for this kind.
TidePodSmashable::TidePodSmashable()
    : BlendShapeSmashable(Flavour{.spawnsEffect = false,
                                  .hasSounds = true,
                                  .effectSound = &SoundManager::fruitSound,
                                  .effectSoundIndex = 0,
                                  .effectSoundSlot = 0}) {}

void BlendShapeSmashable::Start() {
    Smashable::Start();
    renderer = GetComponent<SkinnedMeshRenderer>();
    // Kinds without sounds leave both sound members null and so never reach the Once calls that
    // need this preparation.
    if (flavour_.hasSounds) {
        FindSoundComponents();
        PrepareExecuteList();
    }
}

void BlendShapeSmashable::ProcessProgressChange(float progress, int index, Direction /*direction*/) {
    // A range without its curve is a content fault; it changes nothing.
    if (index < 0 || static_cast<size_t>(index) >= blendShapeData.size()) return;
    const BlendShapeData& data = blendShapeData[static_cast<size_t>(index)];

    // With start 20 and end 80, progress 0.5 asks for 50; a shape already at 60 stays there. A
    // curve that falls from start to end therefore never lowers the weight.
    const float before = RaiseWeight(renderer.get(), data.index, Lerp(data.start, data.end, progress));

    // There is no test on the range, so progress past 0.7 in whichever range has a curve counts as
    // a smash while hit points last.
    if (progress > kSmashProgress && currentHp > 0) Smashed();

    // Hit points are read again after the smash: if progress jumps from 0.3 to 0.8 and that smash
    // leaves none, the sound is skipped.
    if (flavour_.midSound && progress > kMidSoundProgress && currentHp > 0) {
        Once(flavour_.midSoundSlot, [&] { PlaySound(flavour_.midSound, flavour_.midSoundIndex); });
    }

    // The weight from before this call: the effect follows the update that reached particleValue.
    if (!didPlayMainParticle && before >= particleValue) {
        // With particleValue 50, an update that raises the weight from 40 to 60 does nothing here;
        // the next one reads 60 and gets in. Without a mesh the weight reads 0, so a positive
        // particleValue is never reached.
        if (flavour_.effectSound) {
            Once(flavour_.effectSoundSlot, [&] { PlaySound(flavour_.effectSound, flavour_.effectSoundIndex); });
        }
        if (flavour_.spawnsEffect) SpawnAllParticles(kEffectLifetime);
        // Set even when no particles are spawned, so this block runs once for silent and
        // effectless kinds alike, across all ranges.
        didPlayMainParticle = true;
    }
}

void RegisterBlendShapeSmashables(ComponentRegistry& registry) {
    // The curve field is declared on the base alone; the three other kinds name that base when
    // they are added.
    registry.Add<BlendShapeSmashable, Smashable>("BlendShapeSmashable")
        .Field("blendShapeData", &BlendShapeSmashable::blendShapeData);
    registry.Add<EggSmashable, BlendShapeSmashable>("EggSmashable");
    registry.Add<SquashSmashable, BlendShapeSmashable>("SquashSmashable");
    registry.Add<TidePodSmashable, BlendShapeSmashable>("TidePodSmashable");
}

}  // namespace rollover

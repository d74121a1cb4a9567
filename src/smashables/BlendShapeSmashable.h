#pragma once
// The data-driven squash family: each smash range drives one blend shape along a weight curve given
// in content (BlendShapeData). The squash never shrinks; the object counts as smashed past 70 % of a
// range while it has hit points, and its main effect comes with the first update after the weight
// reached particleValue.
//
// The members differ only in their sounds and whether the effect is spawned:
//
//   kind                  sound past 40 %        sound with the effect    effect
//   BlendShapeSmashable   -                      -                        all, 3 s
//   EggSmashable          -                      -                        all, 3 s
//   SquashSmashable       squizySound[2], once   squizySound[0], once     all, 3 s
//   TidePodSmashable      -                      fruitSound[0], once      none

#include <vector>

#include "platform/content/Codecs.h"
#include "platform/content/Registry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

// The weight curve of one range: blend shape `index` goes from `start` at progress 0 to `end` at 1.
//
// Content form: {"index": 0, "start": 0, "end": 100}; all keys are required.
struct BlendShapeData {
    int index = 0;
    float start = 0;
    float end = 0;

    friend bool operator==(const BlendShapeData&, const BlendShapeData&) = default;
};

template <>
struct FieldCodec<BlendShapeData> {
    static std::string Name() { return "BlendShapeData"; }
    static bool Read(const json& j, BlendShapeData& out, ReadContext& ctx, const std::string& path);
    static json Write(const BlendShapeData& data, const WriteContext& w);
};

class BlendShapeSmashable : public Smashable {
public:
    // One entry per range index.
    std::vector<BlendShapeData> blendShapeData;

    BlendShapeSmashable();
    void Start() override;

protected:
    // What sets a member of the family apart (see the table above).
    struct Flavour {
        bool spawnsEffect = true;
        bool hasSounds = false;
        // Played once past 40 % of a range while hit points are left (after the smash test).
        SoundArray midSound = nullptr;
        int midSoundIndex = 0;
        int midSoundSlot = 0;
        // Played once when the effect is due, just before it is spawned.
        SoundArray effectSound = nullptr;
        int effectSoundIndex = 0;
        int effectSoundSlot = 0;
    };
    explicit BlendShapeSmashable(const Flavour& flavour);

    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<SkinnedMeshRenderer> renderer;

private:
    Flavour flavour_;
};

class EggSmashable : public BlendShapeSmashable {};

class SquashSmashable : public BlendShapeSmashable {
public:
    SquashSmashable();
};

class TidePodSmashable : public BlendShapeSmashable {
public:
    TidePodSmashable();
};

void RegisterBlendShapeSmashables(ComponentRegistry& registry);

}  // namespace rollover

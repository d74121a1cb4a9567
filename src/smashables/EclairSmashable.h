#pragma once
// An eclair that flattens on blend shape 0 over any range (never shrinking), oozes cream with a sound
// at 10-30 % and at 40-60 % of a range (each once in its life, whatever its hit points), and counts
// as smashed past 70 % with a last sound.

#include "platform/content/Registry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

class EclairSmashable : public Smashable {
public:
    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<SkinnedMeshRenderer> renderer;
};

void RegisterEclairSmashable(ComponentRegistry& registry);

}  // namespace rollover

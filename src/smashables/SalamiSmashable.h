#pragma once
// A salami that flattens in two steps on blend shape 0 (range 0: 0 -> 75, range 1: 75 -> 100, never
// shrinking). Its first range-1 update bursts a little effect with a squelch; past 70 % of range 1
// it counts as smashed. At 0 hit points it ignores the wheel.

#include "platform/content/Registry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

class SalamiSmashable : public Smashable {
public:
    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<SkinnedMeshRenderer> renderer;
};

void RegisterSalamiSmashable(ComponentRegistry& registry);

}  // namespace rollover

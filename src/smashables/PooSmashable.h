#pragma once
// A poo that flattens in two steps on blend shape 0 (range 0: 0 -> 50, range 1: 50 -> 100, never
// shrinking) and counts the smash past 70 % of range 1, with a squelch the first time.

#include "platform/content/Registry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

class PooSmashable : public Smashable {
public:
    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<SkinnedMeshRenderer> renderer;
};

void RegisterPooSmashable(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// A hot dog that flattens on blend shape 0 over any range (never shrinking); past 70 % it counts as
// smashed and its sausage runs off (the animator's "SossigeRun").

#include "platform/content/Registry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

class HotDogSmashable : public Smashable {
public:
    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<SkinnedMeshRenderer> renderer;
};

void RegisterHotDogSmashable(ComponentRegistry& registry);

}  // namespace rollover

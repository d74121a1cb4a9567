#pragma once
// A waxing strip: every mesh below it follows 100 x progress on blend shape 0 (never shrinking);
// past 90 % the hair disappears and the strip counts as smashed.

#include <vector>

#include "platform/content/Registry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Object.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

class EpilationSmashable : public Smashable {
public:
    // The object showing the hair; hidden when the strip is pulled.
    Ref<Object> hair;

    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    // Every skinned mesh on the object and below it, in hierarchy order.
    std::vector<Ref<SkinnedMeshRenderer>> renderers;
};

void RegisterEpilationSmashable(ComponentRegistry& registry);

}  // namespace rollover

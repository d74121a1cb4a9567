#pragma once
// An acne spot: range 0 swells blend shape 0 with the progress (and lets it fall again when the wheel
// backs off), spawning its effect once the weight reaches particleValue; range 1 pops it with a
// squelch and a camera shake. At 0 hit points it ignores the wheel.

#include "platform/content/Registry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

class AcneSmashable : public Smashable {
public:
    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;

    Ref<SkinnedMeshRenderer> renderer;
};

void RegisterAcneSmashable(ComponentRegistry& registry);

}  // namespace rollover

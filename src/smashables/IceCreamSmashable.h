#pragma once
// Creamy objects that flatten on blend shape 0 over any range (never shrinking), play a sound in
// each of three windows of the progress (10-30 %, 40-60 %, 70-80 %; each once, only with hit points
// left) and count as smashed from 90 %.
//
//   kind               meshes
//   IceCreamSmashable  the one on its own object
//   HoneySmashable     the first two below it (jar and honey), both set to the jar's weight

#include "platform/content/Registry.h"
#include "platform/render/SkinnedMeshRenderer.h"
#include "platform/scene/Ref.h"
#include "smashables/Smashable.h"

namespace rollover {

class IceCreamSmashable : public Smashable {
public:
    void Start() override;

protected:
    void ProcessProgressChange(float progress, int index, Direction direction) override;
    // Takes the meshes (see the table above).
    virtual void FindMeshes();

    Ref<SkinnedMeshRenderer> renderer;
    // Follows renderer's weight; empty for the ice cream.
    Ref<SkinnedMeshRenderer> secondaryRenderer;
};

class HoneySmashable : public IceCreamSmashable {
protected:
    void FindMeshes() override;
};

void RegisterIceCreamSmashables(ComponentRegistry& registry);

}  // namespace rollover

#pragma once
// DecalReceiver: marks the renderers on its object (MeshRenderer or SkinnedMeshRenderer) as
// surfaces that decals are laid onto.

#include "platform/scene/Component.h"

namespace rollover {

class DecalReceiver : public Component {};

}  // namespace rollover

#pragma once
// MeshFilter: holds the (shared) mesh that the MeshRenderer on the same object draws.

#include <memory>

#include "platform/render/Mesh.h"
#include "platform/scene/Component.h"

namespace rollover {

class MeshFilter : public Component {
public:
    std::shared_ptr<Mesh> mesh;
};

}  // namespace rollover

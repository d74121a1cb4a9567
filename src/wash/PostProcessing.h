#pragma once
// PostProcessing: a two-pass full-screen effect on the camera of its object. On its first frame it
// asks the camera for a depth texture; after each render it draws the picture into a temporary
// texture with pass 0 of `material` and from there onto the destination with pass 1.

#include <memory>

#include "platform/render/Material.h"
#include "platform/scene/Component.h"

namespace rollover {

class PostProcessing : public Component {
public:
    std::shared_ptr<Material> material;  // two passes ("ImageEffect"); without it, a plain copy

    void Start() override;
    void OnRenderImage(RenderTexture& source, RenderTexture& destination) override;
};

}  // namespace rollover

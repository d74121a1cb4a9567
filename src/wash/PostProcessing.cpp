/*
 * Draws a camera's picture through a material in two passes by way of a temporary texture.
 */
#include "wash/PostProcessing.h"

#include "platform/render/Camera.h"
#include "platform/render/Graphics.h"
#include "platform/render/RenderTexture.h"
#include "platform/scene/Object.h"

namespace rollover {

void PostProcessing::Start() {
    // Adds the flag and keeps the depth modes already set on the camera.
    if (Camera* camera = object().GetComponent<Camera>()) camera->depthTextureMode |= DepthTextureMode::Depth;
}

void PostProcessing::OnRenderImage(RenderTexture& source, RenderTexture& destination) {
    RenderTexture* temporary = RenderTexture::TakeTemporary(source.width(), source.height());
    if (!temporary) {
        // Without a temporary texture the picture still reaches the destination, unprocessed.
        Graphics::Blit(source, destination);
        return;
    }
    Graphics::Blit(source, *temporary, material.get(), 0);
    Graphics::Blit(*temporary, destination, material.get(), 1);
    RenderTexture::ReleaseTemporary(temporary);
}

}  // namespace rollover

#pragma once
// Graphics::Blit: draws a render texture into another through a material, for image effects
// inside Component::OnRenderImage (a camera's post-processing).
//
//   void OnRenderImage(RenderTexture& source, RenderTexture& destination) override {
//       RenderTexture* half = RenderTexture::TakeTemporary(source.width(), source.height());
//       Graphics::Blit(source, *half, material.get(), 0);
//       Graphics::Blit(*half, destination, material.get(), 1);
//       RenderTexture::ReleaseTemporary(half);
//   }
//
// Only valid while a frame is being rendered (in OnRenderImage); elsewhere it logs a warning and
// does nothing.

namespace rollover {

class Material;
class RenderTexture;

struct Graphics {
    // Draws `source` over the whole of `destination` with pass `pass` of the material's shader
    // (the source is its _Texture). Without a material, a plain copy.
    static void Blit(RenderTexture& source, RenderTexture& destination, const Material* material = nullptr,
                     int pass = 0);
};

}  // namespace rollover

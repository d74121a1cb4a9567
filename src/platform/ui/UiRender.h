#pragma once
// Drawing the UI: every active canvas (in sort order), then open drop-down lists, then developer
// windows, in screen space over whatever is in the bound framebuffer (the 3D scene), with alpha
// blending and no depth. One shader; quads batched by texture (the sprite atlas or the font atlas).
// GLES 3.0; needs a current context and creates its GPU resources on first use.

#include <functional>
#include <string_view>

namespace rollover {

class Engine;

// Textures other modules own, by name (Image::texture); return a GL texture name, 0 for none. Rows
// are taken as top first (the usual order of image files).
struct UiTextures {
    std::function<unsigned(std::string_view name)> resolve;
};

// Draws the UI of the engine's Screen into a drawable of this size (the layout is in Screen pixels
// and stretched to the drawable, so a high-density drawable stays sharp). The runner calls it after
// the 3D renderer and before the screenshot or the buffer swap.
void RenderUi(Engine& engine, int drawableWidth, int drawableHeight);
// Frees the UI's GPU resources; call while the context is still current (before destroying it).
void ReleaseUiGraphics(Engine& engine);

}  // namespace rollover

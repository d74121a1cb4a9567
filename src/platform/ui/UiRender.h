#pragma once
// Drawing the UI: every active canvas (in sort order), then open drop-down lists, then developer
// windows, in screen space over the renderer's screen (the 3D scene), with alpha blending and no
// depth. The UI lays out quads into one 2D batch, split by texture (the sprite atlas or the font
// atlas), and the renderer draws it (render/gl/Batch2D.h); the UI itself makes no GL calls.

#include <cstdint>
#include <functional>
#include <string_view>

namespace rollover {

class Engine;

class Texture;

// Textures other modules own, by name (Image::texture); nullptr for none. The texture must live
// until the frame is drawn; it is drawn upright (its rows run from the bottom, as Texture's do).
struct UiTextures {
    std::function<const Texture*(std::string_view name)> resolve;
};

// Draws the UI of the engine's Screen over the whole drawable (the layout is in Screen pixels and
// stretched to the drawable, so a high-density drawable stays sharp). Only as an overlay of a
// RenderSystem (RenderSystem::AddOverlay), which calls it with the drawable's size after the
// cameras; at any other time it draws nothing.
void RenderUi(Engine& engine, int drawableWidth, int drawableHeight);
// A hash of what RenderUi would draw in this frame (every triangle, with its texture and that
// texture's version); lays the UI out for the frame, which RenderUi then draws without laying it
// out again. For RenderSystem::AddOverlay's signature.
[[nodiscard]] uint64_t UiSignature(Engine& engine);
// Drops the UI's drawing state (its font mask goes back to the renderer); the next RenderUi
// starts afresh.
void ReleaseUiGraphics(Engine& engine);

}  // namespace rollover

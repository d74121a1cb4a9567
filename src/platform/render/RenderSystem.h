#pragma once
// RenderSystem: draws an engine's scene with OpenGL ES 3.0 into a Window.
//
// Each RenderFrame draws every enabled camera on an active object, lowest depth first, into its
// target texture or the screen: the clear (sky, colour, depth or nothing); opaque renderers
// batched by material and mesh into instanced draws (blend shapes deformed on the GPU); the sky
// behind them; soft blob shadows; then transparent renderers, decals and particle systems from
// back to front. Components on a camera's object that implement OnRenderImage then post-process
// its image in component order (a component whose OnRenderImage leaves its destination untouched
// on its first call is taken as not implementing it and skipped from then on). Overlays (the UI)
// draw last, over the screen.
//
// The render reads the scene and never changes it: simulation (particles included) happens in
// the engine's frame. Interpolation: with an alpha below 1, objects and cameras that have not
// moved since the last fixed step (so they move in fixed steps, if at all) are drawn between
// their poses at the last two fixed steps; game code never sees these poses.
//
// Create it after the window is open and destroy it before the window closes.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/render/Texture.h"

namespace rollover {

class Engine;
class Window;

struct RenderStats {
    int cameras = 0;
    int drawCalls = 0;  // all draws, sky, shadows and blits included
    int batches = 0;    // instanced mesh draws
    int instances = 0;  // renderers drawn (one camera counts each)
    int triangles = 0;
    int particles = 0;
    int culled = 0;  // renderers skipped by the camera's frustum
};

class RenderSystem {
public:
    explicit RenderSystem(Window& window);
    ~RenderSystem();
    RenderSystem(const RenderSystem&) = delete;
    RenderSystem& operator=(const RenderSystem&) = delete;

    // False when the renderer's shaders could not be built on this driver (see error()).
    [[nodiscard]] bool ok() const;
    [[nodiscard]] const std::string& error() const;

    // Draws one frame of the engine's scene into the window's back buffer. `interpolationAlpha`
    // is how far the frame time lies between the last fixed step and the next (0 to 1); 1 draws
    // the current poses.
    void RenderFrame(Engine& engine, float interpolationAlpha = 1.0f);
    // Shows the frame (swaps buffers).
    void Present();

    // Writes the last frame drawn as a PNG (rows flipped so the top of the image is the top of
    // the screen). Call after RenderFrame and before Present, or at any time when offscreen.
    // False (with the reason logged) when reading or writing fails.
    bool SaveScreenshot(const std::string& pngPath);
    // The pixels of the last frame, rows from the bottom, as for SaveScreenshot.
    [[nodiscard]] std::vector<Rgba8> ReadPixels() const;
    [[nodiscard]] Rgba8 ReadPixel(int x, int y) const;

    [[nodiscard]] const RenderStats& stats() const;

    // Draws after all cameras, over the screen, lowest order first (the UI). The callback gets
    // the screen size in pixels; GL state is reset before it and after it. `signature`, when
    // given, answers a hash of what the overlay would draw now (for FrameChanged); an overlay
    // without one counts as changing every frame.
    int AddOverlay(int order, std::function<void(Engine& engine, int width, int height)> draw,
                   std::function<uint64_t(Engine& engine)> signature = nullptr);
    void RemoveOverlay(int id);

    // Draw renderers that share a mesh and a material in one instanced call (on by default;
    // off draws each on its own, for measurements).
    void SetInstancing(bool on);

    // Whether the frame RenderFrame would draw now differs from the one it looked at on the last
    // call: cameras, lights, the sky, every renderer's pose (as interpolated for this frame),
    // mesh, blend weights and material, decals and each overlay's signature. Playing particles
    // and cameras with image effects count as a change every frame. A window whose frame has not
    // changed need not be drawn or swapped again (the idle cost of a still screen); call it once
    // per frame, after the frame's logic.
    [[nodiscard]] bool FrameChanged(Engine& engine);

    // Has the driver build its pipelines for the draw states the renderer uses, at most `count`
    // of them now (each costs tens of milliseconds on a software rasteriser); returns how many
    // are left. Draws nothing that shows. Call between frames, a few per frame, while nothing
    // much is on screen (the loading screen).
    int WarmUp(int count);
    // The draw states first met by a draw rather than by the warm-up, described, in order.
    [[nodiscard]] std::vector<std::string> ColdDrawStates() const;

    struct Impl;

private:
    std::unique_ptr<Impl> impl_;
};

}  // namespace rollover

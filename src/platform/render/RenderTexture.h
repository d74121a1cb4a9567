#pragma once
// RenderTexture: an off-screen colour target with an optional depth buffer, for a camera's
// `targetTexture` and for image effects (Component::OnRenderImage, Graphics::Blit). Its GL objects
// are made by the renderer on first use; its contents are undefined until something draws into it.
//
// Temporaries: TakeTemporary hands out a pooled texture of the asked size for the current engine
// (reused across frames); give it back with ReleaseTemporary in the same frame.

#include <cstdint>
#include <memory>
#include <string>

#include "platform/render/gl/GpuSlot.h"

namespace rollover {

class RenderTexture {
public:
    // Sizes are clamped to 1..4096. With `depth` the target has a depth buffer; with
    // `depthTexture` too, the depth can be sampled by image effects as _SceneDepth.
    RenderTexture(int width, int height, bool depth = true, bool depthTexture = false);
    RenderTexture(const RenderTexture&) = delete;
    RenderTexture& operator=(const RenderTexture&) = delete;

    [[nodiscard]] int width() const { return width_; }
    [[nodiscard]] int height() const { return height_; }
    [[nodiscard]] bool hasDepth() const { return depth_; }
    [[nodiscard]] bool hasDepthTexture() const { return depthTexture_; }
    // True for the stand-in of the window's own framebuffer that image effects write last.
    [[nodiscard]] bool isScreen() const { return screen_; }

    // Counts the draws into this target (blits, camera renders); image effects are recognised by
    // writing their destination.
    [[nodiscard]] uint64_t writeCount() const { return writes_; }
    void NoteWrite() { ++writes_; }

    std::string name;

    // A pooled texture of this size (and depth) for the current engine; nullptr without an engine.
    [[nodiscard]] static RenderTexture* TakeTemporary(int width, int height, bool depth = false);
    static void ReleaseTemporary(RenderTexture* texture);

    // The window's framebuffer, resized to the drawable (used by the renderer only).
    [[nodiscard]] static std::unique_ptr<RenderTexture> MakeScreen(int width, int height);
    void ResizeScreen(int width, int height);

    GpuSlot gpu;

private:
    int width_;
    int height_;
    bool depth_;
    bool depthTexture_;
    bool screen_ = false;
    uint64_t writes_ = 0;
};

}  // namespace rollover

#pragma once
// Window: the SDL window (or the headless offscreen surface) with its OpenGL ES 3.0 context, and
// the desktop's events turned into the engine's input.
//
//   Window window;
//   std::string error;
//   if (!window.OpenOffscreen(540, 960, error)) { fprintf(stderr, "%s\n", error.c_str()); return 1; }
//   RenderSystem renderer(window);               // needs the open window; destroy it first
//   while (!quit) {
//       WindowEvents events = window.PumpEvents(engine);
//       engine.Tick(dt);
//       renderer.RenderFrame(engine, alpha);
//       renderer.Present();
//   }
//
// Only one Window may be open at a time (SDL video is process-wide).

#include <cstdint>
#include <string>
#include <unordered_map>

struct SDL_Window;

namespace rollover {

class Engine;

// What happened to the window since the last PumpEvents. Focus and minimise changes are reported
// both as edges (lost/gained) and in the window's state (hasFocus(), minimized()).
struct WindowEvents {
    bool quit = false;       // the window was closed or the process asked to quit
    bool focusLost = false;  // pause game time, save state
    bool focusGained = false;
    bool minimized = false;
    bool restored = false;
    bool resized = false;  // the drawable size changed (the renderer follows by itself)
    bool exposed = false;  // the desktop lost what the window showed: draw it again
};

class Window {
public:
    Window() = default;
    Window(const Window&) = delete;
    Window& operator=(const Window&) = delete;
    ~Window();

    // A resizable desktop window of w x h points (high-DPI aware: rendering uses the drawable's
    // pixels), with vsync where the driver offers it. In a browser, the page's canvas: it takes the
    // size the page's style gives it (the whole window) times the device pixel ratio, and follows
    // resizes and turns of the phone; the browser paces its frames. False with a reason naming what is
    // missing (video device, GL ES 3.0 drivers) when no window or context can be made.
    bool OpenWindow(int width, int height, bool fullscreen, std::string& error);
    // A w x h surface with SDL's offscreen video driver over EGL: needs no X server or display.
    bool OpenOffscreen(int width, int height, std::string& error);
    void Close();

    [[nodiscard]] bool isOpen() const { return context_ != nullptr; }
    [[nodiscard]] bool offscreen() const { return offscreen_; }
    [[nodiscard]] bool hasFocus() const { return focus_; }
    [[nodiscard]] bool minimized() const { return minimized_; }
    // Size in pixels of what is rendered into.
    [[nodiscard]] int drawableWidth() const { return drawableWidth_; }
    [[nodiscard]] int drawableHeight() const { return drawableHeight_; }
    // The GL renderer's name ("llvmpipe (LLVM 15.0.6, 256 bits)").
    [[nodiscard]] const std::string& rendererName() const { return rendererName_; }

    // Handles every pending SDL event: mouse and touch go to the engine's input (pixels from the
    // bottom left, in drawable pixels; mouse events SDL makes up from touches are dropped, so a
    // finger is one press), window changes come back as flags. Also keeps Screen up to date.
    WindowEvents PumpEvents(Engine& engine);
    // Shows the frame drawn (waits for vsync when it is on).
    void SwapBuffers();
    // Turns waiting for the display's refresh at each swap on or off; false when the driver
    // cannot. Windows open with it on where the driver has it.
    bool SetVsync(bool on);
    [[nodiscard]] bool vsync() const { return vsync_; }
    // The display's refresh rate in hertz, 0 when it does not say.
    [[nodiscard]] int refreshRate() const;
    // Makes this window's context the thread's current one (another context may have been made
    // current meanwhile, by a test or a tool).
    void MakeCurrent();

private:
    bool Open(int width, int height, uint32_t flags, bool offscreen, std::string& error);
    void UpdateDrawableSize();
    int FingerIndex(int64_t fingerId, bool create);

    SDL_Window* window_ = nullptr;
    void* context_ = nullptr;
    bool vsync_ = false;
    bool videoStarted_ = false;
    bool offscreen_ = false;
    bool focus_ = true;
    bool minimized_ = false;
    int windowWidth_ = 0, windowHeight_ = 0;
    int drawableWidth_ = 0, drawableHeight_ = 0;
    std::string rendererName_;
    std::unordered_map<int64_t, int> fingers_;
};

}  // namespace rollover

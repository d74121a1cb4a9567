/*
 * Opens an SDL window with an OpenGL ES 3 context, visible or offscreen, and turns SDL events into
 * engine input. Both open functions go through Open, whose later failures fall back on Close to
 * undo the steps already taken. PumpEvents drains the queue, injects pointer and touch input in
 * drawable pixels, and reports window changes as flags. The drawable size kept here feeds both
 * that conversion and the engine's Screen state.
 */
#include "platform/render/Window.h"

#include <SDL.h>

#include <algorithm>
#include <cstring>

#include "platform/loop/Engine.h"
#include "platform/render/RenderSettings.h"
#include "platform/render/gl/Gl.h"

namespace rollover {

Window::~Window() {
    Close();
}

bool Window::OpenWindow(int width, int height, bool fullscreen, std::string& error) {
    // Respect SDL_VIDEODRIVER from the environment for a real window.
    SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    // High-DPI drawing means the drawable can have more pixels than the window has points, which
    // is why the two sizes are kept apart.
    uint32_t flags = SDL_WINDOW_OPENGL | SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI;
    if (fullscreen) flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    return Open(width, height, flags, false, error);
}

bool Window::OpenOffscreen(int width, int height, std::string& error) {
    SDL_SetHintWithPriority(SDL_HINT_VIDEODRIVER, "offscreen", SDL_HINT_OVERRIDE);
    return Open(width, height, SDL_WINDOW_OPENGL, true, error);
}

bool Window::Open(int width, int height, uint32_t flags, bool offscreen, std::string& error) {
    Close();
    offscreen_ = offscreen;
    if (width <= 0 || height <= 0) {
        error = "the window size must be positive (asked " + std::to_string(width) + "x" +
                std::to_string(height) + ")";
        return false;
    }
    // SDL counts subsystem starts, so videoStarted_ is set only after success, and Close then
    // gives back just the start made here.
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video device: ") + SDL_GetError() +
                (offscreen ? " (the offscreen driver needs EGL: install libegl-mesa0)"
                           : " (with no display, run under xvfb-run or headless)");
        Close();
        return false;
    }
    videoStarted_ = true;
    // These must be set before the window is created, because SDL uses them to choose its pixel
    // format.
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 24);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);

    window_ =
        SDL_CreateWindow("Rollover", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width, height, flags);
    if (!window_) {
        // The message is built before Close, whose SDL calls could replace the text of
        // SDL_GetError.
        error = std::string("could not create a window: ") + SDL_GetError() +
                " (OpenGL ES 3.0 through EGL is needed: install libgl1-mesa-dri and libegl-mesa0)";
        Close();
        return false;
    }
    context_ = SDL_GL_CreateContext(window_);
    if (!context_) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError() +
                " (install Mesa's GL ES and EGL drivers: libgl1-mesa-dri, libegl-mesa0)";
        Close();
        return false;
    }
    SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
    const char* version = reinterpret_cast<const char*>(glGetString(GL_VERSION));
    // The driver may give something other than what was asked for, so its string is checked. The
    // prefix "OpenGL ES " has 10 characters, which puts the major version at index 10: "OpenGL ES
    // 3.2" passes, while "OpenGL ES 2.0" and a desktop "4.6" fail.
    if (!version || std::strncmp(version, "OpenGL ES ", 10) != 0 || version[10] < '3') {
        error = std::string("OpenGL ES 3.0 is needed; the driver offers ") + (version ? version : "nothing");
        Close();
        return false;
    }
    const char* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString may return null, and a std::string can't be made from that.
    rendererName_ = renderer ? renderer : "";
    // Vsync where available; offscreen frames run as fast as they can.
    if (!offscreen) {
        SetVsync(true);
    } else {
        SDL_GL_SetSwapInterval(0);
        vsync_ = false;
    }
    focus_ = true;
    minimized_ = false;
    UpdateDrawableSize();
    // Publishes the size at once, so code that runs before the first PumpEvents sees it. A window
    // can also be opened with no engine.
    if (Engine* engine = Engine::CurrentOrNull()) {
        engine->State<Screen>() = Screen{drawableWidth_, drawableHeight_};
    }
    return true;
}

// Undoes Open in reverse order: the context goes before its window, and both before the video
// subsystem. Each step checks and clears its own handle, so this works on a half-opened window and
// does nothing harmful when called twice.
void Window::Close() {
    if (context_) {
        SDL_GL_DeleteContext(static_cast<SDL_GLContext>(context_));
        context_ = nullptr;
    }
    if (window_) {
        SDL_DestroyWindow(window_);
        window_ = nullptr;
    }
    if (videoStarted_) {
        SDL_QuitSubSystem(SDL_INIT_VIDEO);
        videoStarted_ = false;
    }
    if (offscreen_) SDL_ResetHint(SDL_HINT_VIDEODRIVER);
    fingers_.clear();
    offscreen_ = false;
}

void Window::UpdateDrawableSize() {
    if (!window_) return;
    SDL_GetWindowSize(window_, &windowWidth_, &windowHeight_);
    SDL_GL_GetDrawableSize(window_, &drawableWidth_, &drawableHeight_);
    // Falls back to the window size, which makes the scale in PumpEvents 1.
    if (drawableWidth_ <= 0 || drawableHeight_ <= 0) {
        drawableWidth_ = windowWidth_;
        drawableHeight_ = windowHeight_;
    }
}

void Window::MakeCurrent() {
    if (window_ && context_) SDL_GL_MakeCurrent(window_, static_cast<SDL_GLContext>(context_));
}

void Window::SwapBuffers() {
    if (window_) SDL_GL_SwapWindow(window_);
}

bool Window::SetVsync(bool on) {
    // A swap interval belongs to the current GL context, so there is nothing to set without one.
    if (!context_) return false;
#ifdef __EMSCRIPTEN__
    // The browser paces the frames (one per animation frame); a swap interval would change how the
    // page runs its main loop instead.
    (void)on;
    vsync_ = false;
    return false;
#endif
    // Adaptive vsync (a late frame is shown at once) where the driver has it, else plain vsync.
    const bool ok = on ? SDL_GL_SetSwapInterval(-1) == 0 || SDL_GL_SetSwapInterval(1) == 0
                       : SDL_GL_SetSwapInterval(0) == 0;
    // Turning vsync off successfully returns true but leaves vsync_ false: the result says whether
    // the driver accepted the request, not whether vsync is on.
    vsync_ = on && ok;
    return ok;
}

// Returns 0 when there is no window, the display can't be queried or its rate is unknown, so
// callers must handle 0 before dividing by it.
int Window::refreshRate() const {
    if (!window_) return 0;
    SDL_DisplayMode mode{};
    const int display = SDL_GetWindowDisplayIndex(window_);
    if (display < 0 || SDL_GetCurrentDisplayMode(display, &mode) != 0) return 0;
    return mode.refresh_rate > 0 ? mode.refresh_rate : 0;
}

// Maps SDL's arbitrary finger ids to small indices. With fingers 0 and 1 down, lifting the first
// frees 0, and the next finger down takes 0 while the other keeps 1. Without `create`, an unknown
// finger gives -1.
int Window::FingerIndex(int64_t fingerId, bool create) {
    auto it = fingers_.find(fingerId);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    // The lowest index no finger holds, so ids stay small like a phone's.
    int index = 0;
    while (std::any_of(fingers_.begin(), fingers_.end(), [&](const auto& f) { return f.second == index; }))
        ++index;
    fingers_[fingerId] = index;
    return index;
}

WindowEvents Window::PumpEvents(Engine& engine) {
    WindowEvents out;
    if (!window_) return out;
    Input& input = engine.input();
    const float sx =
        windowWidth_ > 0 ? static_cast<float>(drawableWidth_) / static_cast<float>(windowWidth_) : 1.0f;
    const float sy =
        windowHeight_ > 0 ? static_cast<float>(drawableHeight_) / static_cast<float>(windowHeight_) : 1.0f;
    // Window points (top left) to drawable pixels (bottom left).
    auto mousePixels = [&](int x, int y) {
        // SDL counts rows from the top, so y is flipped before scaling. For an 800x600 window with
        // a 1600x1200 drawable the scale is 2, and the point (100, 0) becomes (200, 1198).
        return Vector2{static_cast<float>(x) * sx, static_cast<float>(windowHeight_ - 1 - y) * sy};
    };
    auto touchPixels = [&](float x, float y) {
        // Touch positions arrive as fractions of the window, so they scale by the drawable size
        // directly: (0.5, 0.25) on 1600x1200 becomes (800, 900).
        return Vector2{x * static_cast<float>(drawableWidth_),
                       (1.0f - y) * static_cast<float>(drawableHeight_)};
    };
    // Gives 0 for left, 1 for right and 2 for middle, which differs from SDL's order of left,
    // middle, right. Other buttons give -1 and are dropped.
    auto button = [](uint8_t b) {
        return b == SDL_BUTTON_LEFT ? 0 : (b == SDL_BUTTON_RIGHT ? 1 : (b == SDL_BUTTON_MIDDLE ? 2 : -1));
    };

    SDL_Event e;
    while (SDL_PollEvent(&e)) {
        switch (e.type) {
            case SDL_QUIT:
                out.quit = true;
                break;
            case SDL_MOUSEBUTTONDOWN:
            case SDL_MOUSEBUTTONUP: {
                // SDL also makes mouse events out of touches. They are skipped here and below
                // because the finger events already report the same touch, which would otherwise
                // count twice.
                if (e.button.which == SDL_TOUCH_MOUSEID) break;
                const int b = button(e.button.button);
                if (b < 0) break;
                if (e.type == SDL_MOUSEBUTTONDOWN) {
                    input.InjectPointerDown(mousePixels(e.button.x, e.button.y), b);
                } else {
                    input.InjectPointerUp(mousePixels(e.button.x, e.button.y), b);
                }
                break;
            }
            case SDL_MOUSEMOTION:
                if (e.motion.which == SDL_TOUCH_MOUSEID) break;
                input.InjectPointerMove(mousePixels(e.motion.x, e.motion.y));
                break;
            case SDL_MOUSEWHEEL:
                if (e.wheel.which == SDL_TOUCH_MOUSEID) break;
                input.InjectScroll({e.wheel.preciseX, e.wheel.preciseY});
                break;
            case SDL_FINGERDOWN:
                // Only a finger going down claims an index. Moves and lifts of a finger not in the
                // map are ignored.
                input.InjectTouch(FingerIndex(e.tfinger.fingerId, true), TouchPhase::Began,
                                  touchPixels(e.tfinger.x, e.tfinger.y));
                break;
            case SDL_FINGERMOTION: {
                const int finger = FingerIndex(e.tfinger.fingerId, false);
                if (finger >= 0)
                    input.InjectTouch(finger, TouchPhase::Moved, touchPixels(e.tfinger.x, e.tfinger.y));
                break;
            }
            case SDL_FINGERUP: {
                const int finger = FingerIndex(e.tfinger.fingerId, false);
                if (finger < 0) break;
                input.InjectTouch(finger, TouchPhase::Ended, touchPixels(e.tfinger.x, e.tfinger.y));
                // Erased after the Ended touch is sent, so the index is free for the next finger
                // even within the same pump.
                fingers_.erase(e.tfinger.fingerId);
                break;
            }
            case SDL_WINDOWEVENT:
                switch (e.window.event) {
                    case SDL_WINDOWEVENT_FOCUS_LOST:
                        // Reports changes only: Open starts with focus_ true, so a first
                        // focus-gained event raises no flag. Losing and regaining focus in one
                        // pump sets both flags, and their order is not kept.
                        if (focus_) out.focusLost = true;
                        focus_ = false;
                        break;
                    case SDL_WINDOWEVENT_FOCUS_GAINED:
                        if (!focus_) out.focusGained = true;
                        focus_ = true;
                        break;
                    case SDL_WINDOWEVENT_MINIMIZED:
                        if (!minimized_) out.minimized = true;
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_RESTORED:
                    // A minimised window can come back maximised, so both events end the minimised
                    // state.
                    case SDL_WINDOWEVENT_MAXIMIZED:
                        if (minimized_) out.restored = true;
                        minimized_ = false;
                        break;
#ifdef __EMSCRIPTEN__
                    // A page in the background is as a minimised window.
                    case SDL_WINDOWEVENT_HIDDEN:
                        if (!minimized_) out.minimized = true;
                        minimized_ = true;
                        break;
                    case SDL_WINDOWEVENT_SHOWN:
                        if (minimized_) out.restored = true;
                        minimized_ = false;
                        break;
#endif
                    case SDL_WINDOWEVENT_SIZE_CHANGED:
                    case SDL_WINDOWEVENT_RESIZED: {
                        // SDL can send both events for one resize. The second finds the size
                        // unchanged, and the `||` keeps the flag the first one set.
                        const int w = drawableWidth_, h = drawableHeight_;
                        UpdateDrawableSize();
                        out.resized = out.resized || w != drawableWidth_ || h != drawableHeight_;
                        break;
                    }
                    case SDL_WINDOWEVENT_EXPOSED:
                        out.exposed = true;
                        break;
                    case SDL_WINDOWEVENT_CLOSE:
                        out.quit = true;
                        break;
                    default:
                        break;
                }
                break;
            default:
                break;
        }
    }
    // Written on each pump with a window, after the queue is drained, so Screen holds the final
    // size even after several resizes.
    engine.State<Screen>() = Screen{drawableWidth_, drawableHeight_};
    return out;
}

}  // namespace rollover

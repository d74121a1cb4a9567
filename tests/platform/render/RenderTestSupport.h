#pragma once
// A headless window and renderer shared by the render tests of this program (opening a GL
// context per test would cost more than the tests), and helpers to read back pixels.

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <ostream>
#include <string>

#include "platform/render/RenderSystem.h"
#include "platform/render/Window.h"
#include "platform/ui/Screen.h"
#include "support/EngineFixture.h"

namespace rollover {
inline void PrintTo(const Rgba8& c, std::ostream* os) {
    *os << "(" << int(c.r) << ", " << int(c.g) << ", " << int(c.b) << ", " << int(c.a) << ")";
}
}  // namespace rollover

namespace rollover::testing {

inline constexpr int kRenderWidth = 120;
inline constexpr int kRenderHeight = 160;

struct SharedRenderer {
    Window window;
    std::unique_ptr<RenderSystem> renderer;
    std::string error;

    [[nodiscard]] bool ready() const { return renderer && renderer->ok(); }

    // Opened on first use; not ready (with `error` saying why) when no GL context can be made.
    // It stays open until the process ends: Mesa's driver leaks a little when its context is torn
    // down, which the leak checker of sanitised runs would report.
    static SharedRenderer& Get() {
        static SharedRenderer* shared = [] {
            auto* s = new SharedRenderer;
            if (s->window.OpenOffscreen(kRenderWidth, kRenderHeight, s->error)) {
                s->renderer = std::make_unique<RenderSystem>(s->window);
                if (!s->renderer->ok()) s->error = s->renderer->error();
            }
            return s;
        }();
        return *shared;
    }
};

class RenderFixture : public EngineFixture {
protected:
    void SetUp() override {
        SharedRenderer& shared = SharedRenderer::Get();
        if (!shared.ready()) GTEST_SKIP() << "no GL context: " << shared.error;
        shared_ = &shared;
        shared.window.MakeCurrent();
        renderer().SetInstancing(true);
        // As the window does for the engine that runs in it.
        engine.State<Screen>() = Screen{kRenderWidth, kRenderHeight};
    }

    RenderSystem& renderer() { return *shared_->renderer; }
    Window& window() { return shared_->window; }
    // Runs a frame and draws it.
    void Draw(float alpha = 1.0f) {
        Frames(1);
        renderer().RenderFrame(engine, alpha);
    }
    [[nodiscard]] Rgba8 Pixel(int x, int y) { return renderer().ReadPixel(x, y); }

private:
    SharedRenderer* shared_ = nullptr;
};

// Colour distance, for "about this colour" checks.
inline int Distance(Rgba8 a, Rgba8 b) {
    return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b);
}

// Within a few steps of 255 per channel of the colour.
inline bool Near(Rgba8 a, const Color& b, int tolerance = 4) {
    return Distance(a, Rgba8::From(b)) <= tolerance;
}

}  // namespace rollover::testing

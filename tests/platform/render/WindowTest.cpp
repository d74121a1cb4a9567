// The window's events as the engine sees them, and screenshots.

#include <SDL.h>
#include <gmock/gmock.h>

#include <cstdio>

#include "RenderTestSupport.h"
#include "platform/render/Camera.h"
#include "platform/render/MeshBuilder.h"
#include "platform/render/MeshFilter.h"
#include "platform/render/MeshRenderer.h"

// The reader stays private to this file.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace rollover::testing {
namespace {

// Feeds made-up SDL events through SDL's own queue, has the shared window pump them into the
// engine, and checks the input state and flags that come out. Pointer input is read only after a
// pump and then a frame, in that order. The last test instead draws a scene, saves it and compares
// the decoded image with the frame. The window and the event queue outlive each test, so the event
// tests start by flushing the queue.
class WindowTest : public RenderFixture {
protected:
    // SDL copies the event into its queue, so the address of the by-value parameter is enough. A
    // failed assertion leaves only this helper, and the calling test carries on.
    static void Push(SDL_Event e) { ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError(); }
    // `x` and `y` count window pixels from the top left. `which` tells a real mouse from
    // SDL_TOUCH_MOUSEID, the id SDL gives to mouse events it derives from touches.
    static SDL_Event MouseButton(uint32_t type, int x, int y, uint32_t which) {
        SDL_Event e{};
        e.type = type;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.x = x;
        e.button.y = y;
        e.button.which = which;
        return e;
    }
    // SDL gives finger positions as fractions of the window, from 0 to 1 with y downwards, not as
    // pixels.
    static SDL_Event Finger(uint32_t type, SDL_FingerID id, float x, float y) {
        SDL_Event e{};
        e.type = type;
        e.tfinger.fingerId = id;
        e.tfinger.x = x;
        e.tfinger.y = y;
        return e;
    }
    static SDL_Event WindowEvent(uint8_t what) {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        return e;
    }
};

TEST_F(WindowTest, MouseAndTouchBecomeOnePointerWithTheOriginAtTheBottomLeft) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    // A finger, and the mouse press SDL makes up from it: one press.
    Push(Finger(SDL_FINGERDOWN, 77, 0.25f, 0.25f));
    // The same spot as the finger: 0.25 * 120 = 30 and 0.25 * 160 = 40.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 30, 40, SDL_TOUCH_MOUSEID));
    window().PumpEvents(engine);
    Frames(1);
    Input& input = engine.input();
    ASSERT_EQ(input.touchCount(), 1);
    // The engine numbers the finger 0, whatever id SDL gave it (77 here).
    EXPECT_EQ(input.GetTouch(0).fingerId, 0);
    // A quarter down from the top is three quarters up from the bottom: (30, 120).
    EXPECT_EQ(input.GetTouch(0).position, Vector2(kRenderWidth * 0.25f, kRenderHeight * 0.75f));
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    EXPECT_EQ(input.mousePosition(), Vector2(kRenderWidth * 0.25f, kRenderHeight * 0.75f));

    Push(Finger(SDL_FINGERUP, 77, 0.25f, 0.25f));
    Push(MouseButton(SDL_MOUSEBUTTONUP, 30, 40, SDL_TOUCH_MOUSEID));
    window().PumpEvents(engine);
    Frames(1);
    EXPECT_TRUE(input.GetMouseButtonUp(0));
    Frames(1);
    EXPECT_FALSE(input.GetMouseButton(0));

    // A real mouse: window rows from the top become pixel rows from the bottom.
    Push(MouseButton(SDL_MOUSEBUTTONDOWN, 10, 0, 0));
    window().PumpEvents(engine);
    Frames(1);
    EXPECT_TRUE(input.GetMouseButtonDown(0));
    // Row 0 becomes 160 - 1 - 0 = 159. Whole pixel rows need the -1, while the finger's fraction
    // above is scaled without it.
    EXPECT_EQ(input.mousePosition(), Vector2(10, kRenderHeight - 1));
    EXPECT_EQ(input.touchCount(), 0);
}

TEST_F(WindowTest, QuitFocusAndMinimiseComeBackAsFlags) {
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_LOST));
    Push(WindowEvent(SDL_WINDOWEVENT_MINIMIZED));
    // One pump drains both events and gathers them into a single set of flags.
    WindowEvents events = window().PumpEvents(engine);
    EXPECT_TRUE(events.focusLost);
    EXPECT_TRUE(events.minimized);
    EXPECT_FALSE(events.quit);
    EXPECT_FALSE(window().hasFocus());
    EXPECT_TRUE(window().minimized());

    // Besides testing the opposite flags, this puts the shared window back to focused and not
    // minimised for whatever test runs next.
    Push(WindowEvent(SDL_WINDOWEVENT_RESTORED));
    Push(WindowEvent(SDL_WINDOWEVENT_FOCUS_GAINED));
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    Push(quit);
    events = window().PumpEvents(engine);
    EXPECT_TRUE(events.restored);
    EXPECT_TRUE(events.focusGained);
    EXPECT_TRUE(events.quit);
    EXPECT_TRUE(window().hasFocus());
    EXPECT_FALSE(window().minimized());
}

TEST_F(WindowTest, AScreenshotIsThePngOfTheLastFrameTopRowFirst) {
    Object* cam = Object::Create("Camera");
    cam->transform().SetPosition({0, 0, -5});
    auto* camera = cam->AddComponent<Camera>();
    camera->clearFlags = CameraClearFlags::SolidColor;
    camera->backgroundColor = Color::blue;
    // A red bar across the top of the view only.
    Object* bar = Object::Create("bar");
    // The camera stands at z = -5, so a depth of 5 puts the bar on the plane z = 0, at 155 pixels
    // up from the bottom.
    bar->transform().SetPosition(camera->ScreenToWorldPoint({kRenderWidth / 2.0f, kRenderHeight - 5.0f, 5}));
    bar->AddComponent<MeshFilter>()->mesh = std::make_shared<Mesh>(shapes::Box({20, 0.1f, 0.1f}));
    auto* r = bar->AddComponent<MeshRenderer>();
    r->SetSharedMaterial(std::make_shared<Material>("Unlit"));
    r->sharedMaterial()->SetColor(Color::red);
    Draw();
    // Checked before saving, because comparing the file proves nothing if the frame itself is
    // wrong.
    ASSERT_EQ(Pixel(kRenderWidth / 2, kRenderHeight - 5), (Rgba8{255, 0, 0, 255}));

    const std::string path = ::testing::TempDir() + "rollover_screenshot.png";
    ASSERT_TRUE(renderer().SaveScreenshot(path));
    int w = 0, h = 0, channels = 0;
    // The last argument makes stb return four bytes per pixel whatever the file stores; `channels`
    // receives the file's own count.
    unsigned char* png = stbi_load(path.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(png, nullptr);
    EXPECT_EQ(w, kRenderWidth);
    EXPECT_EQ(h, kRenderHeight);
    // Rows are packed from the top with no padding: (60, 4) starts at byte (4 * 120 + 60) * 4 =
    // 2160.
    auto at = [&](int x, int row) {
        const unsigned char* p =
            png + (static_cast<size_t>(row) * static_cast<size_t>(w) + static_cast<size_t>(x)) * 4;
        return Rgba8{p[0], p[1], p[2], p[3]};
    };
    EXPECT_EQ(at(w / 2, 4), (Rgba8{255, 0, 0, 255}));  // the bar, near the top of the image
    // Image row 155 is the fifth from the bottom, where only the background shows. A file written
    // upside down would swap the two colours.
    EXPECT_EQ(at(w / 2, h - 5), (Rgba8{0, 0, 255, 255}));
    stbi_image_free(png);
    std::remove(path.c_str());

    // A path that can't be opened must give false and exactly one logged error carrying the
    // system's reason.
    EXPECT_FALSE(renderer().SaveScreenshot("/nonexistent-dir/shot.png"));
    EXPECT_EQ(
        CountLogs(
            LogLevel::Error,
            "screenshot /nonexistent-dir/shot.png: could not write the file: No such file or directory"),
        1);
}

}  // namespace
}  // namespace rollover::testing

#pragma once
// A minimal immediate-mode window for developer panels, drawn over the game UI with the same path:
//
//   DevWindow::Begin("Tuning", {{20, 600}, {420, 940}});
//   DevWindow::Label("Speed");
//   if (DevWindow::Slider("speed", speed, 0, 10)) ApplySpeed();
//   if (DevWindow::Button("Reset")) Reset();
//   DevWindow::End();
//
// Call it every frame the window should show (from Update or LateUpdate); nothing is kept between
// frames but which widget the pointer holds. Rectangles are screen pixels (origin bottom left);
// rows stack down from the title and scale with the UI. A press on a window (as it was drawn the
// frame before) is UI for the hit test and never reaches the canvases.

#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"
#include "platform/ui/Text.h"

namespace rollover {

class DevWindow {
public:
    static void Begin(std::string_view title, const UiRect& rect);
    static void Label(std::string_view text);
    // A labelled horizontal slider; true when the pointer changed the value this frame.
    static bool Slider(std::string_view label, float& value, float min, float max);
    // True on the frame a press on the button is released over it.
    static bool Button(std::string_view label);
    static void End();
};

// What the developer windows of a frame draw, for the renderer; and their rectangles, for the hit test.
struct DevWindowState {
    struct Item {
        UiRect rect;
        Color color;
        std::string text;  // empty: a filled rectangle
        float textSize = 0;
        TextAlignment alignment = TextAlignment::Left;
    };
    struct Window {
        std::string title;
        UiRect rect;
    };
    std::vector<Item> items;
    std::vector<Window> windows;      // this frame's
    std::vector<Window> lastWindows;  // the last frame's, for the hit test
    std::string held;                 // id of the widget the pointer holds

    // Building the current window.
    bool building = false;
    std::string title;
    UiRect rect;
    float cursor = 0;  // top of the next row
    float unit = 1;    // UI scale

    // Called at the start of each frame's UI events.
    void NewFrame(bool pointerHeld, bool pointerReleased);
};

}  // namespace rollover

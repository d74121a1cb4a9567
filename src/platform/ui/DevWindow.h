#pragma once
// A minimal immediate-mode window for developer panels, drawn over the game UI with the same path:
//
//   DevWindow::Begin("Tuning", {{20, 600}, {420, 940}});
//   DevWindow::Label("Speed");
//   if (DevWindow::Slider("speed", speed, 0, 10)) ApplySpeed();
//   if (DevWindow::Button("Reset")) Reset();
//   DevWindow::End();
//
// Call it every frame the window should show (from Update or LateUpdate). Rectangles are screen
// pixels (origin bottom left); rows stack down from the title, 64 reference pixels each, scaled
// with the UI. A press on a window (as it was drawn the frame before) is UI for the hit test and
// never reaches the canvases.
//
// The widgets are Dear ImGui's (Debian's libimgui-dev): each engine keeps its own context, fed
// with the engine's pointer at the start of each frame's UI events, and the frame's draw lists are
// turned into screen triangles that the UI batch draws with the rest of the UI, so there is no
// GL code here.

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"
#include "platform/ui/RectTransform.h"

struct ImGuiContext;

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
class DevWindowState {
public:
    struct Window {
        std::string title;
        UiRect rect;
    };
    // Screen pixels and coordinates in the windows' font atlas (whose bytes are coverage; solid
    // shapes sample its white texel).
    struct Triangle {
        Vector2 positions[3];
        Vector2 uvs[3];
        Color color;
    };
    struct Atlas {
        const unsigned char* pixels = nullptr;
        int width = 0, height = 0;
        uint64_t version = 0;  // changes when the atlas is built again
    };

    DevWindowState();
    ~DevWindowState();
    DevWindowState(const DevWindowState&) = delete;
    DevWindowState& operator=(const DevWindowState&) = delete;

    std::vector<Window> windows;      // this frame's
    std::vector<Window> lastWindows;  // the last frame's, for the hit test

    // Called at the start of each frame's UI events: ends the last frame's windows and starts anew.
    void NewFrame(bool pointerHeld, bool pointerReleased);
    // Ends the frame's windows and turns what they draw into triangles (done once a frame; the
    // renderer calls it before drawing).
    const std::vector<Triangle>& Finish();
    [[nodiscard]] const Atlas& atlas() const { return atlas_; }
    // Starts the frame's widgets on the first window of a frame (the widget library and its font
    // are set up on the first one ever); false when there is no screen to draw on.
    bool StartFrame();

    // For DevWindow.
    [[nodiscard]] bool building() const { return building_; }
    void SetBuilding(bool building) { building_ = building; }
    [[nodiscard]] float unit() const { return unit_; }
    void MakeCurrent() const;

private:
    void CreateContext();
    void BuildFont(float pixelSize);

    ImGuiContext* context_ = nullptr;
    bool frameOpen_ = false;
    bool pointerDown_ = false;
    bool building_ = false;
    float unit_ = 1;
    float fontSize_ = 0;
    float screenHeight_ = 0;
    Atlas atlas_;
    std::vector<Triangle> triangles_;
};

}  // namespace rollover

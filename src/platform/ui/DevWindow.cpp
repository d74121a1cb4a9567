#include "platform/ui/DevWindow.h"

#include <algorithm>

#include "platform/loop/Engine.h"
#include "platform/ui/Screen.h"
#include "platform/ui/UiSystem.h"

namespace rollover {

namespace {

constexpr float kRow = 64.0f;  // reference pixels
constexpr float kPad = 12.0f;
constexpr float kTextSize = 34.0f;

DevWindowState& State() {
    Engine& engine = Engine::Current();
    UiSystem::Of(engine);
    return engine.State<DevWindowState>();
}

UiRect NextRow(DevWindowState& s) {
    const float h = kRow * s.unit;
    UiRect r{{s.rect.min.x + kPad * s.unit, s.cursor - h},
             {s.rect.max.x - kPad * s.unit, s.cursor - kPad * s.unit * 0.5f}};
    s.cursor -= h;
    return r;
}

std::string Id(const DevWindowState& s, std::string_view label) {
    return s.title + "/" + std::string(label);
}

}  // namespace

void DevWindowState::NewFrame(bool pointerHeld, bool pointerReleased) {
    items.clear();
    lastWindows = std::move(windows);
    windows.clear();
    building = false;
    if (!pointerHeld && !pointerReleased) held.clear();
}

void DevWindow::Begin(std::string_view title, const UiRect& rect) {
    DevWindowState& s = State();
    const Screen& screen = Engine::Current().State<Screen>();
    s.building = true;
    s.title = std::string(title);
    s.rect = rect;
    s.unit = std::max(0.5f, CanvasScaleFactor(screen.width, screen.height));
    s.windows.push_back({s.title, rect});
    s.items.push_back({rect, Color(0.08f, 0.09f, 0.14f, 0.86f), "", 0, TextAlignment::Left});
    const UiRect bar{{rect.min.x, rect.max.y - kRow * s.unit}, rect.max};
    s.items.push_back({bar, Color(0.2f, 0.45f, 0.9f, 1.0f), "", 0, TextAlignment::Left});
    const UiRect caption{{bar.min.x + kPad * s.unit, bar.min.y}, {bar.max.x - kPad * s.unit, bar.max.y}};
    s.items.push_back({caption, Color::white, s.title, kTextSize * s.unit, TextAlignment::Left});
    s.cursor = bar.min.y - kPad * s.unit * 0.5f;
}

void DevWindow::Label(std::string_view text) {
    DevWindowState& s = State();
    if (!s.building) return;
    const UiRect r = NextRow(s);
    s.items.push_back(
        {r, Color(0.92f, 0.94f, 1.0f, 1.0f), std::string(text), kTextSize * s.unit, TextAlignment::Left});
}

bool DevWindow::Slider(std::string_view label, float& value, float min, float max) {
    DevWindowState& s = State();
    if (!s.building) return false;
    const UiRect row = NextRow(s);
    const float split = row.min.x + row.size().x * 0.38f;
    s.items.push_back({{row.min, {split, row.max.y}},
                       Color::white,
                       std::string(label),
                       kTextSize * s.unit * 0.9f,
                       TextAlignment::Left});
    const UiRect track{{split, row.min.y}, row.max};
    const Input& in = Engine::Current().input();
    const std::string id = Id(s, label);
    if (in.GetMouseButtonDown() && track.Contains(in.mousePosition())) s.held = id;
    bool changed = false;
    if (s.held == id && (in.GetMouseButton() || in.GetMouseButtonUp()) && track.size().x > 0) {
        const float t = std::clamp((in.mousePosition().x - track.min.x) / track.size().x, 0.0f, 1.0f);
        const float next = min + (max - min) * t;
        changed = next != value;
        value = next;
    }
    const float t = max == min ? 0.0f : std::clamp((value - min) / (max - min), 0.0f, 1.0f);
    const float mid = track.centre().y, half = track.size().y * 0.12f;
    s.items.push_back({{{track.min.x, mid - half}, {track.max.x, mid + half}},
                       Color(0.3f, 0.32f, 0.4f, 1),
                       "",
                       0,
                       TextAlignment::Left});
    const float x = track.min.x + track.size().x * t;
    s.items.push_back({{{track.min.x, mid - half}, {x, mid + half}},
                       Color(0.3f, 0.8f, 1.0f, 1),
                       "",
                       0,
                       TextAlignment::Left});
    const float knob = track.size().y * 0.32f;
    s.items.push_back(
        {{{x - knob, mid - knob}, {x + knob, mid + knob}}, Color::white, "", 0, TextAlignment::Left});
    return changed;
}

bool DevWindow::Button(std::string_view label) {
    DevWindowState& s = State();
    if (!s.building) return false;
    const UiRect r = NextRow(s);
    const Input& in = Engine::Current().input();
    const std::string id = Id(s, label);
    if (in.GetMouseButtonDown() && r.Contains(in.mousePosition())) s.held = id;
    const bool clicked = in.GetMouseButtonUp() && s.held == id && r.Contains(in.mousePosition());
    const bool down = s.held == id && in.GetMouseButton();
    s.items.push_back(
        {r, down ? Color(0.2f, 0.6f, 0.3f, 1) : Color(0.25f, 0.75f, 0.4f, 1), "", 0, TextAlignment::Left});
    s.items.push_back({r, Color::white, std::string(label), kTextSize * s.unit, TextAlignment::Center});
    return clicked;
}

void DevWindow::End() {
    State().building = false;
}

}  // namespace rollover

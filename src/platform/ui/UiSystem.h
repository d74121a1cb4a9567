#pragma once
// The UI system of one engine: the layout of every active canvas for the Screen, the one hit test of
// the frame (installed into Input), the UI events (FramePhase::UiEvents), and the scripted-input
// lookups (UiAutomation). Created by the first Canvas (or developer window) of the engine.
//
// Hit test: the elements of active canvases, topmost first (higher sort order first, then later in
// hierarchy pre-order first, since later siblings and children draw on top). An element answers when
// the point is inside its rectangle and it has an enabled graphic with raycastTarget or an enabled
// selectable. The press then belongs to the nearest enabled selectable on the element or its
// ancestors (none: the press is UI that does nothing). An open drop-down list answers before
// everything else: its options, and anywhere outside them (a tap outside closes it). Developer
// windows of the last frame answer before the canvases.

#include <string>
#include <vector>

#include "platform/loop/EngineModule.h"
#include "platform/scene/Ref.h"
#include "platform/ui/RectTransform.h"

namespace rollover {

class Engine;
class Object;
class Canvas;
class Selectable;
class Dropdown;

// Reference canvas size in reference pixels.
inline constexpr float kReferenceWidth = 1080.0f;
inline constexpr float kReferenceHeight = 1920.0f;

// min(width / 1080, height / 1920).
[[nodiscard]] float CanvasScaleFactor(int width, int height);

struct UiElement {
    Object* object = nullptr;
    Canvas* canvas = nullptr;
    UiRect rect;
    // Laid out right to left: its text's left and right alignment and its horizontal fill swap.
    bool mirrored = false;
};

// Every active object of every active canvas, in draw order. Pointers are valid until objects change.
struct UiLayout {
    int width = 0, height = 0;
    float scale = 1.0f;
    std::vector<UiElement> elements;

    [[nodiscard]] const UiElement* Find(const Object* object) const;
};

// Mirrored when `rightToLeft` (see UiSystem::SetRightToLeft).
[[nodiscard]] UiLayout ComputeUiLayout(Engine& engine, int width, int height, bool rightToLeft = false);

// The rows of a drop-down's open list: below the box, or above it when they do not fit below.
[[nodiscard]] std::vector<UiRect> DropdownItemRects(const Dropdown& dropdown, const UiRect& box, float scale,
                                                    int screenHeight);

struct UiHit {
    Object* element = nullptr;         // the hit object (or the open drop-down)
    Selectable* selectable = nullptr;  // who takes the press
    Canvas* canvas = nullptr;
    int dropdownItem = -1;  // an option of an open list
    std::string devWindow;  // title of a developer window
    [[nodiscard]] bool any() const { return element || !devWindow.empty(); }
};

class UiSystem {
public:
    static constexpr auto kModule = EngineModule::Ui;

    // The engine's UI system, built on first use (an engine module, see EngineModule).
    static UiSystem& Of(Engine& engine);
    explicit UiSystem(Engine& engine);

    // Lays every canvas out mirrored (right to left) from the next layout on, for languages written
    // that way; text runs keep their own direction either way. Off by default.
    void SetRightToLeft(bool rightToLeft) { rightToLeft_ = rightToLeft; }
    [[nodiscard]] bool rightToLeft() const { return rightToLeft_; }

    // The layout for the engine's Screen now.
    [[nodiscard]] UiLayout Layout() const;
    [[nodiscard]] UiHit HitTest(const UiLayout& layout, Vector2 position) const;
    // Path from the canvas of what a hit reaches: the selectable's object, else the element; an
    // option of an open list is "<drop-down path>/#<index>", a developer window "DevWindow/<title>".
    [[nodiscard]] std::string PathOf(const UiHit& hit) const;
    // The centre of the active UI object at a path from a canvas (topmost canvas first).
    bool Locate(std::string_view path, Vector2& centre, std::string& error) const;

    // What the hit test of this frame found.
    [[nodiscard]] const UiHit& frameHit() const { return frameHit_; }

private:
    bool FrameHitTest(Vector2 position);
    void RunEvents();
    void CloseDropdownsExcept(const UiLayout& layout, const Dropdown* keep);

    Engine* engine_ = nullptr;
    bool rightToLeft_ = false;
    UiLayout frameLayout_;
    UiHit frameHit_;
    Ref<Selectable> pressed_;
    Ref<Dropdown> pressedList_;
    int pressedItem_ = -1;
};

}  // namespace rollover

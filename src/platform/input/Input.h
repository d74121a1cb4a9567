#pragma once
// The input model: one pointer (mouse button 0 or the first finger), touches with finger ids, the
// "Mouse X"/"Mouse Y" axes and the scroll wheel. Positions are pixels from the bottom left, y up.
// Events are injected (by the desktop window, the replay of --input, the bot or a test) and take
// effect when the next frame samples input; a press and a release injected for the same frame are
// spread over two frames so that neither is lost.

#include <functional>
#include <string_view>
#include <vector>

#include "platform/math/Math.h"

namespace rollover {

enum class TouchPhase : uint8_t { Began, Moved, Stationary, Ended, Canceled };

struct Touch {
    int fingerId = 0;
    Vector2 position{0, 0};
    Vector2 deltaPosition{0, 0};
    TouchPhase phase = TouchPhase::Began;
};

// What a collider pointer callback receives.
struct PointerEventData {
    Vector2 position{0, 0};
    Vector2 delta{0, 0};
    Vector3 worldPosition{0, 0, 0};  // where the press ray hit the collider
};

class Input {
public:
    // The "Mouse X"/"Mouse Y" axes are the pointer's motion this frame in pixels times this factor.
    static constexpr float kMouseAxisSensitivity = 0.1f;

    // --- queries (the current frame) ---
    [[nodiscard]] bool GetMouseButtonDown(int button = 0) const;
    [[nodiscard]] bool GetMouseButton(int button = 0) const;
    [[nodiscard]] bool GetMouseButtonUp(int button = 0) const;
    [[nodiscard]] Vector2 mousePosition() const { return pointer_; }
    [[nodiscard]] Vector2 pointerDelta() const { return pointerDelta_; }
    [[nodiscard]] int touchCount() const { return static_cast<int>(touches_.size()); }
    // Touch by index (0 to touchCount - 1); a default touch when out of range.
    [[nodiscard]] Touch GetTouch(int index) const;
    // "Mouse X", "Mouse Y"; any other name reads 0.
    [[nodiscard]] float GetAxis(std::string_view name) const;
    [[nodiscard]] Vector2 mouseScrollDelta() const { return scroll_; }
    // Whether the pointer is over a UI hit-test target this frame. One hit test per frame, at the
    // pointer's position of the frame, taken when first asked (most frames nobody asks: the UI
    // asks on presses and releases), so a frame of dragging never lays the UI out.
    [[nodiscard]] bool IsPointerOverUI() const;

    // --- injection ---
    // Positions are pixels; one that is not finite or lies beyond this many pixels from the origin
    // (no screen is that big) is dropped with one warning (a release still releases), as is a scroll that is
    // not finite, so a bad event from a script or a driver never reaches the game's state.
    static constexpr float kMaxCoordinate = 1e6f;
    [[nodiscard]] static bool IsSanePosition(Vector2 position);
    void InjectPointerDown(Vector2 position, int button = 0);
    void InjectPointerMove(Vector2 position);
    void InjectPointerUp(int button = 0);
    void InjectPointerUp(Vector2 position, int button = 0);
    // A touch event for finger `fingerId`. Began/Moved/Ended; the first finger down also drives the
    // pointer, so a finger and the mouse press synthesised from it are one press.
    void InjectTouch(int fingerId, TouchPhase phase, Vector2 position);
    void InjectScroll(Vector2 steps);

    // The UI's hit test, asked once per frame at the pointer's position.
    using UiHitTest = std::function<bool(Vector2 position)>;
    void SetUiHitTest(UiHitTest test) { uiHitTest_ = std::move(test); }

    // The engine calls this at the start of every frame.
    void BeginFrame();

private:
    struct Event {
        enum Kind : uint8_t { Down, Move, Up, TouchEvent, Scroll } kind;
        int button = 0;
        int fingerId = 0;
        TouchPhase phase = TouchPhase::Began;
        Vector2 position{0, 0};
        bool hasPosition = true;
    };
    void ApplyTouch(const Event& e);
    // Queues `e` unless its position is not sane (a release then releases where the pointer is).
    void Queue(const Event& e);

    std::vector<Event> queue_;
    bool held_[3]{};
    bool down_[3]{};
    bool up_[3]{};
    Vector2 pointer_{0, 0};
    Vector2 framePointerStart_{0, 0};
    Vector2 pointerDelta_{0, 0};
    Vector2 scroll_{0, 0};
    std::vector<Touch> touches_;
    int pointerFinger_ = -1;  // the finger that drives the pointer
    mutable bool overUi_ = false;
    mutable bool overUiKnown_ = false;
    UiHitTest uiHitTest_;
    bool warnedInsane_ = false;
};

}  // namespace rollover

/*
 * Collects injected pointer, touch and scroll events and turns them into a steady picture of input
 * for each frame. The Inject methods build events and pass them to Queue, which filters out bad
 * positions; nothing the queries report changes until BeginFrame applies the queue. BeginFrame
 * first clears what lasted one frame, then applies events in order, with ApplyTouch handling
 * fingers, and stops early when a button or finger would change twice. held_ carries over between
 * frames, while down_ and up_ mark changes within the current one. Mouse button 0 and the driving
 * finger share the same pointer and button state.
 */
#include "platform/input/Input.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "platform/loop/EngineShortcuts.h"

namespace rollover {

namespace {
bool ValidButton(int b) {
    return b >= 0 && b < 3;
}
}  // namespace

// The button is checked before it is used as an index, so an unknown button reads as not pressed.
bool Input::GetMouseButtonDown(int button) const {
    return ValidButton(button) && down_[button];
}
bool Input::GetMouseButton(int button) const {
    return ValidButton(button) && held_[button];
}
bool Input::GetMouseButtonUp(int button) const {
    return ValidButton(button) && up_[button];
}

Touch Input::GetTouch(int index) const {
    if (index < 0 || index >= touchCount()) return Touch{};
    return touches_[static_cast<size_t>(index)];
}

// A pointer that moved 30 pixels right in this frame reads 3.0 on "Mouse X".
float Input::GetAxis(std::string_view name) const {
    if (name == "Mouse X") return pointerDelta_.x * kMouseAxisSensitivity;
    if (name == "Mouse Y") return pointerDelta_.y * kMouseAxisSensitivity;
    return 0.0f;
}

bool Input::IsSanePosition(Vector2 position) {
    return std::isfinite(position.x) && std::isfinite(position.y) && std::abs(position.x) <= kMaxCoordinate &&
           std::abs(position.y) <= kMaxCoordinate;
}

// Scroll steps travel in the position field, so they pass the same limits as positions.
void Input::Queue(const Event& e) {
    if (!IsSanePosition(e.position)) {
        // A release still releases, where the pointer last was.
        if (e.kind == Event::Up) queue_.push_back({Event::Up, e.button, 0, TouchPhase::Ended, {0, 0}, false});
        if (!warnedInsane_) {
            // Stays set from here on, so a source that keeps sending bad events does not flood the
            // log.
            warnedInsane_ = true;
            Log::Warning("Input: an event at (" + std::to_string(e.position.x) + ", " +
                         std::to_string(e.position.y) + ") is not on any screen; such events are dropped");
        }
        return;
    }
    queue_.push_back(e);
}

void Input::InjectPointerDown(Vector2 position, int button) {
    Queue({Event::Down, button, 0, TouchPhase::Began, position, true});
}
void Input::InjectPointerMove(Vector2 position) {
    Queue({Event::Move, 0, 0, TouchPhase::Moved, position, true});
}
void Input::InjectPointerUp(int button) {
    // The zero position is a filler that passes the check in Queue; hasPosition is false, so
    // BeginFrame leaves the pointer where it is.
    Queue({Event::Up, button, 0, TouchPhase::Ended, {0, 0}, false});
}
void Input::InjectPointerUp(Vector2 position, int button) {
    Queue({Event::Up, button, 0, TouchPhase::Ended, position, true});
}
void Input::InjectTouch(int fingerId, TouchPhase phase, Vector2 position) {
    Queue({Event::TouchEvent, 0, fingerId, phase, position, true});
}
void Input::InjectScroll(Vector2 steps) {
    Queue({Event::Scroll, 0, 0, TouchPhase::Began, steps, true});
}

void Input::ApplyTouch(const Event& e) {
    auto it = std::find_if(touches_.begin(), touches_.end(),
                           [&](const Touch& t) { return t.fingerId == e.fingerId; });
    // A Moved event for a finger not in the list also starts a touch. A repeated Began overwrites
    // the entry in place, so the finger keeps its index and its delta restarts at zero.
    if (e.phase == TouchPhase::Began || it == touches_.end()) {
        if (it == touches_.end()) {
            touches_.push_back(Touch{e.fingerId, e.position, {0, 0}, TouchPhase::Began});
        } else {
            *it = Touch{e.fingerId, e.position, {0, 0}, TouchPhase::Began};
        }
        // Only the start of a touch claims the pointer. When the driving finger lifts, another
        // finger already resting does not take over; the next one to land does.
        if (pointerFinger_ < 0) {
            pointerFinger_ = e.fingerId;
            pointer_ = e.position;
            // The jump to where the finger lands must not count as motion, so the frame's delta is
            // measured from there.
            framePointerStart_ = e.position;
            held_[0] = true;
            down_[0] = true;
        }
        return;
    }
    // Adds up over several moves in a frame, and must run before the position is overwritten: from
    // x 10 to 15 and then 22 gives 5 + 7 = 12.
    it->deltaPosition += e.position - it->position;
    it->position = e.position;
    if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
        it->phase = e.phase;
    } else if (it->phase != TouchPhase::Began) {
        it->phase = TouchPhase::Moved;
    }
    if (e.fingerId == pointerFinger_) {
        pointer_ = e.position;
        if (e.phase == TouchPhase::Ended || e.phase == TouchPhase::Canceled) {
            held_[0] = false;
            up_[0] = true;
            // Frees the pointer for the next finger. The touch itself stays listed as ended until
            // the next BeginFrame, so this frame can still see it.
            pointerFinger_ = -1;
        }
    }
}

void Input::BeginFrame() {
    std::fill(std::begin(down_), std::end(down_), false);
    std::fill(std::begin(up_), std::end(up_), false);
    scroll_ = {0, 0};
    // Drops touches that ended last frame. This must precede the loop below, which resets the
    // phase and would turn them back into resting fingers.
    std::erase_if(touches_, [](const Touch& t) {
        return t.phase == TouchPhase::Ended || t.phase == TouchPhase::Canceled;
    });
    for (Touch& t : touches_) {
        t.phase = TouchPhase::Stationary;
        t.deltaPosition = {0, 0};
    }
    framePointerStart_ = pointer_;

    // Apply queued events in order, stopping at the first one that would make a second press or
    // release of the same button (or finger) in this frame; the rest wait for the next frame.
    bool changed[3]{};
    std::vector<int> fingersChanged;
    size_t applied = 0;
    for (; applied < queue_.size(); ++applied) {
        const Event& e = queue_[applied];
        if (e.kind == Event::Down || e.kind == Event::Up) {
            // Skipped events still count as applied, so they leave the queue below.
            if (!ValidButton(e.button)) continue;
            // Leaves the loop, not just this event. With press, move and release queued, this
            // frame gets the press and the move, and the release waits for the next. Later events
            // wait too, even for other buttons, which keeps the order.
            if (changed[e.button]) break;
        }
        if (e.kind == Event::TouchEvent && e.phase != TouchPhase::Moved &&
            e.phase != TouchPhase::Stationary) {
            if (std::find(fingersChanged.begin(), fingersChanged.end(), e.fingerId) != fingersChanged.end())
                break;
            // A finger's transition also moves the pointer's button.
            if (pointerFinger_ == e.fingerId || pointerFinger_ < 0) {
                // If the driving finger lifts and another lands at once, button 0 has already
                // changed, so the landing waits and the game sees a release, then a press.
                if (changed[0]) break;
            }
        }
        switch (e.kind) {
            case Event::Down:
                if (held_[e.button]) break;  // already down: ignore the repeat
                held_[e.button] = true;
                down_[e.button] = true;
                changed[e.button] = true;
                // Only button 0 carries the pointer to its press position, and the delta restarts
                // there as it does for a finger.
                if (e.button == 0) {
                    pointer_ = e.position;
                    framePointerStart_ = e.position;
                }
                break;
            case Event::Move:
                pointer_ = e.position;
                break;
            case Event::Up:
                // A release of a button that is not held reports nothing and does not move the
                // pointer.
                if (!held_[e.button]) break;
                if (e.hasPosition && e.button == 0) pointer_ = e.position;
                held_[e.button] = false;
                up_[e.button] = true;
                changed[e.button] = true;
                break;
            case Event::TouchEvent: {
                const bool wasDown = held_[0];
                ApplyTouch(e);
                // Compares before and after because a finger that does not drive the pointer
                // leaves button 0 alone.
                if (held_[0] != wasDown) changed[0] = true;
                if (e.phase != TouchPhase::Moved && e.phase != TouchPhase::Stationary) {
                    fingersChanged.push_back(e.fingerId);
                }
                break;
            }
            case Event::Scroll:
                // Several scroll events in one frame add up.
                scroll_ += e.position;
                break;
        }
    }
    // Removes what was handled and keeps the rest in order for the next frame.
    queue_.erase(queue_.begin(), queue_.begin() + static_cast<std::ptrdiff_t>(applied));
    // Taken after the events: with the pointer at x 100, a press at 400 and a move to 430 give 30,
    // not 330.
    pointerDelta_ = pointer_ - framePointerStart_;
    // The pointer may have moved, so the cached answer of the UI hit test no longer holds.
    overUiKnown_ = false;
}

bool Input::IsPointerOverUI() const {
    if (!overUiKnown_) {
        // Without a hit test installed the pointer counts as not over the UI.
        overUi_ = uiHitTest_ ? uiHitTest_(pointer_) : false;
        overUiKnown_ = true;
    }
    return overUi_;
}

}  // namespace rollover

#pragma once
// Timed sequences: C++20 coroutines owned by a component.
//
//   Sequence Blink(Light* light) {
//       light->SetEnabled(false);
//       co_await Wait(0.5);
//       light->SetEnabled(true);
//   }
//   StartSequence(Blink(light));
//
// The body runs at once up to its first co_await. `Wait(s)` resumes on the first frame whose time is
// at least the calling frame's time + s (and never in the same frame); `NextFrame()` on the next
// frame; `Until(pred)` on the first frame where pred() is true. Awaiting another Sequence runs it to
// its end first. Destroying the owner or deactivating its object ends the sequence: its frame and
// locals are destroyed and nothing after the wait runs. Never co_await inside a braced initialiser
// (g++ 12 can destroy a temporary twice); put the result in a named local first.

#include <coroutine>
#include <functional>
#include <memory>
#include <utility>

namespace rollover {

class Component;
class Engine;
struct SequenceFrame;

class Sequence {
public:
    struct promise_type {
        Component* owner = nullptr;
        SequenceFrame* frame = nullptr;        // the started sequence this body belongs to
        std::coroutine_handle<> continuation;  // the sequence awaiting this one, if any

        Sequence get_return_object() {
            return Sequence(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> h) noexcept {
                auto next = h.promise().continuation;
                return next ? next : std::noop_coroutine();
            }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception();
    };
    using Handle = std::coroutine_handle<promise_type>;

    Sequence() = default;
    explicit Sequence(Handle h) : handle_(h) {}
    Sequence(Sequence&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
    Sequence& operator=(Sequence&& other) noexcept {
        if (this != &other) {
            Reset();
            handle_ = std::exchange(other.handle_, {});
        }
        return *this;
    }
    Sequence(const Sequence&) = delete;
    Sequence& operator=(const Sequence&) = delete;
    ~Sequence() { Reset(); }

    [[nodiscard]] bool valid() const { return static_cast<bool>(handle_); }
    Handle Release() { return std::exchange(handle_, {}); }

    // Awaiting a sequence from another runs the inner one, with the same owner, to its end.
    struct Awaiter {
        Handle inner;
        bool await_ready() const noexcept { return !inner || inner.done(); }
        std::coroutine_handle<> await_suspend(std::coroutine_handle<promise_type> outer) noexcept {
            inner.promise().owner = outer.promise().owner;
            inner.promise().frame = outer.promise().frame;
            inner.promise().continuation = outer;
            return inner;
        }
        void await_resume() const noexcept {}
    };
    Awaiter operator co_await() && noexcept { return Awaiter{handle_}; }

private:
    void Reset() {
        if (handle_) handle_.destroy();
        handle_ = {};
    }
    Handle handle_;
};

// Waits for whole or fractional seconds of game time.
struct Wait {
    double seconds;
    explicit Wait(double s) : seconds(s) {}
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits for the next frame.
struct NextFrame {
    bool await_ready() const noexcept { return false; }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// Waits until the predicate is true, checked once per frame (first on the next frame).
struct Until {
    std::function<bool()> predicate;
    explicit Until(std::function<bool()> p) : predicate(std::move(p)) {}
    bool await_ready() const { return predicate && predicate(); }
    void await_suspend(Sequence::Handle h) const;
    void await_resume() const noexcept {}
};

// A started sequence, owned by its component.
struct SequenceFrame {
    Sequence::Handle root;
    bool running = false;          // inside a resume right now
    bool cancelRequested = false;  // ended while running: destroyed once it suspends
};

}  // namespace rollover

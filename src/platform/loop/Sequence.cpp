#include "platform/loop/Sequence.h"

#include <exception>
#include <string>

#include "platform/loop/Engine.h"

namespace rollover {

void Sequence::promise_type::unhandled_exception() {
    // Game logic raises no errors; a sequence that throws anyway ends, with the reason in the log.
    std::string what = "unknown exception";
    try {
        throw;
    } catch (const std::exception& e) {
        what = e.what();
    } catch (...) {
    }
    Log::Error("A sequence ended with an exception: " + what);
}

void Wait::await_suspend(Sequence::Handle h) const {
    Engine& e = Engine::Current();
    e.RegisterWait(h, e.time() + seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const { Engine::Current().RegisterNextFrame(h); }

void Until::await_suspend(Sequence::Handle h) const { Engine::Current().RegisterUntil(h, predicate); }

}  // namespace rollover

#include "platform/loop/Sequence.h"

#include <exception>
#include <limits>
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
    e.AwaitResume(h, e.time() + seconds);
}

void NextFrame::await_suspend(Sequence::Handle h) const {
    Engine::Current().AwaitResume(h, -std::numeric_limits<double>::infinity());
}

void Until::await_suspend(Sequence::Handle h) const {
    // A missing predicate resumes on the next frame.
    Engine::Current().AwaitResume(h, -std::numeric_limits<double>::infinity(), predicate);
}

}  // namespace rollover

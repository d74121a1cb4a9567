// The sequence scheduler: starting a component's sequences, the waits they suspend on, resuming
// those that are due once per frame, and ending them with their owner. Every wait is one waiter: a
// predicate checked each frame, or else the game time it resumes at (-infinity: the next frame).

#include <functional>

#include "platform/loop/Engine.h"

namespace rollover {

void Engine::StartSequence(Component& owner, Sequence sequence) {
    if (!sequence.valid()) return;
    if (owner.destroyed_ || !owner.object_->activeInHierarchy_) {
        Log::Warning("Sequence couldn't be started because the object '" + owner.name() + "' is inactive");
        return;  // the Sequence's destructor frees the unstarted body
    }
    auto frame = std::make_unique<SequenceFrame>();
    frame->root = sequence.Release();
    frame->root.promise().owner = &owner;
    frame->root.promise().frame = frame.get();
    SequenceFrame& ref = *frame;
    owner.sequences_.push_back(std::move(frame));
    ResumeSequence(ref, ref.root);
}

void Engine::ResumeSequence(SequenceFrame& frame, Sequence::Handle h) {
    Component& owner = *frame.root.promise().owner;
    frame.running = true;
    h.resume();
    frame.running = false;
    if (frame.cancelRequested || frame.root.done()) {
        for (auto& w : waiters_) {
            if (!w.dead && w.handle.promise().frame == &frame) w.dead = true;
        }
        frame.root.destroy();
        frame.root = {};
        ReapSequences(owner);
    }
}

void Engine::ReapSequences(Component& owner) {
    std::erase_if(owner.sequences_, [](const auto& f) { return !f->root; });
}

void Engine::EndSequences(Component& owner) {
    if (owner.sequences_.empty()) return;
    for (auto& w : waiters_) {
        if (!w.dead && w.owner == &owner) w.dead = true;
    }
    for (auto& f : owner.sequences_) {
        if (f->running) {
            f->cancelRequested = true;  // destroyed as soon as its body suspends
        } else if (f->root) {
            f->root.destroy();
            f->root = {};
        }
    }
    ReapSequences(owner);
}

void Engine::AwaitResume(Sequence::Handle h, double resumeTime, std::function<bool()> predicate) {
    Component* owner = h.promise().owner;
    if (!owner || !h.promise().frame) {
        Log::Error("A sequence waited without being started on a component");
        return;
    }
    waiters_.push_back({h, owner, resumeTime, currentFrame(), std::move(predicate), false});
}

void Engine::RunSequences() {
    // Only waits registered before this phase are considered; a sequence that waits again while
    // resuming here is looked at from the next frame on.
    const size_t count = waiters_.size();
    for (size_t i = 0; i < count; ++i) {
        if (waiters_[i].dead || waiters_[i].frame >= frame_) continue;
        const bool due =
            waiters_[i].predicate ? waiters_[i].predicate() : time_ + kTimeEpsilon >= waiters_[i].resumeTime;
        if (!due || waiters_[i].dead) continue;
        waiters_[i].dead = true;
        const Sequence::Handle h = waiters_[i].handle;
        ResumeSequence(*h.promise().frame, h);
    }
    std::erase_if(waiters_, [](const Waiter& w) { return w.dead; });
}

}  // namespace rollover

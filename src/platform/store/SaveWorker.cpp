/*
 * Writes save texts on a thread of its own, taking them from a single waiting slot and collecting
 * the outcomes until the owner takes them.
 */
#include "platform/store/SaveWorker.h"

namespace rollover {

SaveWorker::SaveWorker(Write write) : write_(std::move(write)), thread_([this] { Run(); }) {}

SaveWorker::~SaveWorker() {
    {
        const std::lock_guard lock(mutex_);
        stopping_ = true;
    }
    changed_.notify_all();
    thread_.join();
}

void SaveWorker::Submit(std::string text) {
    {
        const std::lock_guard lock(mutex_);
        // Replaces a text not yet started: if B and then C arrive while A is being written, only A
        // and C are written.
        waiting_ = std::move(text);
    }
    changed_.notify_all();
}

void SaveWorker::WaitUntilIdle() {
    std::unique_lock lock(mutex_);
    changed_.wait(lock, [this] { return !waiting_ && !writing_; });
}

std::vector<std::string> SaveWorker::TakeOutcomes() {
    const std::lock_guard lock(mutex_);
    return std::exchange(outcomes_, {});
}

bool SaveWorker::busy() const {
    const std::lock_guard lock(mutex_);
    // Stays true after WaitUntilIdle until TakeOutcomes empties the list.
    return waiting_ || writing_ || !outcomes_.empty();
}

void SaveWorker::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        changed_.wait(lock, [this] { return waiting_ || stopping_; });
        if (!waiting_) return;  // stopping, with nothing left to write
        const std::string text = std::move(*waiting_);
        waiting_.reset();
        writing_ = true;
        // Unlocked so Submit does not wait for the disk; writing_ keeps WaitUntilIdle from
        // returning early.
        lock.unlock();
        std::string outcome = write_(text);
        lock.lock();
        writing_ = false;
        outcomes_.push_back(std::move(outcome));
        changed_.notify_all();
    }
}

}  // namespace rollover

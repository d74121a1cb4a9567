#pragma once
// Writes saves on a thread of its own, so the thread that asks for one never waits for the disk. A
// save asked for while another is being written waits for it; a newer one asked for while one waits
// replaces it, since it holds every change the older one held. The writes themselves keep whatever
// durability the write function gives.

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace rollover {

class SaveWorker {
public:
    // Writes one save's text on the worker's thread; answers why it failed, or an empty string.
    using Write = std::function<std::string(const std::string& text)>;

    explicit SaveWorker(Write write);
    // Writes what was asked for, then stops the thread.
    ~SaveWorker();
    SaveWorker(const SaveWorker&) = delete;
    SaveWorker& operator=(const SaveWorker&) = delete;

    void Submit(std::string text);
    // Returns once nothing asked for is left to write.
    void WaitUntilIdle();
    // What the saves written since the last call answered, oldest first (see Write).
    [[nodiscard]] std::vector<std::string> TakeOutcomes();
    // Whether a save asked for is not written yet, or its outcome not taken.
    [[nodiscard]] bool busy() const;

private:
    void Run();

    Write write_;
    mutable std::mutex mutex_;
    std::condition_variable changed_;
    std::optional<std::string> waiting_;
    bool writing_ = false;
    bool stopping_ = false;
    std::vector<std::string> outcomes_;
    std::thread thread_;  // last, so it starts once everything it reads exists
};

}  // namespace rollover

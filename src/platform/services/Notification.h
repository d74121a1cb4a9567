#pragma once
// A notification a service sends to any number of listeners, and the subscription that keeps a
// listener connected. A subscription disconnects itself when destroyed or reset, so a component that
// holds one as a member can never be called after it is gone. Either side may go first: a
// subscription that outlives its notification simply has nothing left to disconnect.

#include <algorithm>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

namespace rollover {

class [[nodiscard]] Subscription {
public:
    Subscription() = default;
    explicit Subscription(std::function<void()> disconnect) : disconnect_(std::move(disconnect)) {}
    ~Subscription() { Reset(); }
    Subscription(const Subscription&) = delete;
    Subscription& operator=(const Subscription&) = delete;
    Subscription(Subscription&& other) noexcept : disconnect_(std::exchange(other.disconnect_, nullptr)) {}
    Subscription& operator=(Subscription&& other) noexcept {
        if (this != &other) {
            Reset();
            disconnect_ = std::exchange(other.disconnect_, nullptr);
        }
        return *this;
    }

    // Disconnects now; the listener is not called again.
    void Reset() {
        if (auto disconnect = std::exchange(disconnect_, nullptr)) disconnect();
    }
    [[nodiscard]] bool connected() const { return static_cast<bool>(disconnect_); }

private:
    std::function<void()> disconnect_;
};

template <class... Args>
class Notification {
public:
    using Listener = std::function<void(Args...)>;

    [[nodiscard]] Subscription Subscribe(Listener listener) {
        const int id = nextId_++;
        listeners_->push_back({id, std::move(listener)});
        std::weak_ptr<List> weak = listeners_;
        return Subscription([weak, id] {
            if (auto list = weak.lock()) {
                std::erase_if(*list, [id](const Entry& e) { return e.id == id; });
            }
        });
    }

    // Calls every listener in subscription order. A listener may subscribe or disconnect others while
    // it runs: one disconnected during the call is skipped, one added during it waits for the next.
    void Send(Args... args) const {
        std::vector<int> ids;
        ids.reserve(listeners_->size());
        for (const Entry& e : *listeners_) ids.push_back(e.id);
        for (int id : ids) {
            auto it = std::find_if(listeners_->begin(), listeners_->end(),
                                   [id](const Entry& e) { return e.id == id; });
            if (it == listeners_->end()) continue;
            Listener call = it->listener;  // a copy: the listener may disconnect itself while running
            call(args...);
        }
    }
    [[nodiscard]] size_t listenerCount() const { return listeners_->size(); }

private:
    struct Entry {
        int id;
        Listener listener;
    };
    using List = std::vector<Entry>;
    std::shared_ptr<List> listeners_ = std::make_shared<List>();
    int nextId_ = 1;
};

}  // namespace rollover

#pragma once
// Ref<T>: a weak handle to an object or component that reads as empty once its target has been
// destroyed. Every object and component owns a slot in its engine's slot table; a slot carries the
// serial number of its occupant, unique across all engines of the process, so a handle can never
// resolve to a later occupant of the same slot nor to another engine's object.

#include <cstddef>
#include <cstdint>
#include <type_traits>
#include <vector>

namespace rollover {

class Engine;

// Identity of an engine-owned thing (object or component): its slot and serial.
struct SlotId {
    uint32_t index = UINT32_MAX;
    uint64_t serial = 0;
};

// The slot table of one engine. Occupants are registered on creation and released when they are
// freed at the end of the frame of their destruction.
class SlotTable {
public:
    [[nodiscard]] SlotId Acquire();
    void Release(SlotId id);
    [[nodiscard]] bool Alive(const SlotId& id) const {
        return id.index < serials_.size() && serials_[id.index] == id.serial;
    }
    [[nodiscard]] size_t liveCount() const { return serials_.size() - free_.size(); }

private:
    std::vector<uint64_t> serials_;  // 0 = free
    std::vector<uint32_t> free_;
};

// Base of everything a Ref can point at.
class EngineObject {
public:
    EngineObject() = default;
    EngineObject(const EngineObject&) = delete;
    EngineObject& operator=(const EngineObject&) = delete;
    virtual ~EngineObject() = default;

    [[nodiscard]] const SlotId& slotId() const { return slot_; }

protected:
    friend class Engine;
    SlotId slot_;
};

namespace ref_detail {
// The slots of the thread's current engine, or nullptr; the engine keeps it up to date. Handles are
// checked on almost every line of game code, so the check stays inline.
extern thread_local constinit const SlotTable* currentSlots;
}  // namespace ref_detail

// Whether the handle's target is alive in the current engine.
[[nodiscard]] inline bool SlotAliveInCurrentEngine(const SlotId& id) {
    const SlotTable* slots = ref_detail::currentSlots;
    return slots && slots->Alive(id);
}

template <class T>
class Ref {
public:
    Ref() = default;
    Ref(std::nullptr_t) {}
    // From any pointer whose target is an EngineObject (an object, a component, or an interface that a
    // component implements).
    template <class U>
    Ref(U* target) {
        Assign(target);
    }
    template <class U>
    Ref(const Ref<U>& other) : id_(other.id_), ptr_(other.ptr_) {}

    // The target, or nullptr once it has been destroyed.
    [[nodiscard]] T* get() const { return ptr_ && SlotAliveInCurrentEngine(id_) ? ptr_ : nullptr; }
    T* operator->() const { return get(); }
    T& operator*() const { return *get(); }
    explicit operator bool() const { return get() != nullptr; }
    void reset() {
        ptr_ = nullptr;
        id_ = {};
    }

    friend bool operator==(const Ref& a, const Ref& b) { return a.get() == b.get(); }
    friend bool operator==(const Ref& a, const T* b) { return a.get() == b; }

private:
    template <class U>
    friend class Ref;

    template <class U>
    void Assign(U* target) {
        if (!target) return;
        ptr_ = target;
        if constexpr (std::is_base_of_v<EngineObject, U>) {
            id_ = static_cast<const EngineObject*>(target)->slotId();
        } else {
            // An interface: find the engine object that implements it.
            auto* eo = dynamic_cast<const EngineObject*>(target);
            if (!eo) {
                ptr_ = nullptr;
                return;
            }
            id_ = eo->slotId();
        }
    }

    SlotId id_;
    T* ptr_ = nullptr;
};

}  // namespace rollover

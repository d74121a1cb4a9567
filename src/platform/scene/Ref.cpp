#include "platform/scene/Ref.h"

#include <atomic>

#include "platform/loop/Engine.h"

namespace rollover {

namespace {
// Serials are unique across every engine of the process, so a handle never matches a later
// occupant of its slot nor a slot of another engine.
std::atomic<uint64_t> gNextSerial{1};
}  // namespace

SlotId SlotTable::Acquire() {
    SlotId id;
    id.serial = gNextSerial.fetch_add(1, std::memory_order_relaxed);
    if (!free_.empty()) {
        id.index = free_.back();
        free_.pop_back();
        serials_[id.index] = id.serial;
    } else {
        id.index = static_cast<uint32_t>(serials_.size());
        serials_.push_back(id.serial);
    }
    return id;
}

void SlotTable::Release(SlotId id) {
    if (!Alive(id)) return;
    serials_[id.index] = 0;
    free_.push_back(id.index);
}

namespace ref_detail {
thread_local constinit const SlotTable* currentSlots = nullptr;
}  // namespace ref_detail

}  // namespace rollover

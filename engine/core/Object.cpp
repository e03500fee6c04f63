/*
 * Keeps the process-wide slot table behind object handles: a constructor takes a slot, reusing a
 * freed one first, and the destructor empties it and raises its generation, so Resolve refuses
 * older handles.
 */
#include "engine/core/Object.h"

namespace hm {
namespace {

struct Slot {
    Object* object = nullptr;
    uint32_t generation = 1;
};

struct SlotTable {
    std::vector<Slot> slots;
    std::vector<uint32_t> freeSlots;
};

SlotTable& Table() {
    static SlotTable table;
    return table;
}

}  // namespace

Object::Object() {
    SlotTable& t = Table();
    if (!t.freeSlots.empty()) {
        slot_ = t.freeSlots.back();
        t.freeSlots.pop_back();
    } else {
        slot_ = uint32_t(t.slots.size());
        t.slots.push_back({});
    }
    t.slots[slot_].object = this;
}

Object::~Object() {
    SlotTable& t = Table();
    Slot& s = t.slots[slot_];
    s.object = nullptr;
    // A handle made at generation 1 stops matching once the slot moves to 2, even after reuse.
    ++s.generation;
    t.freeSlots.push_back(slot_);
}

uint32_t Object::SlotGeneration() const {
    return Table().slots[slot_].generation;
}

Object* Object::Resolve(uint32_t slot, uint32_t generation) {
    SlotTable& t = Table();
    if (slot >= t.slots.size()) return nullptr;
    const Slot& s = t.slots[slot];
    return s.generation == generation ? s.object : nullptr;
}

}  // namespace hm

#pragma once

#include <cstdint>
#include <vector>

namespace hm {

// Base of everything a Ref can point at (game objects and components). Each live object owns a
// slot in a process-wide table; the slot's generation changes when the object dies, so stale
// handles read as null instead of dangling.
class Object {
public:
    Object();
    virtual ~Object();
    Object(const Object&) = delete;
    Object& operator=(const Object&) = delete;

    uint32_t SlotIndex() const { return slot_; }
    uint32_t SlotGeneration() const;
    // Unique for the life of the process (slot and generation packed together).
    uint64_t GetInstanceID() const { return (uint64_t(SlotGeneration()) << 32) | slot_; }

    // Resolves a slot/generation pair to the live object, or null.
    static Object* Resolve(uint32_t slot, uint32_t generation);

private:
    uint32_t slot_;
};

}  // namespace hm

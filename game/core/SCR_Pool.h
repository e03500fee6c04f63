#pragma once

#include <deque>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/core/PoolEntry.h"

namespace hm {

// The process-wide pool of often shown and hidden objects, keyed by template. An object is free
// while it is inactive: its owner gives it back by deactivating it. Templates naming the same
// prefab with the same values are the same template. Nothing is ever destroyed by the pool.
class SCR_Pool {
public:
    // An active object made from the template: the first free one, else a new one.
    static GameObject* GetFreeObject(const Template& prefab);
    static GameObject* GetFreeObjectFromEntry(PoolEntry& entry, const Template& prefab);
    static std::vector<Ref<GameObject>>& GetObjectList(const Template& prefab);
    // Moves every pooled object to the root of its scene and deactivates it.
    static void DeactivateAllObject();
    // Forgets every entry; the objects themselves are left as they are.
    static void Flush();

    static const std::deque<PoolEntry>& Entries() { return entries; }

private:
    static PoolEntry& EntryFor(const Template& prefab);

    static inline std::deque<PoolEntry> entries;
};

}  // namespace hm

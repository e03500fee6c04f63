/*
 * Hands out pooled GameObjects by template and makes a new one only when the template's entry
 * holds no inactive object. Every lookup by template goes through EntryFor, which adds a missing
 * entry, so even GetObjectList on an unknown template leaves an empty entry behind.
 */
#include "game/core/SCR_Pool.h"

#include <algorithm>

namespace hm {

namespace {

bool SameTemplate(const Template& a, const Template& b) {
    return a.prefab() == b.prefab() && a.values() == b.values();
}

}  // namespace

PoolEntry& SCR_Pool::EntryFor(const Template& prefab) {
    for (PoolEntry& entry : entries)
        if (SameTemplate(entry.prefab, prefab)) return entry;
    // Growing a deque at its end keeps references to its elements valid, so an entry or list
    // reference handed out earlier survives new templates, though not Flush.
    entries.push_back(PoolEntry{prefab, {}});
    return entries.back();
}

GameObject* SCR_Pool::GetFreeObject(const Template& prefab) {
    return GetFreeObjectFromEntry(EntryFor(prefab), prefab);
}

GameObject* SCR_Pool::GetFreeObjectFromEntry(PoolEntry& entry, const Template& prefab) {
    // Objects destroyed behind the pool's back (their scene unloaded) are dropped, not handed out.
    std::erase_if(entry.list, [](const Ref<GameObject>& o) { return !o || o->IsDestroyed(); });
    GameObject* free = nullptr;
    for (const auto& ref : entry.list) {
        if (!ref->activeSelf()) {
            free = ref.Get();
            break;
        }
    }
    if (!free) {
        free = prefab.Instantiate();
        if (!free) return nullptr;
        entry.list.emplace_back(free);
    }
    // Being active is what marks the object as taken; otherwise the next call would return it
    // again.
    free->SetActive(true);
    return free;
}

std::vector<Ref<GameObject>>& SCR_Pool::GetObjectList(const Template& prefab) {
    return EntryFor(prefab).list;
}

void SCR_Pool::DeactivateAllObject() {
    for (PoolEntry& entry : entries) {
        for (const auto& ref : entry.list) {
            GameObject* go = ref.Get();
            if (!go) continue;
            go->transform()->SetParent(nullptr);
            go->SetActive(false);
        }
    }
}

void SCR_Pool::Flush() {
    entries.clear();
}

}  // namespace hm

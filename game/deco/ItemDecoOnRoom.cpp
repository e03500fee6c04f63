/*
 * Shows the saved item of one room by taking its model from the object pool and placing it under
 * this object. The saved choice is read at start and again whenever OnChangeDeco names this room.
 * The event carries only the room number, so whoever posts it must save the new choice first.
 */
#include "game/deco/ItemDecoOnRoom.h"

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/SCR_Pool.h"

namespace hm::DecoHouse {

void ItemDecoOnRoom::Start() {
    if (PlayerPrefSave::GetDecoCurrent(idDeco) >= 0) PlaceItem();
}

void ItemDecoOnRoom::OnEnable() {
    listeners_.Add<EventID::OnChangeDeco, &ItemDecoOnRoom::OnChangeDeco>(this);
}

void ItemDecoOnRoom::OnDisable() {
    listeners_.Clear();
}

void ItemDecoOnRoom::OnChangeDeco(int room) {
    if (room != idDeco) return;
    // The old model is switched off before the new one is placed, since shown() returns the first
    // active child and would otherwise still find the old one.
    for (int i = 0; i < transform()->childCount(); ++i)
        transform()->GetChild(i)->gameObject()->SetActive(false);
    PlaceItem();
}

void ItemDecoOnRoom::PlaceItem() {
    const int current = PlayerPrefSave::GetDecoCurrent(idDeco);
    // The sign is tested before the cast, because -1 as a size_t would become a huge index.
    if (current < 0 || size_t(current) >= models.size()) {
        // A save from a catalogue that had more items: the room stays as it is.
        if (current >= 0)
            Log::Warn("saved DecoCurrent", idDeco, " ", current, " is no item of the room; shown empty");
        return;
    }
    GameObject* item = SCR_Pool::GetFreeObject(models[size_t(current)]);
    if (!item) return;
    item->transform()->SetParent(transform(), false);
    item->transform()->SetLocalPosition(glm::vec3(0.f));
}

GameObject* ItemDecoOnRoom::shown() const {
    for (int i = 0; i < transform()->childCount(); ++i)
        if (GameObject* child = transform()->GetChild(i)->gameObject(); child->activeSelf()) return child;
    return nullptr;
}

}  // namespace hm::DecoHouse

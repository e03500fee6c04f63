#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/Template.h"
#include "game/core/ListenerSet.h"

namespace hm::DecoHouse {

// Where a room's chosen item stands: it shows the item saved for its room when the room scene
// loads, and the newly chosen one each time the player chooses.
// Built by DecoRoomPrefab (game/prefabs/DecoRoomPrefab.h).
class ItemDecoOnRoom : public Component {
public:
    int idDeco = 0;
    // The room's item models, by item number.
    std::vector<Template> models;

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void OnChangeDeco(int room);

    // The model shown, or null while the room is empty.
    GameObject* shown() const;

private:
    void PlaceItem();

    Observer::ListenerSet listeners_;
};

}  // namespace hm::DecoHouse

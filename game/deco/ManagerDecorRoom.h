#pragma once

#include <array>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class GameObject;
class Transform;

namespace DecoHouse {

// The room scene's director: it forgets the pool's objects of the farm it replaced and keeps
// the view that suits the item panel: with the panel open, a view of the room whose items it
// lists, above the panel; with it closed, the whole house.
// Built by DecoRoomPrefab (game/prefabs/DecoRoomPrefab.h).
class ManagerDecorRoom : public Component {
public:
    Ref<GameObject> camOpen;
    Ref<GameObject> camClose;
    // Where the open view looks, by room index.
    std::array<Ref<Transform>, 5> rooms;

    void Start() override;
    void Update() override;
};

}  // namespace DecoHouse
}  // namespace hm

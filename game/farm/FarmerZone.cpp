/*
 * Tells the farmer's body from the tool reach by tag and by place in the hierarchy.
 */
#include "game/farm/FarmerZone.h"

#include "engine/core/GameObject.h"
#include "engine/physics/Collider.h"
#include "game/commerce/PlayerController.h"

namespace hm {

bool IsFarmerBody(Collider& other) {
    if (!other.CompareTag(PlayerController::kTag)) return false;
    const PlayerController* player = other.GetComponentInParent<PlayerController>();
    const GameObject* reach = player ? player->colliderAction.Get() : nullptr;
    // Without a player or a reach object, the tag alone decides.
    return !reach || !other.transform()->IsChildOf(reach->transform());
}

}  // namespace hm

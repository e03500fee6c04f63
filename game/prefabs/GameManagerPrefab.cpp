/*
 * Creates one object under the given parent, named by the placement or else by kName, and attaches
 * a GameManager to it.
 */
#include "game/prefabs/GameManagerPrefab.h"

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "game/core/GameManager.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

GameObject* GameManagerPrefab::Build(const Template& placement, Transform* parent) {
    GameObject* go = GameObject::Create(PlacementValues::NameOf(placement.values(), kName), parent);
    go->AddComponent<GameManager>();
    return go;
}

}  // namespace hm

#pragma once

namespace hm {

// Registers every prefab a scene file may name with the PrefabRegistry: the one list of them.
// A new prefab is added here, under the name scene files give it.
void RegisterScenePrefabs();

}  // namespace hm

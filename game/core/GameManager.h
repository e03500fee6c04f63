#pragma once

#include <vector>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "game/core/ListenerSet.h"

namespace hm {

// The farm scene's shared references. Starts with every load of the farm scene.
// Built by GameManagerPrefab (game/prefabs/GameManagerPrefab.h).
class GameManager : public Component {
public:
    static inline Ref<GameManager> instance;

    Ref<Transform> player;
    // While true the joystick is hidden and the farmer stands still.
    bool pauseControl = false;
    Ref<GameObject> objArrow;
    std::vector<Ref<Transform>> targetMissionLookat;  // by mission id
    std::vector<Ref<Transform>> targetArrowLookat;    // by mission id; entries may be empty
    Ref<GameObject> objUnlockLevel4;                  // shown only below level 4

    void Awake() override;
    void Start() override;
    void OnEnable() override;
    void OnDisable() override;

    void OnLevelUp() {}

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm

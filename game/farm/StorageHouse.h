#pragma once

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"

namespace hm {

class Collider;
class Transform;

// The storage building on the map: it stands from level 3 on, and once the tutorial is over
// walking into its zone opens the storage panel (turning the camera to posZoom) and swells the
// circle marker on the ground in front of it.
// Built by StorageHousePrefab (game/prefabs/StorageHousePrefab.h).
class StorageHouse : public Component {
public:
    // The house stands above this level.
    static constexpr int kHiddenUpToLevel = 2;
    // The zone works above this mission index (the tutorial's last).
    static constexpr int kLastTutorialMission = 8;
    static constexpr float kMarkerGrow = 1.2f;
    static constexpr float kMarkerSeconds = 0.2f;

    Ref<Transform> posZoom;  // the house itself when none is set
    Ref<Transform> objCircle;
    glm::vec3 originScale{1.f};

    void OnLevelUp();

    void Awake() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

private:
    void ApplyLevel();

    Observer::ListenerSet listeners_;
};

}  // namespace hm

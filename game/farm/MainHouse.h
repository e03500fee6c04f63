#pragma once

#include <glm/vec3.hpp>

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"

namespace hm {

class Collider;
class Transform;

// The farmer's house. Once the tutorial has reached its last mission the circle before its door
// shows, and walking onto it takes the farmer indoors to the decoration rooms; the first time, at
// that last mission, it counts the mission and goes in a second later.
// Built by MainHousePrefab (game/prefabs/MainHousePrefab.h).
class MainHouse : public Component {
public:
    // The door works above this mission index.
    static constexpr int kDoorOpensAfterMission = 7;
    // The mission that asks the player to walk in.
    static constexpr int kMissionEnterHouse = 8;
    static constexpr float kEnterDelaySeconds = 1.f;
    static constexpr float kCircleGrow = 1.2f;
    static constexpr float kCircleSeconds = 0.2f;

    Ref<Transform> objCircle;
    glm::vec3 originScale{1.f};

    void Start() override;
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    void ChangeSceneDecor();
    // A level-up that names the house turns the farm camera to it.
    void OnViewCameraFollowName(const std::string& name);
    // Where a player stands to go in: the circle before the door.
    glm::vec3 DoorPoint() const;

private:
    Observer::ListenerSet listeners_;
};

}  // namespace hm

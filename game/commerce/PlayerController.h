#pragma once

#include <array>
#include <string>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "game/core/ListenerSet.h"
#include "game/core/StatusPlayer.h"

namespace hm {

class Animator;
class CharacterController;
class Joystick;

// The farmer: walks where the joystick points with its character controller under gravity,
// faces the way it walks, blends idle and walk, dozes off after standing still, and takes up a
// tool when a crop field posts OnChangeAnimPlayer. Working (sowing, harvesting, watering) halves
// the speed.
// Built by FarmerPrefab (game/prefabs/FarmerPrefab.h).
class PlayerController : public Component {
public:
    // The tag of the farmer's colliders, which farm objects react to.
    static constexpr const char* kTag = "MainPlayer";
    // The animator's blend parameter: 0 idle, 1 walking.
    static constexpr const char* kVelocity = "velocity";

    Ref<Joystick> joystick;  // when unset, the interface's object named Joystick::kObjectName
    Ref<CharacterController> controller;
    Ref<Animator> anim;
    Ref<GameObject> colliderAction;  // the tool's reach; crop fields switch it on
    float smoothIdle = 1.f;
    float smoothMove = 0.f;
    float speed = 4.5f;
    float gravity = -9.81f;
    float _speed = 0.f;
    float speedIncrease = 0.f;
    glm::vec3 moveDirection{0.f};
    StatusPlayer testAnim = StatusPlayer::none;  // forces a status every frame when set
    StatusPlayer currentStatusPlayer = StatusPlayer::none;
    StatusPlayer lastStatusPlayer = StatusPlayer::none;
    // [0] seed bag (sowing), [1] sickle (harvesting), [2] watering can.
    std::array<Ref<GameObject>, 3> FarmTools;
    Ref<GameObject> fxSleep;
    float timeSleep = 5.f;
    float timeTemp = 0.f;

    // The listener of OnChangeAnimPlayer.
    void ChangeStatus(StatusPlayer status);
    // The double-speed switch: walking at 1.5 × speed, working at 0.75 ×.
    void DoubleSpeed(bool _x2);
    // Steps 2.5 units along world +x through the controller, walls respected.
    void SidePos();

    // The animator trigger of a status: its value name, or the number for a value past the list.
    static std::string TriggerName(StatusPlayer status);

    void Awake() override;
    void OnEnable() override;
    void Start() override;
    void Update() override;
    void OnDisable() override;

private:
    Observer::ListenerSet listeners_;
    static bool IsWorking(StatusPlayer status);
    void ApplySpeed();
};

}  // namespace hm

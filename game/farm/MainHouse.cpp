/*
 * Opens the way indoors according to the current mission and animates the circle before the door.
 * Update shows or hides the circle by the same DoorOpen test that OnTriggerEnter applies, so a
 * visible circle means a working door. Entering leads to ChangeSceneDecor, at once or after a
 * delay, and leaving restores the circle's size.
 */
#include "game/farm/MainHouse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Tween.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/GameStateManager.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/FarmerZone.h"

namespace hm {

using Observer::EventDispatcherExtension;

namespace {

constexpr const char* kEnterCall = "ChangeSceneDecor";

bool DoorOpen() {
    // Strictly above 7, so mission 8, which asks the player to walk in, is the first with an open
    // door.
    return PlayerPrefSave::IdMissionCurrent() > MainHouse::kDoorOpensAfterMission;
}

}  // namespace

void MainHouse::Start() {
    // Recorded before any tween here changes it; both tweens work from this size.
    if (Transform* circle = objCircle.Get()) originScale = circle->localScale();
}

void MainHouse::OnEnable() {
    listeners_.Add<EventID::ViewCameraFollowName, &MainHouse::OnViewCameraFollowName>(this);
}

void MainHouse::OnDisable() {
    // Pairs with OnEnable, so enabling the house again does not register the listener twice.
    listeners_.Clear();
}

void MainHouse::OnViewCameraFollowName(const std::string& name) {
    CameraOverview::ViewTargetTutorialIfNamed(name, transform());
}

void MainHouse::Update() {
    Transform* circle = objCircle.Get();
    if (!circle) return;
    const bool show = DoorOpen();
    if (circle->gameObject()->activeSelf() != show) circle->gameObject()->SetActive(show);
}

void MainHouse::OnTriggerEnter(Collider& other) {
    if (!IsFarmerBody(other) || !DoorOpen()) return;
    // Stepping out and back in during the second before going in must not go in twice.
    if (IsInvoking(kEnterCall)) return;
    if (PlayerPrefSave::IdMissionCurrent() == kMissionEnterHouse) {
        EventDispatcherExtension::PostEvent<EventID::OnUpdateMission>(
            this, MessageMission{.id = kMissionEnterHouse, .count = 1});
        Invoke(kEnterCall, kEnterDelaySeconds, [this] { ChangeSceneDecor(); });
    } else {
        ChangeSceneDecor();
    }
}

void MainHouse::OnTriggerExit(Collider& other) {
    if (!IsFarmerBody(other)) return;
    if (Transform* circle = objCircle.Get()) {
        Tween::Kill(circle);
        Tween::Scale(circle, originScale, kCircleSeconds);
    }
}

void MainHouse::ChangeSceneDecor() {
    if (Transform* circle = objCircle.Get()) {
        // The running tween is stopped first so that two do not pull at the same scale. The target
        // comes from originScale, so repeated entries do not keep enlarging the circle.
        Tween::Kill(circle);
        Tween::Scale(circle, originScale * kCircleGrow, kCircleSeconds);
    }
    GameStateManager::SceneDecoRoom(nullptr);
}

glm::vec3 MainHouse::DoorPoint() const {
    const Transform* circle = objCircle.Get();
    return circle ? circle->position() : transform()->position();
}

}  // namespace hm

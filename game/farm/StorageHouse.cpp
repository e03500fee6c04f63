/*
 * Shows a building by player level and reacts to the farmer entering and leaving its zone.
 * Level-ups arrive through a listener held only while the component is enabled, whereas the
 * mission index is polled in Update. Entering posts the event for the panel and grows the marker;
 * leaving shrinks it.
 */
#include "game/farm/StorageHouse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Tween.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/farm/FarmerZone.h"

namespace hm {

using Observer::EventDispatcherExtension;

void StorageHouse::Awake() {
    if (!posZoom) posZoom = transform();
    // Taken before any tween runs, since both marker sizes are computed from it.
    if (Transform* circle = objCircle.Get()) originScale = circle->localScale();
    ApplyLevel();
}

void StorageHouse::OnEnable() {
    listeners_.Add<EventID::OnLevelUp, &StorageHouse::OnLevelUp>(this);
}

void StorageHouse::OnDisable() {
    listeners_.Clear();
}

void StorageHouse::OnLevelUp() {
    ApplyLevel();
}

void StorageHouse::ApplyLevel() {
    // Hidden by a zero scale, not by deactivation, which would run OnDisable and drop the level-up
    // listener.
    transform()->SetLocalScale(glm::vec3(PlayerPrefSave::LevelCurrent() > kHiddenUpToLevel ? 1.f : 0.f));
}

void StorageHouse::Update() {
    Transform* circle = objCircle.Get();
    if (!circle) return;
    const bool show = PlayerPrefSave::IdMissionCurrent() > kLastTutorialMission;
    if (circle->gameObject()->activeSelf() != show) circle->gameObject()->SetActive(show);
}

void StorageHouse::OnTriggerEnter(Collider& other) {
    if (!IsFarmerBody(other) || PlayerPrefSave::IdMissionCurrent() <= kLastTutorialMission) return;
    EventDispatcherExtension::PostEvent<EventID::OnShowUIStorage>(this, posZoom.Get());
    if (Transform* circle = objCircle.Get()) {
        // The running tween is stopped so two do not drive one scale. The target comes from
        // originScale, so repeated visits never make the marker grow further.
        Tween::Kill(circle);
        Tween::Scale(circle, originScale * kMarkerGrow, kMarkerSeconds);
    }
}

void StorageHouse::OnTriggerExit(Collider& other) {
    // No mission check here: shrinking back is harmless at any stage.
    if (!IsFarmerBody(other)) return;
    if (Transform* circle = objCircle.Get()) {
        Tween::Kill(circle);
        Tween::Scale(circle, originScale, kMarkerSeconds);
    }
}

}  // namespace hm

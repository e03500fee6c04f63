/*
 * Keeps the order house, its order markers and its circle in step with saved progress, and opens
 * the order board when the farmer walks in. Level and stock events drive the house's scale and the
 * markers, while Update polls the mission index for the circle. Awake records the circle's scale,
 * which both trigger handlers use as their base. Start fetches the board; until then
 * OnChangeProduct only switches the markers off.
 */
#include "game/ui/OderHouse.h"

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/time/Tween.h"
#include "game/commerce/CameraOverview.h"
#include "game/core/EventDispatcherExtension.h"
#include "game/core/PlayerPrefSave.h"
#include "game/core/UIController.h"
#include "game/farm/FarmerZone.h"
#include "game/ui/UIOder.h"

namespace hm {

using Observer::EventDispatcherExtension;

void OderHouse::Awake() {
    if (!posZoom) posZoom = transform();
    if (Transform* circle = objCircle.Get()) originScale = circle->localScale();
    OnLevelUp();
}

void OderHouse::Start() {
    if (UIController* ui = UIController::instance.Get()) UIOder = ui->UIOder;
    OnChangeProduct();
}

void OderHouse::OnEnable() {
    listeners_.Add<EventID::OnLevelUp, &OderHouse::OnLevelUp>(this);
    listeners_.Add<EventID::OnChangeProduct, &OderHouse::OnChangeProduct>(this);
    listeners_.Add<EventID::ViewCameraFollowName, &OderHouse::ViewCameraFollowName>(this);
}

void OderHouse::ViewCameraFollowName(const std::string& obj) {
    CameraOverview::ViewTargetTutorialIfNamed(obj, transform());
}

void OderHouse::OnDisable() {
    listeners_.Clear();
}

// Scale does the hiding, so the object stays active and its level listener stays registered. Level
// 2 gives scale 0, level 3 gives 1.
void OderHouse::OnLevelUp() {
    transform()->SetLocalScale(glm::vec3(PlayerPrefSave::LevelCurrent() > kHiddenUpToLevel ? 1.f : 0.f));
}

void OderHouse::OnChangeProduct() {
    // Start from all markers off, so those past the last open order do not keep an earlier state.
    for (const Ref<GameObject>& marker : ItemOder)
        if (GameObject* m = marker.Get()) m->SetActive(false);
    const ::hm::UIOder* board = UIOder.Get();
    if (!board) return;
    for (size_t k = 0; k < board->oders.size() && k < ItemOder.size(); ++k) {
        GameObject* marker = ItemOder[k].Get();
        if (!marker) continue;
        marker->SetActive(true);
        if (marker->transform()->childCount() > 0)
            marker->transform()->GetChild(0)->gameObject()->SetActive(
                ::hm::UIOder::IsComplete(board->oders[k]));
    }
}

void OderHouse::Update() {
    Transform* circle = objCircle.Get();
    if (!circle) return;
    const bool show = PlayerPrefSave::IdMissionCurrent() > kClosedUpToMission;
    if (circle->gameObject()->activeSelf() != show) circle->gameObject()->SetActive(show);
}

void OderHouse::OnTriggerEnter(Collider& other) {
    if (!IsFarmerBody(other) || PlayerPrefSave::IdMissionCurrent() <= kClosedUpToMission) return;
    EventDispatcherExtension::PostEvent<EventID::OnShowUIOder>(this, posZoom.Get());
    if (Transform* circle = objCircle.Get()) {
        // Stop the running tween first, or a quick exit and entry would leave two tweens setting
        // one scale. The target comes from originScale, so repeated entries do not add up.
        Tween::Kill(circle);
        Tween::Scale(circle, originScale * kMarkerGrow, kMarkerSeconds);
    }
}

void OderHouse::OnTriggerExit(Collider& other) {
    if (!IsFarmerBody(other)) return;
    if (Transform* circle = objCircle.Get()) {
        Tween::Kill(circle);
        Tween::Scale(circle, originScale, kMarkerSeconds);
    }
}

}  // namespace hm

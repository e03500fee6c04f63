/*
 * Keeps a floating arrow readable over a mission spot. The arrow's bob and turn are looping tweens
 * that run from OnEnable to OnDisable, while LateUpdate works on their parent, the lift, so the
 * motions add up without overwriting each other. The object's own position is read as input and
 * not written here; moving it instead of the lift would feed the lowered height back in.
 */
#include "game/progression/MissionMarker.h"

#include <algorithm>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/Screen.h"
#include "game/core/GameManager.h"
#include "game/core/PlayerPrefSave.h"

namespace hm {

Transform* MissionMarker::Lift() const {
    return transform()->childCount() > 0 ? transform()->GetChild(0) : nullptr;
}

void MissionMarker::OnEnable() {
    Transform* lift = Lift();
    if (!lift || lift->childCount() == 0) return;
    // Lift and arrow go back to rest first, so a marker shown again does not start its loops from
    // where the killed tweens left the arrow.
    lift->SetLocalPosition(glm::vec3(0.f));
    lift->SetLocalScale(glm::vec3(1.f));
    Transform* arrow = lift->GetChild(0);
    arrow->SetLocalPosition(glm::vec3(0.f));
    arrow->SetLocalEulerAngles(glm::vec3(0.f));
    bob_ = Tween::LocalMove(arrow, {0.f, bobHeight, 0.f}, bobSeconds)
               .SetLoops(-1, LoopType::Yoyo)
               .SetEase(Ease::InOutQuad);
    turn_ = Tween::LocalRotateBy(arrow, {0.f, 360.f, 0.f}, turnSeconds).SetLoops(-1).SetEase(Ease::Linear);
}

void MissionMarker::OnDisable() {
    bob_.Kill();
    turn_.Kill();
}

void MissionMarker::LateUpdate() {
    const Camera* camera = Camera::main();
    Transform* lift = Lift();
    if (!camera || !lift) return;
    // The mission panel places the marker at its mission's height over the spot; the arrow is
    // drawn at a share of that height.
    const glm::vec3 placed = transform()->position();
    // Without a manager or a spot for this mission the marker stays at the placed height;
    // otherwise one placed 5 units over its spot is drawn 2 units over it.
    glm::vec3 at = placed;
    const GameManager* manager = GameManager::instance.Get();
    const int current = PlayerPrefSave::IdMissionCurrent();
    if (manager && current >= 0 && size_t(current) < manager->targetArrowLookat.size())
        if (const Transform* spot = manager->targetArrowLookat[size_t(current)].Get())
            at = spot->position() + (placed - spot->position()) * kHeightScale;
    lift->SetPosition(at);

    const float distance = glm::distance(camera->transform()->position(), at);
    // At 6 units from the camera the arrow has two thirds of its size; from 9 on the clamp holds
    // it at full size.
    lift->SetLocalScale(glm::vec3(std::clamp(distance / kFullSizeDistance, 0.f, 1.f)));
    bool drawn = distance >= kHiddenDistance;
    if (const Transform* farmer = manager ? manager->player.Get() : nullptr; drawn && farmer) {
        const glm::vec3 farmerOnScreen =
            camera->WorldToScreenPoint(farmer->position() + glm::vec3(0.f, 1.f, 0.f));
        const glm::vec3 markerOnScreen = camera->WorldToScreenPoint(at);
        // Screen z is depth, so the smaller one is nearer the camera.
        const bool inFront = markerOnScreen.z < farmerOnScreen.z;
        const float apart = glm::distance(glm::vec2(markerOnScreen), glm::vec2(farmerOnScreen));
        if (inFront && apart < kFarmerClearance * float(Screen::height())) drawn = false;
    }
    SetDrawn(drawn);
}

bool MissionMarker::Drawn() const {
    for (const MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>())
        if (r->enabled()) return true;
    return false;
}

void MissionMarker::SetDrawn(bool drawn) {
    // The renderers are switched rather than the object, since an inactive object would get no
    // LateUpdate to show it again.
    for (MeshRenderer* r : gameObject()->GetComponentsInChildren<MeshRenderer>()) r->SetEnabled(drawn);
}

}  // namespace hm

#include "game/commerce/CameraOverview.h"

#include <cmath>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/render/VirtualCamera.h"
#include "engine/time/Tween.h"
#include "game/core/GameManager.h"

namespace hm {

namespace {

constexpr const char* kEndTutorial = "EndTutorial";
// Closer than this the field of view has arrived; the easing alone would only creep nearer.
constexpr float kFovArrived = 1e-3f;

void HoldFarmer(bool hold) {
    if (GameManager* manager = GameManager::instance.Get()) manager->pauseControl = hold;
}

}  // namespace

void CameraOverview::Awake() {
    instance = this;
}

void CameraOverview::Activate(const Ref<VirtualCamera>& view, bool on) {
    if (VirtualCamera* v = view.Get()) v->gameObject()->SetActive(on);
}

void CameraOverview::ViewTarget(Transform* target) {
    if (!target) return;
    if (Transform* follow = posCameraFollow.Get()) follow->SetPosition(target->position());
    Activate(virtualCamera, true);
}

void CameraOverview::HideTarget() {
    Activate(virtualCamera, false);
}

void CameraOverview::ViewTargetCustomer(Transform* target) {
    if (!target) return;
    if (Transform* follow = posCameraFollow.Get()) follow->SetPosition(target->position());
    Activate(virtualCameraCustomer, true);
}

void CameraOverview::HideTargetCustomer() {
    Activate(virtualCameraCustomer, false);
}

void CameraOverview::ZoomCamera() {
    targetFov = targetFov == kFovNormal ? kFovWide : kFovNormal;
}

void CameraOverview::ViewTargetTutorial(Transform* target) {
    Transform* follow = posCameraFollow.Get();
    if (!target || !follow) return;
    CancelInvoke(kEndTutorial);
    Tween::Kill(follow);

    tutorialRunning_ = true;
    HoldFarmer(true);
    // The pan looks as far round as the main view does, so it does not zoom on the way.
    if (VirtualCamera* pan = tutorialCamera.Get())
        if (const VirtualCamera* main = mainCam.Get()) pan->fieldOfView = main->fieldOfView;
    Activate(tutorialCamera, true);
    const GameManager* manager = GameManager::instance.Get();
    if (const Transform* player = manager ? manager->player.Get() : nullptr)
        follow->SetPosition(player->position());
    Ref<CameraOverview> self = this;
    Tween::Move(follow, target->position(), kTutorialTravelSeconds).SetEase(Ease::Linear).OnComplete([self] {
        if (CameraOverview* camera = self.Get())
            camera->Invoke(kEndTutorial, kTutorialLookSeconds, [self] {
                if (CameraOverview* c = self.Get()) c->EndTutorial();
            });
    });
}

void CameraOverview::EndTutorial() {
    tutorialRunning_ = false;
    HoldFarmer(false);
    Activate(tutorialCamera, false);
}

bool CameraOverview::ViewTargetTutorialIfNamed(const std::string& name, Transform* target) {
    CameraOverview* camera = instance.Get();
    if (!camera || !target || name != target->gameObject()->name) return false;
    camera->ViewTargetTutorial(target);
    return true;
}

void CameraOverview::Update() {
    // A panel closing during the pan (the level-up panel that asked for it, for one) hands the
    // controls back; the farmer stays put until the pan is over.
    if (tutorialRunning_) HoldFarmer(true);

    VirtualCamera* main = mainCam.Get();
    if (!main || main->fieldOfView == targetFov) return;
    main->fieldOfView += (targetFov - main->fieldOfView) * kFovEasing;
    if (std::abs(targetFov - main->fieldOfView) < kFovArrived) main->fieldOfView = targetFov;
}

}  // namespace hm

#pragma once

#include <string>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class Transform;
class VirtualCamera;

// The farm's camera director. The main view follows the farmer; three other views of the rig
// look at posCameraFollow: a building whose panel is open, a customer being served, and the
// tutorial pan that shows the player something new after a level-up. Switching one on makes it
// the live view and the rig blends to it; switching it off blends back to the farmer. The zoom
// button widens the main view's field of view and narrows it again, a little each frame.
// Built by FarmCameraPrefab (game/prefabs/FarmCameraPrefab.h).
class CameraOverview : public Component {
public:
    static inline Ref<CameraOverview> instance;

    static constexpr float kFovNormal = 60.f;
    static constexpr float kFovWide = 80.f;
    // Of the difference still left, per frame.
    static constexpr float kFovEasing = 0.1f;
    // The tutorial pan travels from the farmer to its target, then looks at it; the farmer
    // stands still for both.
    static constexpr float kTutorialTravelSeconds = 1.f;
    static constexpr float kTutorialLookSeconds = 2.f;

    Ref<VirtualCamera> mainCam;
    Ref<VirtualCamera> virtualCamera;          // a building
    Ref<VirtualCamera> virtualCameraCustomer;  // a customer
    Ref<VirtualCamera> tutorialCamera;
    Ref<Transform> posCameraFollow;
    float targetFov = kFovNormal;

    // The building close-up, while the panel of the order house, the storage house or a
    // machine is open.
    void ViewTarget(Transform* target);
    void HideTarget();
    void ViewTargetCustomer(Transform* target);
    void HideTargetCustomer();
    // The HUD's zoom button: toggles the main view between the normal and the wide field of view.
    void ZoomCamera();
    // Pans from the farmer to target and looks at it, holding the farmer still meanwhile; a
    // second pan replaces one still running.
    void ViewTargetTutorial(Transform* target);
    bool IsTutorialRunning() const { return tutorialRunning_; }

    // For the farm objects that listen to ViewCameraFollowName: pans to target when name is its
    // object's name and a camera director is on the farm. True when it did.
    static bool ViewTargetTutorialIfNamed(const std::string& name, Transform* target);

    void Awake() override;
    void Update() override;

private:
    void EndTutorial();
    static void Activate(const Ref<VirtualCamera>& view, bool on);

    bool tutorialRunning_ = false;
};

}  // namespace hm

#include "game/prefabs/FarmCameraPrefab.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/VirtualCamera.h"
#include "game/commerce/CameraOverview.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

// The view aims at the chest rather than the feet, so the farmer sits in the middle of the picture.
constexpr float kAimHeight = 1.f;
// A building fills the close-up from a little lower and nearer than the follow view; a customer
// is seen from nearer still.
constexpr float kBuildingPitch = 42.f;
constexpr float kBuildingDistance = 12.f;
constexpr float kCustomerPitch = 35.f;
constexpr float kCustomerDistance = 7.f;

// Finds the followed object once the scene is complete: the farmer may be placed after the camera.
class FollowByName : public Component {
public:
    Ref<VirtualCamera> view;
    std::string target;

    void Start() override {
        VirtualCamera* v = view.Get();
        if (!v || v->follow) return;
        if (GameObject* found = GameObject::Find(target)) v->follow = found->transform();
    }
};

}  // namespace

glm::vec3 FarmCameraPrefab::FollowOffset(float pitchDegrees, float distance) {
    const float p = glm::radians(pitchDegrees);
    return {0.f, kAimHeight + distance * std::sin(p), -distance * std::cos(p)};
}

GameObject* FarmCameraPrefab::Build(const Template& placement, Transform* parent) {
    const PlacementValues values(placement.values(), "farm camera");
    const float pitch = values.Float("pitch", 50.f, 10.f, 89.f);
    const float distance = values.Float("distance", 11.f, 1.f, 200.f);
    const float fov = values.Float("fov", 60.f, 10.f, 120.f);

    GameObject* root = GameObject::Create(kName, parent);

    GameObject* cameraObject = GameObject::Create("Main Camera", root->transform());
    cameraObject->tag = "MainCamera";
    auto* camera = cameraObject->AddComponent<Camera>();
    camera->fieldOfView = fov;
    camera->farClipPlane = 300.f;
    cameraObject->AddComponent<CameraRig>()->blendTime = kBlendSeconds;
    const glm::vec3 offset = FollowOffset(pitch, distance);
    cameraObject->transform()->SetPosition(offset);
    cameraObject->transform()->SetEulerAngles({pitch, 0.f, 0.f});

    // The view keeps its own rotation and only follows the position, so the farmer turning does
    // not swing the camera round.
    GameObject* followObject = GameObject::Create("CM Follow", root->transform());
    followObject->transform()->SetEulerAngles({pitch, 0.f, 0.f});
    auto* follow = followObject->AddComponent<VirtualCamera>();
    follow->priority = kFollowPriority;
    follow->followOffset = offset;
    follow->fieldOfView = fov;
    auto* finder = followObject->AddComponent<FollowByName>();
    finder->view = follow;
    finder->target = values.String("follow", "Farmer");
    if (GameObject* found = GameObject::Find(finder->target)) follow->follow = found->transform();

    Transform* spot = GameObject::Create("PosCameraFollow", root->transform())->transform();
    // A view over spot, switched off until the director asks for it.
    auto addView = [&](const char* name, float viewPitch, float viewDistance, float viewFov) {
        GameObject* object = GameObject::Create(name, root->transform());
        object->transform()->SetEulerAngles({viewPitch, 0.f, 0.f});
        auto* view = object->AddComponent<VirtualCamera>();
        view->priority = kCloseUpPriority;
        view->follow = spot;
        view->followOffset = FollowOffset(viewPitch, viewDistance);
        view->fieldOfView = viewFov;
        object->SetActive(false);
        return view;
    };
    auto* director = root->AddComponent<CameraOverview>();
    director->mainCam = follow;
    director->posCameraFollow = spot;
    director->targetFov = fov;
    director->virtualCamera = addView("CM Building", kBuildingPitch, kBuildingDistance, fov);
    director->virtualCameraCustomer = addView("CM Customer", kCustomerPitch, kCustomerDistance, fov);
    // The pan keeps the follow view's angle and distance: the picture slides from the farmer to
    // what it shows.
    director->tutorialCamera = addView("CM Tutorial", pitch, distance, fov);
    return root;
}

}  // namespace hm

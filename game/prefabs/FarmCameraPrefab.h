#pragma once

#include <glm/vec3.hpp>

namespace hm {

class GameObject;
class Template;
class Transform;

// The farm's camera, built from a placement's values:
//   "follow"    name of the object the view follows (default "Farmer")
//   "pitch"     degrees the view looks down (default 50)
//   "distance"  from the followed object's chest to the camera (default 11)
//   "fov"       the follow view's vertical field of view (default 60)
// Tree: the "FarmCamera" root with the CameraOverview, child 0 "Main Camera" (the Camera, tagged
// "MainCamera", and the CameraRig that drives it), child 1 "CM Follow" (the follow view, the
// director's mainCam), child 2 "PosCameraFollow" (the spot the director's other views look at),
// then the director's views over that spot, inactive: child 3 "CM Building", child 4 "CM
// Customer", child 5 "CM Tutorial". Close-up views take a priority above kFollowPriority; while
// one is active it is live, and the rig blends back to the follow view when it is switched off.
class FarmCameraPrefab {
public:
    static constexpr const char* kName = "FarmCamera";
    static constexpr int kFollowPriority = 10;
    static constexpr int kCloseUpPriority = 20;
    static constexpr float kBlendSeconds = 1.f;

    // Where the follow view sits relative to the followed object, for a pitch and a distance.
    static glm::vec3 FollowOffset(float pitchDegrees, float distance);

    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm

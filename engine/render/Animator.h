#pragma once

#include <functional>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include <glm/glm.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class Transform;

// Procedural animation of a character's parts. A prefab binds the parts it moves as bones (their
// rest pose is remembered), adds motions that always run (idle sway, a walk bob that reads the
// "speed" parameter) and poses keyed by trigger name. SetTrigger switches to that trigger's pose
// from the next animation step; the pose holds until another trigger or Play. Every step starts
// from the rest pose, then applies the motions, then the current pose, so their offsets add up.
class Animator : public Component {
public:
    using Motion = std::function<void(float t, Animator&)>;

    float speed = 1.f;  // playback speed of motions and poses

    void SetFloat(std::string_view name, float value);
    float GetFloat(std::string_view name) const;
    // A trigger stays set until a pose consumes it or ResetTrigger clears it. When several with
    // poses are set in one frame, the last one set wins.
    void SetTrigger(std::string_view name);
    void ResetTrigger(std::string_view name);
    bool GetTrigger(std::string_view name) const;

    int AddBone(Transform* bone);
    Transform* Bone(int index) const;
    int boneCount() const { return int(bones_.size()); }
    // Offsets from a bone's rest pose, for motions and poses to call.
    void Move(int bone, const glm::vec3& localOffset);
    void Turn(int bone, const glm::vec3& eulerDegrees);
    void Scale(int bone, const glm::vec3& factor);

    void AddMotion(Motion motion);
    // t is the time since the pose began, in the animator's playback time.
    void AddPose(const std::string& trigger, Motion pose);
    // Starts a named pose at once (the prefab's starting state); "" returns to rest.
    void Play(std::string_view state);

    const std::string& currentStateName() const { return state_; }
    float stateTime() const { return stateTime_; }
    bool IsInState(std::string_view state) const { return state_ == state; }

    // Advances by dt (the frame loop calls it with the frame time).
    void Step(float dt);
    void LateUpdate() override;
    void OnDisable() override;

private:
    struct BoneRest {
        Ref<Transform> transform;
        glm::vec3 position;
        glm::quat rotation;
        glm::vec3 scale;
    };
    void RestoreRest();

    std::map<std::string, float, std::less<>> floats_;
    std::vector<std::string> triggers_;  // in the order they were set
    std::vector<BoneRest> bones_;
    std::vector<Motion> motions_;
    std::map<std::string, Motion, std::less<>> poses_;
    std::string state_;
    float stateTime_ = 0.f;
    float time_ = 0.f;
};

}  // namespace hm

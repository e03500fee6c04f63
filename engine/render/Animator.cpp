/*
 * Poses bones afresh on each step from callbacks. LateUpdate passes the frame time to Step, which
 * consumes triggers, advances the two clocks, restores the rest pose and runs the motions and then
 * the current pose. Those callbacks change the bones through Move, Turn and Scale, using the
 * indexes AddBone returned.
 */
#include "engine/render/Animator.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/time/Time.h"

namespace hm {

void Animator::SetFloat(std::string_view name, float value) {
    auto it = floats_.find(name);
    if (it != floats_.end())
        it->second = value;
    else
        floats_.emplace(std::string(name), value);
}

float Animator::GetFloat(std::string_view name) const {
    auto it = floats_.find(name);
    return it != floats_.end() ? it->second : 0.f;
}

void Animator::SetTrigger(std::string_view name) {
    if (!GetTrigger(name)) triggers_.emplace_back(name);
}

void Animator::ResetTrigger(std::string_view name) {
    std::erase(triggers_, name);
}

bool Animator::GetTrigger(std::string_view name) const {
    return std::find(triggers_.begin(), triggers_.end(), name) != triggers_.end();
}

// The rest pose is whatever the bone holds at this call, so bind it before anything moves it. The
// bone must not be null.
int Animator::AddBone(Transform* bone) {
    bones_.push_back({bone, bone->localPosition(), bone->localRotation(), bone->localScale()});
    return int(bones_.size() - 1);
}

Transform* Animator::Bone(int index) const {
    return index >= 0 && index < int(bones_.size()) ? bones_[size_t(index)].transform.Get() : nullptr;
}

void Animator::Move(int bone, const glm::vec3& localOffset) {
    if (Transform* t = Bone(bone)) t->SetLocalPosition(t->localPosition() + localOffset);
}

// The new turn is multiplied on the right, so it acts about the bone's own, already turned axes,
// and the order of calls matters.
void Animator::Turn(int bone, const glm::vec3& eulerDegrees) {
    if (Transform* t = Bone(bone))
        t->SetLocalRotation(t->localRotation() * Transform::EulerToQuat(eulerDegrees));
}

void Animator::Scale(int bone, const glm::vec3& factor) {
    if (Transform* t = Bone(bone)) t->SetLocalScale(t->localScale() * factor);
}

void Animator::AddMotion(Motion motion) {
    motions_.push_back(std::move(motion));
}

void Animator::AddPose(const std::string& trigger, Motion pose) {
    poses_[trigger] = std::move(pose);
}

void Animator::Play(std::string_view state) {
    state_ = std::string(state);
    stateTime_ = 0.f;
}

void Animator::RestoreRest() {
    for (const BoneRest& b : bones_)
        if (Transform* t = b.transform.Get()) {
            t->SetLocalPosition(b.position);
            t->SetLocalRotation(b.rotation);
            t->SetLocalScale(b.scale);
        }
}

void Animator::Step(float dt) {
    // Triggers without a pose stay set.
    std::string next;
    // Triggers are visited in the order they were set, so next ends as the last one that has a
    // pose.
    std::erase_if(triggers_, [&](const std::string& trigger) {
        if (!poses_.count(trigger)) return false;
        next = trigger;
        return true;
    });
    // Switching before the clocks advance means a new pose first sees one scaled step, not 0: a dt
    // of 0.02 at speed 2 gives 0.04.
    if (!next.empty()) Play(next);
    float scaled = dt * speed;
    time_ += scaled;
    stateTime_ += scaled;
    RestoreRest();
    // A motion must not call AddMotion here, as growing the vector would invalidate this loop.
    for (auto& m : motions_) m(time_, *this);
    auto pose = poses_.find(state_);
    if (pose != poses_.end()) pose->second(stateTime_, *this);
}

void Animator::LateUpdate() {
    Step(Time::deltaTime());
}

void Animator::OnDisable() {
    RestoreRest();
}

}  // namespace hm

/*
 * Computes local and world poses on demand and edits the hierarchy they depend on. Only the local
 * position, rotation and scale are stored; world values are worked out by climbing parent() to the
 * root, so nothing needs invalidating when an ancestor moves, but the cost grows with depth. World
 * setters convert through the parent back into local values. The hierarchy itself lives in the
 * GameObjects, so reparenting and reordering detach this object from its owner and attach it
 * again.
 */
#include "engine/core/Transform.h"

#include <algorithm>
#include <cmath>

#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace hm {
namespace {

// Maps an angle into [0, 360): -30 becomes 330. Values within 1e-4 of a full turn become 0, so a
// tiny negative angle left by rounding does not read as 360.
float NormalizeDegrees(float d) {
    d = std::fmod(d, 360.f);
    if (d < 0.f) d += 360.f;
    if (d >= 360.f - 1e-4f) d = 0.f;
    return d;
}

}  // namespace

glm::quat Transform::EulerToQuat(const glm::vec3& degrees) {
    const glm::vec3 r = glm::radians(degrees);
    const glm::quat qx = glm::angleAxis(r.x, glm::vec3(1, 0, 0));
    const glm::quat qy = glm::angleAxis(r.y, glm::vec3(0, 1, 0));
    const glm::quat qz = glm::angleAxis(r.z, glm::vec3(0, 0, 1));
    return glm::normalize(qy * qx * qz);
}

glm::vec3 Transform::QuatToEuler(const glm::quat& q) {
    const glm::mat3 m = glm::mat3_cast(glm::normalize(q));
    // glm indexes a matrix by column first; R lets the formulas below use the usual row, column
    // order.
    auto R = [&](int row, int col) { return m[col][row]; };
    // Rounding can push the sine slightly past 1, where asin would return NaN.
    const float sx = std::clamp(-R(1, 2), -1.f, 1.f);
    float x = std::asin(sx), y, z;
    if (std::abs(sx) < 0.99999f) {
        y = std::atan2(R(0, 2), R(2, 2));
        z = std::atan2(R(1, 0), R(1, 1));
    } else {
        // Looking straight up or down: yaw and roll share one axis, so put it all in yaw.
        y = std::atan2(-R(2, 0), R(0, 0));
        z = 0.f;
    }
    return {NormalizeDegrees(glm::degrees(x)), NormalizeDegrees(glm::degrees(y)),
            NormalizeDegrees(glm::degrees(z))};
}

glm::vec3 Transform::localEulerAngles() const {
    return QuatToEuler(localRotation_);
}
void Transform::SetLocalEulerAngles(const glm::vec3& degrees) {
    localRotation_ = EulerToQuat(degrees);
}

Transform* Transform::parent() const {
    GameObject* p = gameObject()->parentObject();
    return p ? p->transform() : nullptr;
}

Transform* Transform::root() const {
    const Transform* t = this;
    while (Transform* p = t->parent()) t = p;
    return const_cast<Transform*>(t);
}

glm::mat4 Transform::localToWorldMatrix() const {
    glm::mat4 local = glm::translate(glm::mat4(1.f), localPosition_) * glm::mat4_cast(localRotation_) *
                      glm::scale(glm::mat4(1.f), localScale_);
    if (Transform* p = parent()) return p->localToWorldMatrix() * local;
    return local;
}

glm::vec3 Transform::position() const {
    // The parent's full matrix is used, so its scale stretches the offset: under an unrotated
    // parent at x = 10 with scale 2, a local x of 3 lands at 16.
    if (Transform* p = parent()) return glm::vec3(p->localToWorldMatrix() * glm::vec4(localPosition_, 1.f));
    return localPosition_;
}

void Transform::SetPosition(const glm::vec3& world) {
    if (Transform* p = parent())
        localPosition_ = glm::vec3(glm::inverse(p->localToWorldMatrix()) * glm::vec4(world, 1.f));
    else
        localPosition_ = world;
}

glm::quat Transform::rotation() const {
    if (Transform* p = parent()) return glm::normalize(p->rotation() * localRotation_);
    return localRotation_;
}

void Transform::SetRotation(const glm::quat& world) {
    if (Transform* p = parent())
        localRotation_ = glm::normalize(glm::inverse(p->rotation()) * world);
    else
        localRotation_ = glm::normalize(world);
}

glm::vec3 Transform::eulerAngles() const {
    return QuatToEuler(rotation());
}
void Transform::SetEulerAngles(const glm::vec3& degrees) {
    SetRotation(EulerToQuat(degrees));
}

glm::vec3 Transform::lossyScale() const {
    // A per-axis product that ignores rotations between the levels, so it is only approximate when
    // a rotated child sits under an unevenly scaled parent.
    if (Transform* p = parent()) return p->lossyScale() * localScale_;
    return localScale_;
}

glm::vec3 Transform::TransformPoint(const glm::vec3& p) const {
    return glm::vec3(localToWorldMatrix() * glm::vec4(p, 1.f));
}

glm::vec3 Transform::InverseTransformPoint(const glm::vec3& p) const {
    return glm::vec3(worldToLocalMatrix() * glm::vec4(p, 1.f));
}

void Transform::Rotate(const glm::vec3& degrees, bool inWorld) {
    const glm::quat q = EulerToQuat(degrees);
    // Multiplying on the left turns about world axes; multiplying on the right, as below, turns
    // about the object's own axes.
    if (inWorld)
        SetRotation(q * rotation());
    else
        localRotation_ = glm::normalize(localRotation_ * q);
}

void Transform::LookAt(const glm::vec3& worldTarget, const glm::vec3& worldUp) {
    glm::vec3 dir = worldTarget - position();
    // A target at this position gives no direction to normalize, so the rotation is left as it
    // was.
    if (glm::dot(dir, dir) < 1e-12f) return;
    dir = glm::normalize(dir);
    glm::vec3 up = worldUp;
    // A view direction almost parallel to up leaves the sideways axis undefined. With the default
    // up, this happens when looking straight up or down, and +Z takes its place.
    if (std::abs(glm::dot(dir, glm::normalize(up))) > 0.9999f) up = glm::vec3(0, 0, 1);
    SetRotation(glm::quatLookAtLH(dir, up));
}

// An object counts as its own child here, which is also how SetParent refuses to parent an object
// to itself.
bool Transform::IsChildOf(const Transform* ancestor) const {
    for (const Transform* t = this; t; t = t->parent())
        if (t == ancestor) return true;
    return false;
}

void Transform::SetParent(Transform* newParent, bool worldPositionStays) {
    GameObject* go = gameObject();
    if (newParent == parent()) return;
    if (newParent && newParent->IsChildOf(this)) return;  // would make a cycle
    // The world pose is derived from the parent chain, so it has to be read before the detach
    // changes that chain.
    const glm::vec3 wp = position();
    const glm::quat wr = rotation();
    const glm::vec3 ws = lossyScale();
    Scene* scene = go->scene();
    auto self = go->DetachFromOwner();
    if (newParent)
        go->AttachToOwner(std::move(self), newParent->gameObject(), nullptr, -1);
    else
        go->AttachToOwner(std::move(self), nullptr, scene, -1);
    if (worldPositionStays) {
        SetPosition(wp);
        SetRotation(wr);
        // The new local scale is the old world scale divided by the new parent's: 6 under a parent
        // of 2 gives 3. An axis where the parent's scale is 0 takes the world scale undivided.
        const glm::vec3 ps = newParent ? newParent->lossyScale() : glm::vec3(1.f);
        localScale_ = glm::vec3(ps.x != 0 ? ws.x / ps.x : ws.x, ps.y != 0 ? ws.y / ps.y : ws.y,
                                ps.z != 0 ? ws.z / ps.z : ws.z);
    }
    go->RefreshActiveInHierarchy();
    OnParentChanged();
}

int Transform::childCount() const {
    return int(gameObject()->children().size());
}

Transform* Transform::GetChild(int index) const {
    const auto& c = gameObject()->children();
    if (index < 0 || index >= int(c.size())) return nullptr;
    return c[size_t(index)]->transform();
}

int Transform::GetSiblingIndex() const {
    GameObject* go = gameObject();
    if (GameObject* p = go->parentObject()) {
        const auto& c = p->children();
        for (size_t i = 0; i < c.size(); ++i)
            if (c[i].get() == go) return int(i);
    } else if (Scene* s = go->scene()) {
        const auto roots = s->GetRootGameObjects();
        for (size_t i = 0; i < roots.size(); ++i)
            if (roots[i] == go) return int(i);
    }
    return 0;
}

void Transform::SetSiblingIndex(int index) {
    GameObject* go = gameObject();
    // Parent and scene are read before detaching, while the object still has its owner. The scene
    // is passed only for a root object.
    Scene* scene = go->parentObject() ? nullptr : go->scene();
    GameObject* p = go->parentObject();
    auto self = go->DetachFromOwner();
    go->AttachToOwner(std::move(self), p, scene, index);
}

void Transform::SetAsLastSibling() {
    SetSiblingIndex(-1);
}

// Each path part is matched against direct children and the first match in sibling order is taken
// without backtracking: with two children named "a", "a/b" searches only the first. An empty path
// returns this transform.
Transform* Transform::Find(std::string_view path) const {
    const Transform* t = this;
    while (!path.empty()) {
        const size_t slash = path.find('/');
        const std::string_view part = path.substr(0, slash);
        const Transform* next = nullptr;
        for (int i = 0; i < t->childCount(); ++i) {
            Transform* c = t->GetChild(i);
            if (c->gameObject()->name == part) {
                next = c;
                break;
            }
        }
        if (!next) return nullptr;
        t = next;
        path = slash == std::string_view::npos ? std::string_view() : path.substr(slash + 1);
    }
    return const_cast<Transform*>(t);
}

}  // namespace hm

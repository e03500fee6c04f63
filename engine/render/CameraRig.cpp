/*
 * Moves the object, and the Camera on it if there is one, to the view of the live virtual camera.
 * Each Step selects the live one, starts or advances a blend if needed, then writes the resulting
 * position, rotation and field of view. With no virtual camera registered, Step leaves everything
 * as it was.
 */
#include "engine/render/CameraRig.h"

#include <algorithm>

#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderRegistry.h"
#include "engine/time/Time.h"

namespace hm {

VirtualCamera* CameraRig::SelectLive() {
    VirtualCamera* best = nullptr;
    // Equal priorities go to the higher activationOrder.
    for (VirtualCamera* v : RenderRegistry::Get().virtualCameras)
        if (!best || v->priority > best->priority ||
            (v->priority == best->priority && v->activationOrder() > best->activationOrder()))
            best = v;
    return best;
}

float CameraRig::blendProgress() const {
    // Also keeps a blendTime of 0 out of the division below.
    if (!blending_ || blendTime <= 0.f) return 1.f;
    return std::clamp(blendElapsed_ / blendTime, 0.f, 1.f);
}

void CameraRig::Step(float dt) {
    VirtualCamera* next = SelectLive();
    if (!next) return;
    Camera* camera = GetComponent<Camera>();
    Transform* t = transform();
    if (next != live_.Get()) {
        // The first view is taken at once; later changes blend from wherever the camera is now.
        bool first = !live_ && !blending_;
        // Taken before this step moves the object, so a switch in the middle of a blend carries on
        // from the view on screen without a jump.
        from_.position = t->position();
        from_.rotation = t->rotation();
        from_.fieldOfView = camera ? camera->fieldOfView : next->fieldOfView;
        live_ = next;
        blending_ = !first && blendTime > 0.f;
        blendElapsed_ = 0.f;
    } else if (blending_) {
        blendElapsed_ += dt;
    }
    // Evaluated on every step, so a blend heads for where the target is now.
    VirtualCamera::State to = next->Evaluate();
    if (blending_) {
        float k = blendProgress();
        // Slow at both ends: k = 0.25 gives 0.156, k = 0.5 gives 0.5.
        float eased = k * k * (3.f - 2.f * k);
        to.position = glm::mix(from_.position, to.position, eased);
        to.rotation = glm::slerp(from_.rotation, to.rotation, eased);
        to.fieldOfView = glm::mix(from_.fieldOfView, to.fieldOfView, eased);
        // Cleared only after k = 1 has been applied, so the blend ends exactly on the target.
        if (k >= 1.f) blending_ = false;
    }
    t->SetPosition(to.position);
    t->SetRotation(to.rotation);
    if (camera) camera->fieldOfView = to.fieldOfView;
}

void CameraRig::LateUpdate() {
    Step(Time::unscaledDeltaTime());
}

}  // namespace hm

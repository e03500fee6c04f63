#pragma once

#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/render/VirtualCamera.h"

namespace hm {

class Camera;

// Drives the Camera on its object from the virtual cameras: the active one with the highest
// priority is live; when the live one changes, position, rotation and field of view blend from
// where the camera was to the new view over blendTime with an ease in and out. Runs in
// LateUpdate, after the frame's movement in Update.
class CameraRig : public Component {
public:
    float blendTime = 1.f;  // seconds; 0 cuts

    VirtualCamera* liveCamera() const { return live_.Get(); }
    bool isBlending() const { return blending_; }
    // 0 at the start of the current blend, 1 when done.
    float blendProgress() const;

    // Advances by dt (the frame loop calls it with the unscaled frame time, so blends still move
    // while the game is paused by a time scale of 0).
    void Step(float dt);
    void LateUpdate() override;

    static VirtualCamera* SelectLive();

private:
    Ref<VirtualCamera> live_;
    bool blending_ = false;
    float blendElapsed_ = 0.f;
    VirtualCamera::State from_;
};

}  // namespace hm

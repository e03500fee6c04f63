#pragma once

#include <memory>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class Collider;
class MeshRenderer;
struct Material;

// The ring on the ground under a waiting customer: clear until the farmer steps up to the
// customer, then it fades in white, and out again as the farmer walks away.
class CircleArea : public Component {
public:
    static constexpr float kFadeSeconds = 0.5f;

    // The ring; it gets a material of its own so each customer's ring fades by itself.
    Ref<MeshRenderer> objCircle;

    void OnEnable() override;
    void OnTriggerEnter(Collider& other) override;
    void OnTriggerExit(Collider& other) override;

    float alpha() const;

private:
    void FadeTo(float alpha);

    std::shared_ptr<Material> material_;
};

}  // namespace hm

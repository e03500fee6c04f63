/*
 * Fades a ring's opacity between 0 and 1 as the farmer's body enters and leaves the trigger; until
 * OnEnable has made the material, FadeTo does nothing.
 */
#include "game/farm/CircleArea.h"

#include "engine/render/Material.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Tween.h"
#include "game/farm/FarmerZone.h"

namespace hm {

void CircleArea::OnEnable() {
    MeshRenderer* ring = objCircle.Get();
    if (!ring) return;
    if (!material_) {
        material_ = Material::Create({1.f, 1.f, 1.f, 0.f}, true);
        material_->unlit = true;
        ring->material = material_;
    }
    // The material is kept across a disable, so a fade still running or a ring left visible is
    // reset here.
    Tween::Kill(this);
    material_->color = {1.f, 1.f, 1.f, 0.f};
}

void CircleArea::OnTriggerEnter(Collider& other) {
    if (IsFarmerBody(other)) FadeTo(1.f);
}

void CircleArea::OnTriggerExit(Collider& other) {
    if (IsFarmerBody(other)) FadeTo(0.f);
}

float CircleArea::alpha() const {
    return material_ ? material_->color.a : 0.f;
}

void CircleArea::FadeTo(float alpha) {
    if (!material_) return;
    Tween::Kill(this);
    // Starts from the current alpha: leaving at 0.5 fades from 0.5, not from 1.
    Tween::To(
        this, [m = material_] { return m->color.a; }, [m = material_](float a) { m->color.a = a; }, alpha,
        kFadeSeconds);
}

}  // namespace hm

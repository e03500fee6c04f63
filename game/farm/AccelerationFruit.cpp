/*
 * Adds a constant downward pull to the fruit's rigid body, scaled by frame time, and clears
 * leftover velocity on each enable.
 */
#include "game/farm/AccelerationFruit.h"

#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace hm {

void accelerationFruit::Awake() {
    rigi = GetComponent<Rigidbody>();
}

void accelerationFruit::OnEnable() {
    if (Rigidbody* body = rigi.Get()) body->velocity = glm::vec3(0.f);
}

void accelerationFruit::Update() {
    if (Rigidbody* body = rigi.Get()) body->velocity.y -= kExtraGravity * float(Time::deltaTime());
}

}  // namespace hm

#pragma once

namespace hm {

class Collider;

// Whether a collider entering or leaving a farm object's zone is the farmer's body. The farmer's
// tool reach carries the farmer's tag too, so that it works crop cells; its switching on inside a
// zone is no second arrival, and its poking out over the edge is no leaving.
bool IsFarmerBody(Collider& other);

}  // namespace hm

#pragma once

namespace hm::AnimRandom {

// A value picked uniformly in [min, max] for the little animations' rhythms; not for gameplay.
float Range(float min, float max);

}  // namespace hm::AnimRandom

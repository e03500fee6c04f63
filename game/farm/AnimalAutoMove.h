#pragma once

#include <random>

#include <glm/vec3.hpp>

#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "game/core/GameRandom.h"

namespace hm {

class GameObject;
class NavMeshAgent;

// One animal of a pen: every 4 to 6 seconds it walks to a random point of the navigation mesh
// near where it stands, unless its pen has paused it (hungry animals stand and doze). Its
// acceleration follows how sharply it must turn, so it sets off gently along its way and briskly
// round a corner.
class AnimalAutoMove : public Component {
public:
    static constexpr float kMinWait = 4.f;
    static constexpr float kMaxWait = 6.f;
    static constexpr int kWalkableArea = 1;

    float _radius = 2.f;
    Ref<NavMeshAgent> agent;
    bool isPauseMove = false;
    Ref<GameObject> fxSleep;

    void ChangeStatusIdle();
    void ChangeStatusMove();
    // A mesh point within radius of a random point within radius of the animal, or the animal's
    // own place when the mesh has none there (it then stays put until the next pick).
    glm::vec3 RandomNavmeshLocation(float radius);
    Routine RandomTime();

    void SeedRandom(uint32_t seed) { random_.seed(seed); }

    void Awake() override;
    void OnEnable() override;
    void Update() override;

private:
    std::mt19937 random_{GameRandom::NextSeed()};
};

}  // namespace hm

/*
 * Makes an animal wander by giving its navigation agent a random nearby goal at random intervals,
 * and turns it each frame through TurnAcceleration. The idle and move calls set a flag that the
 * endless routine checks before it picks a goal.
 */
#include "game/farm/AnimalAutoMove.h"

#include <cmath>

#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "game/farm/TurnAcceleration.h"

namespace hm {

void AnimalAutoMove::Awake() {
    agent = GetComponent<NavMeshAgent>();
}

// Started on every enable, not once: routines end when the animal is hidden (a pen still behind
// its unlock plot), and it must wander again once shown.
void AnimalAutoMove::OnEnable() {
    StartCoroutine(RandomTime());
}

// Only new goals are held back; a walk already under way is not cancelled here.
void AnimalAutoMove::ChangeStatusIdle() {
    isPauseMove = true;
    if (GameObject* fx = fxSleep.Get()) fx->SetActive(true);
}

void AnimalAutoMove::ChangeStatusMove() {
    isPauseMove = false;
    if (GameObject* fx = fxSleep.Get()) fx->SetActive(false);
}

Routine AnimalAutoMove::RandomTime() {
    std::uniform_real_distribution<float> wait(kMinWait, kMaxWait);
    for (;;) {
        if (!isPauseMove)
            if (NavMeshAgent* a = agent.Get()) a->SetDestination(RandomNavmeshLocation(_radius));
        co_await WaitSeconds(wait(random_));
    }
}

glm::vec3 AnimalAutoMove::RandomNavmeshLocation(float radius) {
    std::uniform_real_distribution<float> unit(-1.f, 1.f);
    glm::vec3 p;
    // Points outside the unit sphere are drawn again, which spreads the rest evenly: (1, 1, 0) has
    // a squared length of 2 and is rejected.
    do p = {unit(random_), unit(random_), unit(random_)};
    while (glm::dot(p, p) > 1.f);
    const glm::vec3 here = transform()->position();
    NavMeshHit hit;
    if (NavMesh::SamplePosition(here + p * radius, radius, kWalkableArea, hit)) return hit.position;
    // With no walkable point in reach, the goal is the animal's own position.
    return here;
}

void AnimalAutoMove::Update() {
    if (NavMeshAgent* a = agent.Get()) TurnAcceleration(*a, *transform());
}

}  // namespace hm

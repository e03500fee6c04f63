/*
 * Sets an agent's acceleration from its speed and the level angle between its heading and its
 * steering target.
 */
#include "game/farm/TurnAcceleration.h"

#include <cmath>

#include <glm/common.hpp>
#include <glm/geometric.hpp>
#include <glm/trigonometric.hpp>

#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"

namespace hm {

void TurnAcceleration(NavMeshAgent& agent, const Transform& walker) {
    if (!agent.hasPath() || agent.remainingDistance() < kSteerDistance) return;
    glm::vec3 forward = walker.forward();
    glm::vec3 to = agent.steeringTarget() - walker.position();
    forward.y = 0.f;
    to.y = 0.f;
    if (glm::length(forward) < 1e-5f || glm::length(to) < 1e-5f) return;
    // Rounding can push the cosine past 1, where acos gives NaN.
    const float cosine = glm::clamp(glm::dot(glm::normalize(forward), glm::normalize(to)), -1.f, 1.f);
    // Speed 2 and a right-angle turn give 180.
    agent.acceleration = agent.speed * glm::degrees(std::acos(cosine));
}

}  // namespace hm

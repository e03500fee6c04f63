#pragma once

namespace hm {

class NavMeshAgent;
class Transform;

// Animals and customers on the navigation mesh: the wider the turn towards the next corner of the
// path, the harder the agent accelerates, so a walker swings round a corner instead of sliding
// past it. Below kSteerDistance of path left the acceleration is left as it is.
inline constexpr float kSteerDistance = 0.5f;
void TurnAcceleration(NavMeshAgent& agent, const Transform& walker);

}  // namespace hm

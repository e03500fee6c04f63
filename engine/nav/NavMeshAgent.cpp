#include "engine/nav/NavMeshAgent.h"

#include <cmath>
#include <limits>

#include <glm/gtc/constants.hpp>

#include <recastnavigation/DetourCommon.h>
#include <recastnavigation/DetourCrowd.h>
#include <recastnavigation/DetourNavMeshQuery.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavigationSystem.h"

namespace hm {
namespace {

// How far from a destination the mesh is searched for the point to walk to.
constexpr float kDestinationExtents[3] = {5.f, 4.f, 5.f};
// Closer than this to the end of its path, an agent has arrived.
constexpr float kArrivalDistance = 0.05f;
// Below this an agent never speeds up or turns: the game sets the acceleration every frame from
// the agent's heading, which is zero for an agent already facing its way.
constexpr float kMinAccelerationPerSpeed = 0.5f;
constexpr int kMaxStraightPath = 64;
// Slower than this fraction of its speed, an agent near its end has stopped short of it.
constexpr float kRestingSpeed = 0.05f;

glm::vec3 V(const float* p) {
    return {p[0], p[1], p[2]};
}

float Horizontal(const glm::vec3& v) {
    return std::sqrt(v.x * v.x + v.z * v.z);
}

}  // namespace

NavMeshAgent::~NavMeshAgent() {
    if (system_) system_->Unregister(this);
}

void NavMeshAgent::OnEnable() {
    World::Current().GetOrAddSystem<NavigationSystem>().Register(this);
}

void NavMeshAgent::OnDisable() {
    if (system_) system_->Unregister(this);
}

void NavMeshAgent::Join(const glm::vec3& at) {
    dtCrowd* crowd = system_ ? system_->crowd() : nullptr;
    if (!crowd || index_ >= 0) return;
    dtCrowdAgentParams params{};
    params.radius = radius;
    params.height = height;
    params.maxSpeed = speed;
    params.maxAcceleration = std::max(acceleration, speed * kMinAccelerationPerSpeed);
    params.collisionQueryRange = radius * 12.f;
    params.pathOptimizationRange = radius * 30.f;
    params.updateFlags = DT_CROWD_ANTICIPATE_TURNS | DT_CROWD_OPTIMIZE_VIS | DT_CROWD_OPTIMIZE_TOPO |
                         DT_CROWD_OBSTACLE_AVOIDANCE | DT_CROWD_SEPARATION;
    params.separationWeight = 2.f;
    params.obstacleAvoidanceType = 0;
    params.queryFilterType = 0;
    index_ = crowd->addAgent(&at.x, &params);
    if (index_ < 0) {
        if (!system_->warnedFull_)
            Log::Warn("navigation: the crowd is full (", NavigationSystem::kMaxAgents, " agents); '", name(),
                      "' stays off the mesh");
        system_->warnedFull_ = true;
        return;
    }
    pushed_ = {speed, acceleration, radius, height, false};
    const dtCrowdAgent* ag = crowd->getAgent(index_);
    written_ = previous_ = V(ag->npos);
    transform()->SetPosition(written_);
}

void NavMeshAgent::Leave() {
    dtCrowd* crowd = system_ ? system_->crowd() : nullptr;
    if (crowd && index_ >= 0) crowd->removeAgent(index_);
    index_ = -1;
}

bool NavMeshAgent::isOnNavMesh() const {
    dtCrowd* crowd = system_ ? system_->crowd() : nullptr;
    return crowd && index_ >= 0 && crowd->getAgent(index_)->state == DT_CROWDAGENT_STATE_WALKING;
}

void NavMeshAgent::RequestDestination() {
    dtCrowd* crowd = system_->crowd();
    const dtNavMeshQuery* query = crowd->getNavMeshQuery();
    dtPolyRef ref = 0;
    glm::vec3 nearest = destination_;
    query->findNearestPoly(&destination_.x, kDestinationExtents, crowd->getFilter(0), &ref, &nearest.x);
    if (!ref || !crowd->requestMoveTarget(index_, ref, &nearest.x)) {
        wantsPath_ = false;
        return;
    }
    destination_ = nearest;
}

bool NavMeshAgent::SetDestination(const glm::vec3& target) {
    if (!isOnNavMesh()) return false;
    dtCrowd* crowd = system_->crowd();
    dtPolyRef ref = 0;
    glm::vec3 nearest = target;
    // A search box with nothing in it still succeeds, with no polygon.
    crowd->getNavMeshQuery()->findNearestPoly(&target.x, kDestinationExtents, crowd->getFilter(0), &ref,
                                              &nearest.x);
    if (!ref || !crowd->requestMoveTarget(index_, ref, &nearest.x)) return false;
    destination_ = nearest;
    wantsPath_ = true;
    return true;
}

void NavMeshAgent::ResetPath() {
    wantsPath_ = false;
    if (isOnNavMesh()) system_->crowd()->resetMoveTarget(index_);
}

bool NavMeshAgent::Warp(const glm::vec3& position) {
    dtCrowd* crowd = system_ ? system_->crowd() : nullptr;
    if (!crowd) return false;
    dtPolyRef ref = 0;
    glm::vec3 nearest = position;
    crowd->getNavMeshQuery()->findNearestPoly(&position.x, crowd->getQueryHalfExtents(), crowd->getFilter(0),
                                              &ref, &nearest.x);
    if (!ref) return false;
    // Detour's crowd cannot move an agent: it leaves and joins again at the new place.
    Leave();
    wantsPath_ = false;
    Join(nearest);
    return index_ >= 0;
}

bool NavMeshAgent::pathPending() const {
    if (!wantsPath_ || index_ < 0) return false;
    const unsigned char s = system_->crowd()->getAgent(index_)->targetState;
    return s == DT_CROWDAGENT_TARGET_REQUESTING || s == DT_CROWDAGENT_TARGET_WAITING_FOR_QUEUE ||
           s == DT_CROWDAGENT_TARGET_WAITING_FOR_PATH;
}

bool NavMeshAgent::hasPath() const {
    return wantsPath_ && index_ >= 0 &&
           system_->crowd()->getAgent(index_)->targetState == DT_CROWDAGENT_TARGET_VALID;
}

float NavMeshAgent::remainingDistance() const {
    if (pathPending()) return std::numeric_limits<float>::infinity();
    if (!hasPath()) return 0.f;
    const dtCrowdAgent* ag = system_->crowd()->getAgent(index_);
    // The crowd keeps the next few corners; when the last of them is the end, they are the path.
    if (ag->ncorners > 0 && (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        float d = 0.f;
        glm::vec3 from = V(ag->npos);
        for (int i = 0; i < ag->ncorners; ++i) {
            const glm::vec3 c = V(&ag->cornerVerts[i * 3]);
            d += glm::length(c - from);
            from = c;
        }
        return d;
    }
    float straight[kMaxStraightPath * 3];
    int count = 0;
    system_->crowd()->getNavMeshQuery()->findStraightPath(
        ag->npos, ag->corridor.getTarget(), ag->corridor.getPath(), ag->corridor.getPathCount(), straight,
        nullptr, nullptr, &count, kMaxStraightPath);
    float d = 0.f;
    glm::vec3 from = V(ag->npos);
    for (int i = 0; i < count; ++i) {
        const glm::vec3 c = V(&straight[i * 3]);
        d += glm::length(c - from);
        from = c;
    }
    return d;
}

glm::vec3 NavMeshAgent::steeringTarget() const {
    if (index_ < 0) return transform()->position();
    const dtCrowdAgent* ag = system_->crowd()->getAgent(index_);
    if (!wantsPath_ || ag->ncorners == 0) return V(ag->npos);
    return V(ag->cornerVerts);
}

glm::vec3 NavMeshAgent::velocity() const {
    if (index_ < 0) return glm::vec3(0.f);
    return V(system_->crowd()->getAgent(index_)->vel);
}

void NavMeshAgent::StopMoving() {
    dtCrowdAgent* ag = system_->crowd()->getEditableAgent(index_);
    dtVset(ag->vel, 0.f, 0.f, 0.f);
    dtVset(ag->nvel, 0.f, 0.f, 0.f);
    dtVset(ag->dvel, 0.f, 0.f, 0.f);
}

void NavMeshAgent::Arrive() {
    wantsPath_ = false;
    system_->crowd()->resetMoveTarget(index_);
    StopMoving();
}

void NavMeshAgent::BeforeCrowdUpdate() {
    // An object moved by its Transform (a pooled customer placed at a spawn point) is followed.
    const glm::vec3 here = transform()->position();
    if (index_ >= 0 && glm::length(here - written_) > 1e-3f) {
        const bool resume = wantsPath_;
        Leave();
        Join(here);
        if (resume && index_ >= 0) RequestDestination();
    }
    if (index_ < 0) return;
    dtCrowd* crowd = system_->crowd();
    if (pushed_.speed != speed || pushed_.acceleration != acceleration || pushed_.radius != radius ||
        pushed_.height != height || pushed_.stopped != isStopped) {
        dtCrowdAgentParams params = crowd->getAgent(index_)->params;
        params.maxSpeed = isStopped ? 0.f : speed;
        params.maxAcceleration = std::max(acceleration, speed * kMinAccelerationPerSpeed);
        params.radius = radius;
        params.height = height;
        params.collisionQueryRange = radius * 12.f;
        params.pathOptimizationRange = radius * 30.f;
        crowd->updateAgentParameters(index_, &params);
        pushed_ = {speed, acceleration, radius, height, isStopped};
    }
    previous_ = V(crowd->getAgent(index_)->npos);
}

void NavMeshAgent::AfterCrowdUpdate(float dt) {
    if (index_ < 0) return;
    dtCrowd* crowd = system_->crowd();
    const dtCrowdAgent* ag = crowd->getAgent(index_);
    if (ag->state != DT_CROWDAGENT_STATE_WALKING) return;
    // Standing agents stand: with a small acceleration Detour would let them drift on.
    if (isStopped || !wantsPath_) StopMoving();

    const glm::vec3 pos = V(ag->npos);
    if (wantsPath_ && ag->targetState == DT_CROWDAGENT_TARGET_VALID && ag->ncorners > 0 &&
        (ag->cornerFlags[ag->ncorners - 1] & DT_STRAIGHTPATH_END)) {
        const float reach = std::max(stoppingDistance, kArrivalDistance);
        const float left = remainingDistance();
        // A step that went past the end arrives too.
        const glm::vec3 end = V(&ag->cornerVerts[(ag->ncorners - 1) * 3]);
        const glm::vec3 step = pos - previous_;
        const float stepSq = glm::dot(step, step);
        const float along =
            stepSq > 0.f ? glm::clamp(glm::dot(end - previous_, step) / stepSq, 0.f, 1.f) : 1.f;
        const bool passed = ag->ncorners == 1 && glm::length(previous_ + step * along - end) <= reach;
        // The crowd holds agents their radius away from the mesh's border: an end on the border
        // is reached when the agent comes to rest that close to it.
        const bool blocked = left <= radius + reach && Horizontal(V(ag->vel)) < kRestingSpeed * speed;
        if (left <= reach || passed || blocked) Arrive();
    }

    transform()->SetPosition(pos);
    written_ = pos;

    // Turn toward where it is going (the steering wish, else the motion itself).
    glm::vec3 heading = V(ag->nvel);
    if (Horizontal(heading) < 0.05f) heading = V(ag->vel);
    if (Horizontal(heading) < 0.05f || angularSpeed <= 0.f) return;
    const glm::vec3 forward = transform()->forward();
    const float current = std::atan2(forward.x, forward.z);
    const float wanted = std::atan2(heading.x, heading.z);
    float delta = std::remainder(wanted - current, glm::two_pi<float>());
    const float maxTurn = glm::radians(angularSpeed) * dt;
    delta = glm::clamp(delta, -maxTurn, maxTurn);
    transform()->SetRotation(glm::angleAxis(current + delta, glm::vec3(0, 1, 0)));
}

}  // namespace hm

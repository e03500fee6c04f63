#pragma once

#include <glm/glm.hpp>

#include "engine/core/Component.h"

namespace hm {

class NavigationSystem;

// Walks its object over the navigation mesh as a member of the World's crowd. While enabled the
// agent owns the object's position and turns it toward its motion at angularSpeed degrees per
// second; moving the Transform from outside places the agent there, keeping its destination.
// An agent enabled before any mesh exists joins the crowd when a mesh is built.
class NavMeshAgent : public Component {
public:
    ~NavMeshAgent() override;

    float speed = 3.5f;
    float acceleration = 8.f;
    float angularSpeed = 120.f;
    float stoppingDistance = 0.f;
    float radius = 0.4f;
    float height = 2.f;
    // Holds the agent where it is without forgetting its destination.
    bool isStopped = false;

    // Asks for a path to the mesh point nearest target; false when the agent is off the mesh or
    // no mesh point is near target.
    bool SetDestination(const glm::vec3& target);
    // Moves the agent to the mesh point nearest position and forgets its path; false when no mesh
    // point is near.
    bool Warp(const glm::vec3& position);
    void ResetPath();

    bool isOnNavMesh() const;
    // Following a path whose route has been found.
    bool hasPath() const;
    // A destination was asked for and its route is still being searched.
    bool pathPending() const;
    // Along the path to its end: infinity while pending, 0 without a path.
    float remainingDistance() const;
    // The next corner of the path, or the agent's own position without one.
    glm::vec3 steeringTarget() const;
    glm::vec3 destination() const { return destination_; }
    glm::vec3 velocity() const;

    void OnEnable() override;
    void OnDisable() override;

private:
    friend class NavigationSystem;

    void Join(const glm::vec3& at);
    void Leave();
    void RequestDestination();
    void BeforeCrowdUpdate();
    void AfterCrowdUpdate(float dt);
    void StopMoving();
    void Arrive();

    NavigationSystem* system_ = nullptr;
    int index_ = -1;  // slot in the crowd, -1 when not in one
    bool wantsPath_ = false;
    glm::vec3 destination_{0.f};
    glm::vec3 written_{0.f};  // where the agent last put its object
    glm::vec3 previous_{0.f};
    struct Pushed {
        float speed = -1.f, acceleration = -1.f, radius = -1.f, height = -1.f;
        bool stopped = false;
    } pushed_;
};

}  // namespace hm

/*
 * Keeps one mesh and one crowd in step with the agents and surfaces registered here. A scene's
 * load leads through BuildScene, which gathers grounds and obstacles, to Build, which swaps the
 * mesh, makes a new crowd and puts the agents back on it; each frame the crowd is stepped between
 * two passes over the agents. The crowd works on the mesh it was created with, so it is freed
 * before that mesh goes. An agent's index_ belongs to the current crowd, with -1 for none.
 */
#include "engine/nav/NavigationSystem.h"

#include <algorithm>

#include <recastnavigation/DetourCrowd.h>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/World.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshData.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/time/Time.h"

namespace hm {
namespace {

constexpr float kMaxAgentRadius = 1.f;

}  // namespace

NavigationSystem::NavigationSystem() = default;

NavigationSystem::~NavigationSystem() {
    // The agents are not owned here, so their pointers back to this system are cleared before it
    // goes.
    for (NavMeshAgent* a : agents_) {
        a->system_ = nullptr;
        a->index_ = -1;
    }
    dtFreeCrowd(crowd_);
}

void NavigationSystem::Register(NavMeshAgent* agent) {
    if (agent->system_ == this) return;
    agent->system_ = this;
    agents_.push_back(agent);
    // Without a crowd the agent only waits in the list; the next successful Build joins it.
    if (crowd_) agent->Join(agent->transform()->position());
}

void NavigationSystem::Unregister(NavMeshAgent* agent) {
    if (agent->system_ != this) return;
    // Leave comes first, while the agent still points at this system.
    agent->Leave();
    agents_.erase(std::find(agents_.begin(), agents_.end(), agent));
    agent->system_ = nullptr;
}

void NavigationSystem::Register(NavMeshSurface* surface) {
    if (std::find(surfaces_.begin(), surfaces_.end(), surface) == surfaces_.end())
        surfaces_.push_back(surface);
}

void NavigationSystem::Unregister(NavMeshSurface* surface) {
    surfaces_.erase(std::remove(surfaces_.begin(), surfaces_.end(), surface), surfaces_.end());
}

void NavigationSystem::CreateCrowd() {
    crowd_ = dtAllocCrowd();
    if (!crowd_ || !crowd_->init(kMaxAgents, kMaxAgentRadius, mesh_->navMesh())) {
        Log::Error("navigation: the crowd could not be created");
        dtFreeCrowd(crowd_);
        crowd_ = nullptr;
        return;
    }
    // A lighter avoidance than Detour's default: a farm has few agents close together.
    dtObstacleAvoidanceParams params = *crowd_->getObstacleAvoidanceParams(0);
    // The parameters start as a copy of slot 0, so what is not set here keeps Detour's value.
    // Fewer divisions and a single refinement pass mean fewer candidate velocities tried per
    // agent.
    params.velBias = 0.5f;
    params.adaptiveDivs = 5;
    params.adaptiveRings = 2;
    params.adaptiveDepth = 1;
    crowd_->setObstacleAvoidanceParams(0, &params);
}

bool NavigationSystem::Build(const NavMeshBuildInput& input, int sceneBuildIndex) {
    std::string error;
    std::unique_ptr<NavMeshData> mesh = NavMeshData::Build(input, error);
    if (!mesh) {
        lastError_ = error;
        Log::Error(error);
        return false;
    }
    // Nothing of the old mesh or crowd is touched before this point, which is what lets a failed
    // build leave them working.
    lastError_.clear();
    for (NavMeshAgent* a : agents_) a->index_ = -1;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    mesh_ = std::move(mesh);
    meshScene_ = sceneBuildIndex;
    warnedFull_ = false;
    CreateCrowd();
    if (crowd_)
        for (NavMeshAgent* a : agents_) {
            // The old crowd took its agents' state with it, so each agent rejoins from where its
            // object stands, and one that still wants a path asks for it again.
            a->pushed_ = {};
            a->Join(a->transform()->position());
            if (a->wantsPath_) a->RequestDestination();
        }
    return true;
}

bool NavigationSystem::BuildScene(Scene& scene) {
    NavMeshBuildInput input;
    bool first = true;
    for (NavMeshSurface* s : surfaces_) {
        if (s->gameObject()->scene() != &scene) continue;
        input.grounds.push_back(s->Ground());
        // All the scene's surfaces share one mesh, so only one set of settings can apply: that of
        // the surface registered first.
        if (first) input.settings = s->buildSettings;
        first = false;
    }
    // Only what stands still shapes the mesh: no triggers, characters, bodies or agents.
    for (GameObject* root : scene.GetRootGameObjects()) {
        for (Collider* c : root->GetComponentsInChildren<Collider>()) {
            if (!c->isActiveAndEnabled() || c->isTrigger) continue;
            // An agent is also looked for up the hierarchy, so colliders on its child objects do
            // not cut holes under it.
            if (dynamic_cast<CharacterController*>(c) || c->GetComponent<Rigidbody>() ||
                c->GetComponentInParent<NavMeshAgent>())
                continue;
            input.obstacles.push_back(c->WorldShape());
        }
    }
    return Build(input, scene.buildIndex());
}

void NavigationSystem::Clear() {
    // The agents and surfaces stay registered, ready for the next Build.
    for (NavMeshAgent* a : agents_) a->index_ = -1;
    dtFreeCrowd(crowd_);
    crowd_ = nullptr;
    mesh_.reset();
    meshScene_ = -1;
}

void NavigationSystem::OnSceneLoaded(int buildIndex) {
    Scene* scene = World::Current().GetSceneByBuildIndex(buildIndex);
    if (!scene) return;
    for (NavMeshSurface* s : surfaces_) {
        if (s->gameObject()->scene() == scene) {
            // One build takes in all the scene's surfaces, so the first match is enough.
            BuildScene(*scene);
            return;
        }
    }
}

void NavigationSystem::OnSceneUnloaded(int buildIndex) {
    if (mesh_ && meshScene_ == buildIndex) Clear();
}

void NavigationSystem::AfterUpdate() {
    const float dt = Time::deltaTime();
    // A paused game gives a step of 0 and leaves the crowd as it is.
    if (!crowd_ || dt <= 0.f) return;
    for (NavMeshAgent* a : agents_) a->BeforeCrowdUpdate();
    crowd_->update(dt, nullptr);
    for (NavMeshAgent* a : agents_) a->AfterCrowdUpdate(dt);
}

}  // namespace hm

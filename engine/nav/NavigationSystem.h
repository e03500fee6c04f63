#pragma once

#include <memory>
#include <random>
#include <string>
#include <vector>

#include "engine/core/WorldSystem.h"
#include "engine/nav/NavMeshBuildInput.h"

class dtCrowd;

namespace hm {

class NavMeshAgent;
class NavMeshData;
class NavMeshSurface;
class Scene;

// The navigation of one World: the current mesh, the crowd that walks the agents on it, and the
// surfaces that ask for a mesh. When a scene holding a NavMeshSurface finishes loading, its mesh
// is built from the surface's ground and the scene's solid colliders; unloading that scene drops
// it. The crowd advances after Update with the frame's scaled time.
class NavigationSystem : public WorldSystem {
public:
    // The crowd's hard limit; agents beyond it stay off the mesh.
    static constexpr int kMaxAgents = 128;

    NavigationSystem();
    ~NavigationSystem() override;

    void AfterUpdate() override;
    void OnSceneLoaded(int buildIndex) override;
    void OnSceneUnloaded(int buildIndex) override;

    // Replaces the mesh (and the crowd) with one built from input; false, with a message on
    // stderr and the old mesh kept, when nothing walkable comes out.
    bool Build(const NavMeshBuildInput& input, int sceneBuildIndex = -1);
    // Builds from the surfaces of scene and its solid colliders.
    bool BuildScene(Scene& scene);
    void Clear();

    const NavMeshData* mesh() const { return mesh_.get(); }
    dtCrowd* crowd() const { return crowd_; }
    std::mt19937& random() { return random_; }
    const std::string& lastError() const { return lastError_; }

    void Register(NavMeshAgent* agent);
    void Unregister(NavMeshAgent* agent);
    void Register(NavMeshSurface* surface);
    void Unregister(NavMeshSurface* surface);

private:
    friend class NavMeshAgent;

    void CreateCrowd();

    std::unique_ptr<NavMeshData> mesh_;
    dtCrowd* crowd_ = nullptr;
    int meshScene_ = -1;
    std::vector<NavMeshAgent*> agents_;
    std::vector<NavMeshSurface*> surfaces_;
    std::mt19937 random_{12345u};
    std::string lastError_;
    bool warnedFull_ = false;  // the crowd-full message is given once per mesh
};

}  // namespace hm

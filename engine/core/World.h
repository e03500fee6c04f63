#pragma once

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/AsyncOperation.h"
#include "engine/core/Ref.h"
#include "engine/core/WorldSystem.h"

namespace hm {

class Component;
class GameObject;
class Scene;
class RoutineRunner;
class Scheduler;
class TweenManager;
class MainThreadQueue;

enum class LoadSceneMode { Single, Additive };

// Everything that runs: scenes and their objects, the live component lists, routines, timers,
// tweens, the main-thread queue and the registered systems. One World is current at a time;
// game code reaches it through World::Current() and the static helpers built on it.
// A World is used from the main thread only; other threads hand their results over through
// mainThread(), which runs them at the start of the next frame.
class World {
public:
    World();
    ~World();
    World(const World&) = delete;
    World& operator=(const World&) = delete;

    static World& Current();
    static bool HasCurrent();

    // Advances one frame of unscaled length dt, in this order:
    //   1. the main-thread queue: work handed over by other threads;
    //   2. scene loads and unloads asked for since the last frame;
    //   3. each system's BeginFrame (input);
    //   4. Start of every component that has not started yet;
    //   5. the fixed steps this frame's time covers (none or several), each one FixedUpdate of
    //      every component, then each system's FixedStep (physics and triggers);
    //   6. Start again, for what the fixed steps created;
    //   7. Update of every component, then each system's AfterUpdate (navigation);
    //   8. routines, then delayed calls and timers, then tweens;
    //   9. LateUpdate of every component, then each system's AfterLateUpdate (camera rig,
    //      particles);
    //  10. the destroy queue (OnDisable and OnDestroy of what was destroyed this frame, or whose
    //      delay ran out);
    //  11. each system's EndFrame (the saved-state commit).
    // Rendering happens after Step returns. tests/engine/core/FrameOrderTest.cpp checks the order.
    void Step(float dt);
    void RunFor(float seconds, float dt = 1.f / 60.f);
    // Steps until pred is true or maxSeconds pass; returns whether pred became true.
    bool RunUntil(const std::function<bool()>& pred, float maxSeconds, float dt = 1.f / 60.f);

    void ApplicationPause(bool paused);
    void ApplicationQuit();

    // Scenes. Builders run inside a build scope, so Awake and OnEnable of the objects they create
    // run after the whole scene exists.
    using SceneBuilder = std::function<void(Scene&)>;
    void RegisterScene(int buildIndex, std::string name, SceneBuilder builder);
    std::shared_ptr<AsyncOperation> LoadSceneAsync(int buildIndex,
                                                   LoadSceneMode mode = LoadSceneMode::Additive);
    std::shared_ptr<AsyncOperation> UnloadSceneAsync(int buildIndex);
    Scene* GetSceneByBuildIndex(int buildIndex) const;
    Scene* GetActiveScene() const { return activeScene_; }
    bool SetActiveScene(Scene* scene);
    std::vector<Scene*> LoadedScenes() const;
    // The scene new objects go to: the one being built, else the active one.
    Scene& CreationScene();

    // While a build scope is open, the Awake and OnEnable of the objects created wait until the
    // outermost scope closes, so a tree is wired before any of it wakes:
    //   World::BuildScope build(world);  // ... create and wire; wakes when build goes
    // Close() ends the scope early, for a caller that goes on with the built objects.
    class BuildScope {
    public:
        explicit BuildScope(World& world = World::Current()) : world_(&world) { world_->BeginBuild(); }
        ~BuildScope() { Close(); }
        BuildScope(const BuildScope&) = delete;
        BuildScope& operator=(const BuildScope&) = delete;
        void Close() {
            if (world_) world_->EndBuild();
            world_ = nullptr;
        }

    private:
        World* world_;
    };

    // Systems, owned by the World, one per type.
    template <class T, class... Args>
    T& AddSystem(Args&&... args);
    template <class T>
    T* GetSystem() const;
    template <class T>
    T& GetOrAddSystem();

    RoutineRunner& routines() { return *routines_; }
    Scheduler& scheduler() { return *scheduler_; }
    TweenManager& tweens() { return *tweens_; }
    MainThreadQueue& mainThread() { return *mainThread_; }

    // Deferred destruction, processed at the end of the frame.
    void QueueDestroy(GameObject* object, float delay);
    void QueueDestroy(Component* component);

    int liveComponentCount() const;

private:
    friend class Component;
    friend class GameObject;

    void BeginBuild();
    void EndBuild();

    // Called by GameObject and Component as their activity changes.
    void ActivateComponent(Component* c);
    void DeactivateComponent(Component* c);
    // Disables (OnDisable) and destroys (OnDestroy) a component without freeing it.
    void DestroyComponentNow(Component* c);
    // Drops every reference the World holds to a component that is being freed.
    void ForgetComponent(Component* c);

    struct SceneEntry {
        std::string name;
        SceneBuilder builder;
    };
    struct PendingSceneOp {
        int buildIndex;
        bool load;
        std::shared_ptr<AsyncOperation> op;
    };
    struct PendingDestroy {
        Ref<GameObject> object;
        float delay;
    };

    void ProcessSceneOps();
    void RunFixedSteps();
    void RunStarts();
    template <class Fn>
    void ForEachLive(Fn&& fn);
    template <class Fn>
    void ForEachSystem(Fn&& fn);
    void ProcessDestroyQueue();
    void CompactLive();
    void FlushActivations();
    void DestroyAllScenes();

    static World* current_;

    std::map<int, SceneEntry> sceneRegistry_;
    std::vector<std::unique_ptr<Scene>> scenes_;
    Scene* activeScene_ = nullptr;
    Scene* buildingScene_ = nullptr;
    std::vector<PendingSceneOp> sceneOps_;

    std::vector<Component*> live_;
    bool liveHoles_ = false;
    std::vector<Ref<Component>> pendingStart_;
    std::vector<Ref<Component>> startBuffer_;
    int buildDepth_ = 0;
    std::vector<Ref<GameObject>> pendingActivation_;

    std::vector<PendingDestroy> destroyQueue_;
    std::vector<Ref<Component>> componentDestroyQueue_;

    float fixedAccumulator_ = 0.f;

    std::unique_ptr<RoutineRunner> routines_;
    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<TweenManager> tweens_;
    std::unique_ptr<MainThreadQueue> mainThread_;
    std::vector<std::pair<std::type_index, std::unique_ptr<WorldSystem>>> systems_;
};

template <class T, class... Args>
T& World::AddSystem(Args&&... args) {
    auto system = std::make_unique<T>(std::forward<Args>(args)...);
    T& ref = *system;
    systems_.emplace_back(std::type_index(typeid(T)), std::move(system));
    return ref;
}

template <class T>
T* World::GetSystem() const {
    for (const auto& [type, system] : systems_)
        if (type == std::type_index(typeid(T))) return static_cast<T*>(system.get());
    return nullptr;
}

template <class T>
T& World::GetOrAddSystem() {
    if (T* s = GetSystem<T>()) return *s;
    return AddSystem<T>();
}

}  // namespace hm

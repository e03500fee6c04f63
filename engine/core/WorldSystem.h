#pragma once

namespace hm {

// A service the World drives in its frame order (physics, navigation, audio, input, store):
// World::Step says when each hook runs.
class WorldSystem {
public:
    virtual ~WorldSystem() = default;
    virtual void BeginFrame() {}
    virtual void FixedStep(float /*dt*/) {}
    virtual void AfterUpdate() {}
    virtual void AfterLateUpdate() {}
    virtual void EndFrame() {}
    // Scene lifecycle, for systems that keep per-scene data (navigation meshes).
    virtual void OnSceneLoaded(int /*buildIndex*/) {}
    virtual void OnSceneUnloaded(int /*buildIndex*/) {}
    virtual void OnApplicationPause(bool /*paused*/) {}
    virtual void OnApplicationQuit() {}
};

}  // namespace hm

#pragma once

namespace hm {

// A service the World drives in its frame order (physics, navigation, audio, input, store).
// Frame order: main-thread queue → scene loads → BeginFrame (input) → fixed steps
// (FixedUpdate, then FixedStep: physics and triggers) → Start → Update → AfterUpdate
// (navigation) → routines and timers → tweens → LateUpdate → AfterLateUpdate (camera rig,
// particles) → destroy queue → EndFrame (saved-state commit).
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

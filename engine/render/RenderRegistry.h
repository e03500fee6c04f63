#pragma once

#include <algorithm>
#include <vector>

namespace hm {

class Camera;
class Light;
class MeshRenderer;
class SpriteRenderer;
class ParticleSystem;
class VirtualCamera;

// The drawable components that are live right now, kept by their OnEnable / OnDisable so the
// renderer never walks the scene tree. Holds no GL state; headless runs fill it too.
class RenderRegistry {
public:
    static RenderRegistry& Get();

    std::vector<Camera*> cameras;
    std::vector<Light*> lights;
    std::vector<MeshRenderer*> meshRenderers;
    std::vector<SpriteRenderer*> sprites;
    std::vector<ParticleSystem*> particleSystems;
    std::vector<VirtualCamera*> virtualCameras;

    template <class T>
    static void Add(std::vector<T*>& list, T* item) {
        if (std::find(list.begin(), list.end(), item) == list.end()) list.push_back(item);
    }
    template <class T>
    static void Remove(std::vector<T*>& list, T* item) {
        auto it = std::find(list.begin(), list.end(), item);
        if (it != list.end()) list.erase(it);
    }
};

}  // namespace hm

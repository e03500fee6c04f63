#pragma once

#include <memory>
#include <string>
#include <vector>

namespace hm {

class GameObject;

// A loaded scene: the roots it owns, in order. Build index -1 is the default scene that holds
// objects created when no scene was loaded (tests, tools).
class Scene {
public:
    Scene(int buildIndex, std::string name) : buildIndex_(buildIndex), name_(std::move(name)) {}
    ~Scene();

    int buildIndex() const { return buildIndex_; }
    const std::string& name() const { return name_; }
    bool isLoaded() const { return isLoaded_; }
    int rootCount() const { return int(roots_.size()); }
    std::vector<GameObject*> GetRootGameObjects() const;

private:
    friend class GameObject;
    friend class World;

    int buildIndex_;
    std::string name_;
    bool isLoaded_ = false;
    std::vector<std::unique_ptr<GameObject>> roots_;
};

}  // namespace hm

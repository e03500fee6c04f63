#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The farmer's house, built from a placement's "name" and "position": child 0 "House" (walls,
// red roof, chimney, windows and a porch, solid), child 1 "Circle" (the marker on the ground
// before its door, at -z). Its zone covers the marker.
class MainHousePrefab {
public:
    static constexpr const char* kName = "MainHouse";
    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm

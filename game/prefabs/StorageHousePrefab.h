#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The storage house, built from a placement's "name" and "position": child 0 "House" (the barn,
// solid), child 1 "Circle" (the marker on the ground before its door, at -z), child 2 "Zoom"
// (where the storage panel's camera looks). Its zone covers the marker.
class StorageHousePrefab {
public:
    static constexpr const char* kName = "StorageHouse";
    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm

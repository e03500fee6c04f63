#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The farm's GameManager on an object of the placement's "name" (default "GameManager"). Its
// references to other placements are wired by the scene file once every placement is built.
class GameManagerPrefab {
public:
    static constexpr const char* kName = "GameManager";

    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm

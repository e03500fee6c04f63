#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The farmer, built from a placement's values:
//   "name"      object name (default "Farmer")
//   "position"  [x, y, z] (default the origin)
//   "speed", "gravity", "timeSleep"  the PlayerController's values (defaults 4.5, -9.81, 5)
// The root holds the PlayerController, a capsule CharacterController tagged "MainPlayer" and the
// Animator. Children in order: 0 "Model" (the body with its bones: "Body" with "Head", "ArmL"
// and "ArmR", then "LegL" and "LegR"; the three tools hang from ArmR's hand), 1 "colliderAction"
// (a trigger tagged "MainPlayer", off until a field switches it on), 2 "fxSleep" (rising "z"s).
class FarmerPrefab {
public:
    static constexpr const char* kName = "Farmer";
    static constexpr float kRadius = 0.4f;
    static constexpr float kHeight = 1.7f;

    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm

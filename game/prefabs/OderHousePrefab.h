#pragma once

namespace hm {

class GameObject;
class Template;
class Transform;

// The order house, built from a placement's "name" and "position": a wooden notice board with
// the orders pinned to it under a striped awning. Children in order: 0 "House" (the board, solid),
// 1 "Circle" (the entrance ring on the ground before it, at -z), 2 "Zoom" (where the camera looks
// while the board is open), 3 "Markers" (one sheet per board position over the awning, each with
// its "Ready" tick as child 0). Its zone covers the ring.
class OderHousePrefab {
public:
    static constexpr const char* kName = "OderHouse";
    // As many markers as the order board has cards.
    static constexpr int kMarkers = 6;

    static GameObject* Build(const Template& placement, Transform* parent);
};

}  // namespace hm

#pragma once

#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace hm {

class Rigidbody;

// A fruit shaken off a tree: it falls faster than the engine's gravity alone would drop it, so it
// reaches the ground while the player watches the next one. A pooled fruit starts at rest.
// Built by FruitTreePrefab (game/prefabs/FruitTreePrefab.h).
class accelerationFruit : public Component {
public:
    static constexpr float kExtraGravity = 50.f;

    Ref<Rigidbody> rigi;

    void Awake() override;
    void OnEnable() override;
    void Update() override;
};

}  // namespace hm

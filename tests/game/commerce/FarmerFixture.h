#pragma once

#include <gtest/gtest.h>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/platform/Input.h"
#include "engine/ui/RectTransform.h"
#include "game/commerce/Joystick.h"
#include "game/commerce/PlayerController.h"
#include "game/core/GameManager.h"
#include "game/prefabs/FarmerPrefab.h"
#include "tests/support/PointerTest.h"

namespace hm {
class Canvas;
}

namespace hm::test {

// A farm with its game manager, the interface canvas with the joystick prefab on it, and (on
// request) the farmer prefab, on a portrait 540 × 960 screen: one canvas unit is half a pixel,
// so the 300-unit base is 150 px wide and the knob travels 75 px. The pointer and the keys go in
// through Input, as a finger and a keyboard would. The interface and the renderer both name a
// SpriteShape, so this header leaves the interface's headers out and a test includes one side.
class FarmerTest : public PointerTest {
public:
    static constexpr float kBaseWidthPx = 150.f;
    static constexpr float kRimPx = 75.f;

protected:
    void SetUp() override;
    void TearDown() override;

    PlayerController* MakeFarmer(const glm::vec3& position = glm::vec3(0.f),
                                 nlohmann::json values = nlohmann::json::object()) {
        values["position"] = {position.x, position.y, position.z};
        Template farmer(FarmerPrefab::kName, &FarmerPrefab::Build, values);
        PlayerController* player = farmer.Instantiate()->GetComponent<PlayerController>();
        Step();  // Start: the farmer finds the stick and hides its tools
        return player;
    }

    glm::vec2 BasePx() const { return glm::vec2(joystick->center->position()); }
    glm::vec2 KnobPx() const { return glm::vec2(joystick->knob->position()); }
    bool Shown() const {
        return joystick->center->gameObject()->activeInHierarchy() &&
               joystick->knob->gameObject()->activeInHierarchy();
    }

    GameManager* manager = nullptr;
    Canvas* canvas = nullptr;
    Joystick* joystick = nullptr;
};

}  // namespace hm::test

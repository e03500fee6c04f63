#pragma once

#include <string>

#include <glm/vec3.hpp>
#include <nlohmann/json.hpp>

#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "tests/game/farm/FarmFixture.h"

namespace hm {

class CharacterController;
class GameObject;
class PlayerController;

namespace test {

// A farm with one crop field of cells in a row at (10, 0, 5) (two cells: x = 9.3 and 10.7), and a
// farmer (a capsule tagged MainPlayer with its tool reach in front) who walks with the real
// physics. The zone begins at z = 3.7.
class FieldTest : public FarmTest {
protected:
    static constexpr glm::vec3 kCell0{9.3f, 0.f, 5.f};
    static constexpr glm::vec3 kCell1{10.7f, 0.f, 5.f};

    // values: the placement's, over the defaults above (Wheat, 2 × 1, not the tutorial's).
    FieldController* MakeField(nlohmann::json values = nlohmann::json::object());
    void MakeFarmer();
    // Walks the farmer at 3 units a second, a frame at a time.
    void WalkTo(glm::vec3 target);
    // Where cell i stands, on the ground.
    glm::vec3 CellAt(int i) const;
    // Straight in front of cell 0: in the zone, off the cells; and outside.
    glm::vec3 Entrance() const { return {CellAt(0).x, 0.f, 3.3f}; }
    glm::vec3 Outside() const { return {CellAt(0).x, 0.f, 0.f}; }
    void Enter() { WalkTo(Entrance()); }
    void Leave() { WalkTo(Outside()); }
    // Walks straight from the entrance onto cell 0, then along the row onto cell i.
    void WalkOnto(int i);
    // Presses the latest button of that kind the field offered.
    void Press(AllActionPlayer kind);
    ItemOnField* Cell(int i) const;
    bool Shows(int cell, int visual) const;
    StatusPlayer FarmerStatus() const;
    // A saved value of the field or its cells, by key prefix.
    std::string SavedFieldStatus();
    std::string SavedCellPlant(int cell);
    // Sows every cell: in, Seed, along the row (the farmer stays on the last cell).
    void SowAll();
    // A restart after secondsAway: the field and the farmer are built again at the same places.
    void RestartField(int64_t secondsAway, nlohmann::json values = nlohmann::json::object());

    FieldController* field = nullptr;
    GameObject* farmer = nullptr;
    CharacterController* body = nullptr;
    PlayerController* player = nullptr;
    GameObject* reach = nullptr;
};

}  // namespace test
}  // namespace hm

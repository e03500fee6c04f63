/*
 * Drives a crop field the way a player would: MakeField and MakeFarmer build the scene, WalkTo
 * moves the body frame by frame, and Press runs the action of a button found on the bus. Both Make
 * calls must come before the walking and reading helpers, which use the stored pointers unchecked.
 */
#include "tests/game/farm/FieldFixture.h"

#include <gtest/gtest.h>

#include <glm/geometric.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "game/commerce/PlayerController.h"
#include "game/farm/PositionKey.h"
#include "game/prefabs/FieldPrefab.h"

namespace hm::test {

FieldController* FieldTest::MakeField(nlohmann::json values) {
    nlohmann::json placement = {
        {"name", "FieldA"}, {"position", {10, 0, 5}}, {"idProduct", 0}, {"columns", 2}, {"rows", 1}};
    // Replaces whole top-level keys: {"columns", 3} leaves the other defaults alone, while a
    // "position" must bring all its numbers.
    placement.update(values);
    GameObject* go = Template(FieldPrefab::kField, &FieldPrefab::BuildField, placement).Instantiate();
    field = go->GetComponent<FieldController>();
    Step();
    return field;
}

void FieldTest::MakeFarmer() {
    farmer = GameObject::Create("Farmer");
    farmer->tag = PlayerController::kTag;
    farmer->transform()->SetPosition({9.3f, 0.f, 0.f});
    body = farmer->AddComponent<CharacterController>();
    reach = GameObject::Create("ColliderAction", farmer->transform());
    reach->tag = PlayerController::kTag;
    // The sphere reaches from 0.45 to 0.95 ahead, so an unturned farmer at z = 3.3 has it at 3.75
    // to 4.25, inside the zone.
    reach->transform()->SetLocalPosition({0.f, 0.5f, 0.7f});
    auto* tool = reach->AddComponent<SphereCollider>();
    tool->isTrigger = true;
    tool->radius = 0.25f;
    player = farmer->AddComponent<PlayerController>();
    player->colliderAction = reach;
    Step();
}

void FieldTest::WalkTo(glm::vec3 target) {
    for (int frame = 0; frame < 60 * 20; ++frame) {
        glm::vec3 to = target - farmer->transform()->position();
        to.y = 0.f;
        const float distance = glm::length(to);
        if (distance < 1e-3f) break;
        // The last step is cut to the remaining distance, so the farmer cannot overshoot and swing
        // about the target.
        body->Move(to / distance * std::min(distance, 3.f * kFrame));
        Step();
    }
    Step(3);
}

void FieldTest::Press(AllActionPlayer kind) {
    const MessageUIAction* button = bus->Last(kind);
    ASSERT_NE(button, nullptr) << "no button " << int(kind) << " was offered";
    ASSERT_TRUE(button->action);
    // A copy, so the call does not depend on the bus's message staying put while the action runs.
    const auto action = button->action;
    action();
}

glm::vec3 FieldTest::CellAt(int i) const {
    glm::vec3 at = Cell(i)->transform()->position();
    at.y = 0.f;
    return at;
}

void FieldTest::WalkOnto(int i) {
    const glm::vec3 here = farmer->transform()->position();
    // Short of z = 4 a direct walk to a later cell would be diagonal and could miss cell 0.
    if (here.z < 4.f) WalkTo(CellAt(0));
    WalkTo(CellAt(i));
}

ItemOnField* FieldTest::Cell(int i) const {
    return field->ListItemOnField.at(size_t(i)).Get();
}

bool FieldTest::Shows(int cell, int visual) const {
    return Cell(cell)->objStatus[size_t(visual)]->activeSelf();
}

StatusPlayer FieldTest::FarmerStatus() const {
    return player->currentStatusPlayer;
}

std::string FieldTest::SavedFieldStatus() {
    // The key holds the default position, so a field placed elsewhere reads "(none)" here.
    return store().GetString(PositionKey::Make(FieldController::kKeyStatus, {10.f, 0.f, 5.f}), "(none)");
}

std::string FieldTest::SavedCellPlant(int cell) {
    return store().GetString(PositionKey::Make(ItemOnField::kKeyPlant, cell == 0 ? kCell0 : kCell1),
                             "(none)");
}

void FieldTest::SowAll() {
    Enter();
    Press(AllActionPlayer::Seed);
    WalkOnto(int(field->ListItemOnField.size()) - 1);
}

void FieldTest::RestartField(int64_t secondsAway, nlohmann::json values) {
    Restart(secondsAway);
    MakeFarmer();
    MakeField(std::move(values));
}

}  // namespace hm::test

/*
 * Builds the farmer's house as one coloured mesh and sets a ground marker with a trigger zone
 * before its door. The mesh is put together from boxes and small spheres in the house's own space,
 * with the ground at y = 0 and the door towards -z. Build then adds the solid box, the marker and
 * the zone, and hands the marker to the MainHouse component.
 */
#include "game/prefabs/MainHousePrefab.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/farm/MainHouse.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

using FarmPieces::Rgb;

constexpr float kW = 6.f, kD = 4.4f, kH = 2.8f;
// The front wall's plane, at z = -2.2. Door, porch, windows and marker are placed from it, so they
// follow a change of depth.
constexpr float kFront = -kD * 0.5f;

// Adds one window centred at (x, y) on the front wall. Each layer reaches further towards -z than
// the one behind it: the frame to -2.27, the glass to -2.28 and the bars to -2.295. Without these
// steps the faces would share a plane and flicker.
void Window(MeshBuilder& b, float x, float y) {
    const float z = kFront - 0.04f;
    b.SetColor(Rgb(0x5B3A24)).SetTransform({x, y, z}).Box({1.f, 0.9f, 0.06f});
    b.SetColor(Rgb(0xBFE3F2)).SetTransform({x, y, z - 0.02f}).Box({0.82f, 0.72f, 0.04f});
    b.SetColor(Rgb(0x5B3A24));
    b.SetTransform({x, y, z - 0.04f}).Box({0.07f, 0.72f, 0.03f});
    b.SetTransform({x, y, z - 0.04f}).Box({0.82f, 0.07f, 0.03f});
    // Shutters and a flower box under the sill.
    b.SetColor(Rgb(0x3E7C4A));
    // Each shutter's inner edge is 0.49 from the middle, tucked just under the frame's edge at
    // 0.5, so no gap shows.
    for (float side : {-0.62f, 0.62f}) b.SetTransform({x + side, y, z - 0.01f}).Box({0.26f, 0.9f, 0.05f});
    b.SetColor(Rgb(FarmPieces::kWoodDark)).SetTransform({x, y - 0.55f, z - 0.12f}).Box({1.f, 0.2f, 0.24f});
    b.SetColor(Rgb(0xE8505B));
    for (float dx : {-0.3f, 0.f, 0.3f})
        b.SetTransform({x + dx, y - 0.4f, z - 0.12f}).Sphere(0.11f, 6, 4, true);
}

std::shared_ptr<Mesh> HouseMesh() {
    MeshBuilder b;
    // Stone footing, whitewashed walls with timber corners.
    b.SetColor(Rgb(0x9A9288)).SetTransform({0.f, 0.15f, 0.f}).Box({kW + 0.2f, 0.3f, kD + 0.2f});
    // The walls run from y = 0.3, the top of the footing, up to kH = 2.8, where the roof is set.
    b.SetColor(Rgb(FarmPieces::kWall)).SetTransform({0.f, kH * 0.5f + 0.15f, 0.f}).Box({kW, kH - 0.3f, kD});
    b.SetColor(Rgb(FarmPieces::kWoodDark));
    for (float x : {-kW * 0.5f, kW * 0.5f})
        for (float z : {-kD * 0.5f, kD * 0.5f}) b.SetTransform({x, kH * 0.5f, z}).Box({0.22f, kH, 0.22f});
    FarmPieces::GableRoof(b, kW, kD, kH, 0.4f, FarmPieces::kRoof);
    // A brick chimney through the roof.
    b.SetColor(Rgb(0xA4553A)).SetTransform({1.7f, kH + 1.2f, 0.7f}).Box({0.6f, 1.8f, 0.6f});
    // The cap starts at y = 4.88, a little below the chimney's top at 4.9, so the two join without
    // a gap.
    b.SetColor(Rgb(0x6E3626)).SetTransform({1.7f, kH + 2.15f, 0.7f}).Box({0.72f, 0.14f, 0.72f});
    // The front door with its knob, a step and a little porch roof.
    b.SetColor(Rgb(0x8A4B2A)).SetTransform({0.f, 0.95f, kFront - 0.04f}).Box({1.1f, 1.7f, 0.08f});
    b.SetColor(Rgb(0x6B3A20));
    b.SetTransform({0.f, 0.95f, kFront - 0.09f}).Box({0.08f, 1.5f, 0.03f});
    b.SetTransform({0.f, 1.2f, kFront - 0.09f}).Box({0.9f, 0.07f, 0.03f});
    b.SetColor(Rgb(0xE9C46A)).SetTransform({0.38f, 0.95f, kFront - 0.12f}).Sphere(0.06f, 6, 4, true);
    b.SetColor(Rgb(0x9A9288)).SetTransform({0.f, 0.08f, kFront - 0.45f}).Box({1.6f, 0.16f, 0.8f});
    b.SetColor(Rgb(0xA8402E))
        .SetTransform({0.f, 2.05f, kFront - 0.45f}, {-18.f, 0.f, 0.f})
        .Box({1.7f, 0.1f, 0.95f});
    b.SetColor(Rgb(FarmPieces::kWood));
    for (float x : {-0.75f, 0.75f}) b.SetTransform({x, 1.f, kFront - 0.8f}).Box({0.1f, 2.f, 0.1f});
    Window(b, -1.9f, 1.55f);
    Window(b, 1.9f, 1.55f);
    return b.Build();
}

}  // namespace

GameObject* MainHousePrefab::Build(const Template& placement, Transform* parent) {
    const nlohmann::json& raw = placement.values();
    const std::string name = PlacementValues::NameOf(raw, kName);
    const PlacementValues values(raw, "main house '" + name + "'");
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));
    GameObject* house = FarmPieces::Visual("House", go->transform(), HouseMesh());
    // The box spans the walls only. The roof, step and porch posts lie outside it.
    FarmPieces::Solid(house, {kW, kH, kD}, {0.f, kH * 0.5f, 0.f});
    GameObject* circle = FarmPieces::Visual("Circle", go->transform(), FarmPieces::DoorCircleMesh());
    // With the marker at z = -4.4 the zone runs from -5.6 to -3.2, which keeps it clear of the
    // step, whose front edge is at -3.05.
    const float circleZ = kFront - 2.2f;
    circle->transform()->SetLocalPosition({0.f, 0.f, circleZ});
    circle->GetComponent<MeshRenderer>()->castShadows = false;
    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2.4f, 2.f, 2.4f};
    zone->center = {0.f, 1.f, circleZ};
    go->AddComponent<MainHouse>()->objCircle = circle->transform();
    return go;
}

}  // namespace hm

/*
 * Builds a storage house in code: a one-mesh barn, a marker before its door, an empty camera point
 * and the components that tie them together. Build reads the name and position from the
 * placement's JSON, hangs the three children on a new root, and puts the trigger zone and the
 * StorageHouse component on the root itself. BarnMesh and Build share the size constants, so
 * walls, collision box and door offset follow a resize together.
 */
#include "game/prefabs/StorageHousePrefab.h"

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/farm/StorageHouse.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

using FarmPieces::Rgb;

constexpr float kW = 4.6f, kD = 3.4f, kH = 2.6f;

std::shared_ptr<Mesh> BarnMesh() {
    MeshBuilder b;
    b.SetColor(Rgb(0x9C5B3B)).SetTransform({0.f, kH * 0.5f, 0.f}).Box({kW, kH, kD});
    // Big double door with a white cross brace, and a loft window above.
    const float front = -kD * 0.5f - 0.03f;
    // Each layer of the front stands a little further out, so their faces don't coincide and
    // flicker. With kD = 3.4 the wall ends at z = -1.7, the door at -1.76, the braces at -1.77 and
    // the white frame at -1.775.
    b.SetColor(Rgb(0x7A4029)).SetTransform({0.f, 0.95f, front}).Box({1.9f, 1.9f, 0.06f});
    b.SetColor(Rgb(FarmPieces::kWall));
    b.SetTransform({0.f, 0.95f, front - 0.02f}, {0.f, 0.f, 45.f}).Box({0.1f, 2.5f, 0.04f});
    b.SetTransform({0.f, 0.95f, front - 0.02f}, {0.f, 0.f, -45.f}).Box({0.1f, 2.5f, 0.04f});
    b.SetTransform({0.f, 1.92f, front - 0.02f}).Box({2.f, 0.1f, 0.05f});
    b.SetTransform({0.f, 0.f, front - 0.02f}).Box({2.f, 0.1f, 0.05f});
    for (float x : {-0.97f, 0.97f}) b.SetTransform({x, 0.95f, front - 0.02f}).Box({0.1f, 1.95f, 0.05f});
    FarmPieces::GableRoof(b, kW, kD, kH, 0.3f, 0x6F7C85);
    // Crates and a sack by the door, so the house reads as a store.
    b.SetColor(Rgb(FarmPieces::kWood));
    b.SetTransform({1.75f, 0.3f, front - 0.45f}, {0.f, 12.f, 0.f}).Box(glm::vec3(0.6f));
    b.SetTransform({1.7f, 0.85f, front - 0.45f}, {0.f, -8.f, 0.f}).Box(glm::vec3(0.5f));
    b.SetColor(Rgb(0xE3C88F))
        .SetTransform({-1.75f, 0.3f, front - 0.4f}, glm::vec3(0.f), {1.f, 1.2f, 1.f})
        .Sphere(0.3f, 8, 6, true);
    return b.Build();
}

}  // namespace

GameObject* StorageHousePrefab::Build(const Template& placement, Transform* parent) {
    const nlohmann::json& raw = placement.values();
    // The tests run in this order because operator[] on a const json needs the key to exist; a
    // missing or non-string name falls back to kName.
    const std::string name = raw.is_object() && raw.contains("name") && raw["name"].is_string()
                                 ? raw["name"].get<std::string>()
                                 : kName;
    const PlacementValues values(raw, "storage house '" + name + "'");
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));
    GameObject* house = FarmPieces::Visual("House", go->transform(), BarnMesh());
    FarmPieces::Solid(house, {kW, kH, kD}, {0.f, kH * 0.5f, 0.f});
    GameObject* circle = FarmPieces::Visual("Circle", go->transform(), FarmPieces::DoorCircleMesh());
    circle->transform()->SetLocalPosition({0.f, 0.f, -kD * 0.5f - 1.6f});
    circle->GetComponent<MeshRenderer>()->castShadows = false;
    GameObject* zoom = GameObject::Create("Zoom", go->transform());
    zoom->transform()->SetLocalPosition({0.f, 1.3f, 0.f});
    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2.6f, 2.f, 2.6f};
    // Must keep the same z offset as the circle above, here -3.3. At 2.6 deep the zone runs from
    // -4.6 to -2.0, so it starts 0.3 in front of the wall.
    zone->center = {0.f, 1.f, -kD * 0.5f - 1.6f};
    auto* storage = go->AddComponent<StorageHouse>();
    storage->objCircle = circle->transform();
    storage->posZoom = zoom->transform();
    return go;
}

}  // namespace hm

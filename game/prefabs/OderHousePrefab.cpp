/*
 * Builds the order house: a notice board mesh, an entrance ring with its trigger zone, a camera
 * point and a row of icon markers above the awning. The sheets modelled on the board are fixed
 * decoration; the markers are separate objects handed to the OderHouse component. That component
 * is added before the marker loop because the loop fills its list, and it receives the ring and
 * the camera point at the end.
 */
#include "game/prefabs/OderHousePrefab.h"

#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/PlacementValues.h"
#include "game/prefabs/ui/OrderBoardPrefab.h"
#include "game/ui/OderHouse.h"

namespace hm {

namespace {

using FarmPieces::Rgb;

constexpr float kW = 4.2f;      // the board's width
constexpr float kPostH = 3.2f;  // the posts' height, under the awning
constexpr float kDepth = 1.2f;  // the awning's depth
constexpr char32_t kSheet = 0x1F4CB;
constexpr char32_t kTick = 0x2705;

// Stops the build if the marker count and the board's card count are changed apart from each
// other.
static_assert(OderHousePrefab::kMarkers == OrderBoardPrefab::kCards);

std::shared_ptr<Mesh> BoardMesh() {
    MeshBuilder b;
    // Two posts and a cork board between them, a counter shelf before it.
    b.SetColor(Rgb(FarmPieces::kWoodDark));
    for (float x : {-kW * 0.5f, kW * 0.5f})
        b.SetTransform({x, kPostH * 0.5f, 0.f}).Box({0.26f, kPostH, 0.26f});
    b.SetColor(Rgb(FarmPieces::kWood)).SetTransform({0.f, 1.75f, 0.f}).Box({kW - 0.1f, 1.9f, 0.16f});
    b.SetColor(Rgb(0xC99A62)).SetTransform({0.f, 1.75f, -0.09f}).Box({kW - 0.45f, 1.6f, 0.04f});
    b.SetColor(Rgb(FarmPieces::kWoodDark)).SetTransform({0.f, 0.75f, -0.35f}).Box({kW - 0.3f, 0.12f, 0.7f});
    b.SetColor(Rgb(FarmPieces::kWood)).SetTransform({0.f, 0.36f, -0.35f}).Box({kW - 0.5f, 0.72f, 0.5f});
    // The orders pinned up: paper sheets, slightly askew, each with a red pin.
    const glm::vec3 sheets[] = {{-1.35f, 2.1f, 8.f},  {-0.45f, 2.15f, -5.f}, {0.45f, 2.05f, 4.f},
                                {1.35f, 2.12f, -7.f}, {-0.9f, 1.25f, -3.f},  {0.9f, 1.28f, 6.f}};
    // In each entry x and y place the sheet and z is its tilt, not a depth. The four sheets above
    // y = 2 are white and the two below are yellowish.
    for (const glm::vec3& s : sheets) {
        b.SetColor(Rgb(s.y > 2.f ? 0xFFFDF5 : 0xFFF1B8))
            .SetTransform({s.x, s.y, -0.13f}, {0.f, 0.f, s.z})
            .Box({0.66f, 0.74f, 0.02f});
        b.SetColor(Rgb(0x5B6770));
        // Each line of writing turns about its own centre and is shifted straight up or down. With
        // tilts of at most 8 degrees the lines still sit well within the sheet.
        for (float line : {0.15f, 0.0f, -0.15f})
            b.SetTransform({s.x, s.y + line, -0.145f}, {0.f, 0.f, s.z}).Box({0.44f, 0.04f, 0.01f});
        b.SetColor(Rgb(0xE0463A)).SetTransform({s.x, s.y + 0.3f, -0.16f}).Sphere(0.06f, 6, 4, true);
    }
    // A striped awning over it all, and a sign on top.
    const int stripes = 7;
    for (int i = 0; i < stripes; ++i) {
        // The awning is 4.6 wide, so each of the seven stripes takes about 0.657 and their centres
        // run from x = -1.97 to 1.97. The odd count gives both ends the roof colour.
        const float x = -kW * 0.5f - 0.2f + (kW + 0.4f) * (float(i) + 0.5f) / float(stripes);
        b.SetColor(Rgb(i % 2 ? 0xFFFFFF : FarmPieces::kRoof))
            .SetTransform({x, kPostH + 0.12f, -kDepth * 0.5f + 0.15f}, {-18.f, 0.f, 0.f})
            .Box({(kW + 0.4f) / float(stripes), 0.1f, kDepth + 0.3f});
    }
    b.SetColor(Rgb(FarmPieces::kWall)).SetTransform({0.f, kPostH + 0.75f, 0.1f}).Box({2.2f, 0.7f, 0.12f});
    b.SetColor(Rgb(FarmPieces::kRoof)).SetTransform({0.f, kPostH + 0.75f, 0.03f}).Box({1.9f, 0.12f, 0.04f});
    return b.Build();
}

// Makes an object that shows a single icon and returns its text component, so the caller can still
// set the position or offset.
WorldText* Icon(const char* name, Transform* parent, char32_t icon, float size) {
    GameObject* go = GameObject::Create(name, parent);
    auto* text = go->AddComponent<WorldText>();
    text->icon = Sprite::Icon(icon);
    text->size = size;
    return text;
}

}  // namespace

GameObject* OderHousePrefab::Build(const Template& placement, Transform* parent) {
    const nlohmann::json& raw = placement.values();
    const std::string name = PlacementValues::NameOf(raw, kName);
    const PlacementValues values(raw, "order house '" + name + "'");
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));

    GameObject* house = FarmPieces::Visual("House", go->transform(), BoardMesh());
    // The solid box ends at z = -0.65, and the zone round the ring begins at -1.1, so the entrance
    // can be reached without touching the board.
    FarmPieces::Solid(house, {kW + 0.3f, kPostH, 0.9f}, {0.f, kPostH * 0.5f, -0.2f});
    GameObject* circle = FarmPieces::Visual("Circle", go->transform(), FarmPieces::DoorCircleMesh());
    circle->transform()->SetLocalPosition({0.f, 0.f, -2.4f});
    circle->GetComponent<MeshRenderer>()->castShadows = false;
    GameObject* zoom = GameObject::Create("Zoom", go->transform());
    zoom->transform()->SetLocalPosition({0.f, 1.6f, 0.f});

    auto* oderHouse = go->AddComponent<OderHouse>();
    GameObject* markers = GameObject::Create("Markers", go->transform());
    markers->transform()->SetLocalPosition({0.f, kPostH + 1.7f, 0.f});
    for (int k = 0; k < kMarkers; ++k) {
        WorldText* sheet = Icon(("Marker" + std::to_string(k)).c_str(), markers->transform(), kSheet, 0.75f);
        // Centres the row on the board: with six markers x runs from -2 to 2 in steps of 0.8.
        sheet->transform()->SetLocalPosition({(float(k) - (kMarkers - 1) * 0.5f) * 0.8f, 0.f, 0.f});
        // The tick hangs under its sheet, so it moves with it, and the offset draws it up and to
        // the right of the sheet's middle.
        WorldText* tick = Icon("Ready", sheet->transform(), kTick, 0.42f);
        tick->offset = {0.45f, 0.55f};
        // Markers are added in order, so index k in the list is "Marker" k.
        oderHouse->ItemOder.emplace_back(sheet->gameObject());
    }

    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {2.6f, 2.f, 2.6f};
    // The same z as the ring above; move both together, or the zone no longer lies over the ring.
    zone->center = {0.f, 1.f, -2.4f};
    oderHouse->objCircle = circle->transform();
    oderHouse->posZoom = zoom->transform();
    return go;
}

}  // namespace hm

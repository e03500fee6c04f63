/*
 * Builds a crop field from a placement: a plot of raised beds, a hidden growth ring, and a grid of
 * cells that each hold a young and a grown plant. LookOf turns the product id into a shape and
 * colour, CropMesh draws it, and MakeCell puts the shared meshes on each cell. BuildField then
 * hands the cells, the ring and the starting status to the FieldController. PlotMesh and
 * BuildField place beds and cells with the same centring formula, so the two must change together.
 * BuildCell makes a single cell with its look taken straight from the values.
 */
#include "game/prefabs/FieldPrefab.h"

#include <cmath>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/core/data/ColorText.h"
#include "game/farm/FieldController.h"
#include "game/farm/ItemOnField.h"
#include "game/farm/RadialFill.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

// With both sides at this limit a field has 144 cells, each with its own objects and trigger.
constexpr int kMaxSide = 12;
// Against a pitch of 1.4 this leaves a 0.2 furrow between beds, and the same gap between the
// cells' triggers.
constexpr float kCellSize = 1.2f;
constexpr float kBorder = 0.18f;
// The zone reaches past the 0.18 border by another 0.42, so it is entered just before the plot
// itself.
constexpr float kZoneMargin = 0.6f;
constexpr std::uint32_t kDefaultCrop = 0xE8C15A;

struct CropLook {
    std::string mesh = "sphere";
    std::uint32_t color = kDefaultCrop;
};

// The id is a position in the product list. Without a data manager, or with an id past the end,
// the default golden sphere is returned, so a field can still be built and drawn.
CropLook LookOf(int idProduct) {
    CropLook look;
    const DataManager* data = DataManager::instance.Get();
    if (data && idProduct >= 0 && size_t(idProduct) < data->dataProduct.listProduct.size()) {
        const ItemProduct& row = data->dataProduct.listProduct[size_t(idProduct)];
        look.mesh = row.mesh;
        look.color = row.mat_product;
    }
    return look;
}

// The stem is centred at half its height, which puts the foot of the plant at y = 0. The leaves
// are unit spheres scaled flat, and the second keeps the colour set for the first.
std::shared_ptr<Mesh> SproutMesh() {
    MeshBuilder b;
    const glm::vec4 leaf = Rgb(0x7CC242);
    b.SetColor(Rgb(0x5E9E32)).SetTransform({0.f, 0.14f, 0.f}).Cylinder(0.03f, 0.28f, 6, true);
    b.SetColor(leaf)
        .SetTransform({0.1f, 0.27f, 0.f}, {0.f, 0.f, -35.f}, {0.17f, 0.04f, 0.1f})
        .Sphere(1.f, 6, 4, true);
    b.SetTransform({-0.1f, 0.32f, 0.f}, {0.f, 0.f, 35.f}, {0.17f, 0.04f, 0.1f}).Sphere(1.f, 6, 4, true);
    return b.Build();
}

// A tall plant: a stem, leaves and at the top the crop in its product's shape and colour.
std::shared_ptr<Mesh> CropMesh(const CropLook& look) {
    MeshBuilder b;
    const glm::vec4 leaf = Rgb(0x4E8F2A);
    b.SetColor(Rgb(0x3F7A22)).SetTransform({0.f, 0.3f, 0.f}).Cylinder(0.04f, 0.6f, 6, true);
    // The leaves spiral up the stem at 0, 120 and 240 degrees, at heights 0.22, 0.30 and 0.38, so
    // none hides another from above.
    for (int i = 0; i < 3; ++i) {
        const float yaw = 120.f * float(i);
        const glm::vec3 dir(std::sin(glm::radians(yaw)), 0.f, std::cos(glm::radians(yaw)));
        b.SetColor(leaf)
            .SetTransform(dir * 0.14f + glm::vec3(0.f, 0.22f + 0.08f * float(i), 0.f), {0.f, yaw, 30.f},
                          {0.2f, 0.035f, 0.09f})
            .Sphere(1.f, 6, 4, true);
    }
    b.SetColor(Rgb(look.color));
    const glm::vec3 top(0.f, 0.78f, 0.f);
    // The names come from the product table or a placement. One that matches no branch ends in the
    // last one and is drawn as a sphere.
    if (look.mesh == "sheaf") {
        // Grain: a fan of thin golden stalks, each with a slim ear, nothing like a cob.
        for (int i = 0; i < 5; ++i) {
            const float yaw = 72.f * float(i);
            // Stalks lean 14 or 20 degrees by turns so the fan looks uneven. The lean is split
            // over x and z to tip each stalk along its own outward direction: at yaw 0 it is 14
            // about x, at yaw 72 about 6.2 about x and -19 about z.
            const float lean = 14.f + 6.f * float(i % 2);
            const glm::vec3 out(std::sin(glm::radians(yaw)), 0.f, std::cos(glm::radians(yaw)));
            b.SetTransform(out * 0.05f + glm::vec3(0.f, 0.45f, 0.f), {lean * out.z, 0.f, -lean * out.x})
                .Cylinder(0.014f, 0.5f, 5, true);
            b.SetTransform(out * 0.12f + glm::vec3(0.f, 0.8f, 0.f), {lean * out.z, 0.f, -lean * out.x})
                .Capsule(0.04f, 0.2f, 6, 2, true);
        }
    } else if (look.mesh == "cylinder")
        b.SetTransform(top).Cylinder(0.11f, 0.36f, 8, true);
    else if (look.mesh == "capsule")
        b.SetTransform(top).Capsule(0.12f, 0.46f, 8, 2, true);
    else if (look.mesh == "cone")
        b.SetTransform(top, {180.f, 0.f, 0.f}).Cone(0.15f, 0.4f, 8, true);
    else if (look.mesh == "cube")
        b.SetTransform(top).Box(glm::vec3(0.3f));
    else
        b.SetTransform(top).Sphere(0.19f, 8, 6, true);
    return b.Build();
}

// Tilled soil with one raised bed per cell, in a wooden border.
std::shared_ptr<Mesh> PlotMesh(int columns, int rows) {
    // The plot is centred on its origin; three columns make it 3 * 1.4 = 4.2 wide.
    const float w = float(columns) * FieldPrefab::kCellPitch;
    const float d = float(rows) * FieldPrefab::kCellPitch;
    MeshBuilder b;
    b.SetColor(Rgb(0x6B4A2F)).SetTransform({0.f, 0.05f, 0.f}).Box({w, 0.1f, d});
    b.SetColor(Rgb(0x7D5838));
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            // Subtracting half of (columns - 1) centres the grid: three columns give x -1.4, 0 and
            // 1.4, two give -0.7 and 0.7. The bed's top is at 0.13 + 0.04 = 0.17, the height at
            // which MakeCell stands the plants.
            const glm::vec3 at((float(c) - float(columns - 1) * 0.5f) * FieldPrefab::kCellPitch, 0.13f,
                               (float(r) - float(rows - 1) * 0.5f) * FieldPrefab::kCellPitch);
            b.SetTransform(at).RoundedBox({kCellSize, 0.08f, kCellSize}, 0.04f, 1);
        }
    b.SetColor(Rgb(0xA0703C));
    const float h = 0.24f;
    // These two boards include the corners and the side boards only span d, so the wood meets
    // without overlapping faces.
    b.SetTransform({0.f, h * 0.5f, (d + kBorder) * 0.5f}).Box({w + 2.f * kBorder, h, kBorder});
    b.SetTransform({0.f, h * 0.5f, -(d + kBorder) * 0.5f}).Box({w + 2.f * kBorder, h, kBorder});
    b.SetTransform({(w + kBorder) * 0.5f, h * 0.5f, 0.f}).Box({kBorder, h, d});
    b.SetTransform({-(w + kBorder) * 0.5f, h * 0.5f, 0.f}).Box({kBorder, h, d});
    return b.Build();
}

// The material is passed in so that a whole field can draw with one; the colours are set in the
// meshes.
GameObject* Visual(const char* name, Transform* parent, std::shared_ptr<Mesh> mesh,
                   const std::shared_ptr<Material>& material) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshRenderer>(std::move(mesh), material);
    return go;
}

// What the cells of one field have in common. Sharing the pointers means a 12 by 12 field still
// holds one sprout mesh, one crop mesh and one material.
struct CellParts {
    std::shared_ptr<Mesh> young;
    std::shared_ptr<Mesh> grown;
    std::shared_ptr<Material> material;
};

// The order young then grown is the same among the children and in objStatus, and it must stay so
// in both. Both plants start hidden, so a new cell shows bare soil.
GameObject* MakeCell(const std::string& name, Transform* parent, const glm::vec3& local, bool isTut,
                     const CellParts& parts) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    auto* trigger = go->AddComponent<BoxCollider>();
    trigger->isTrigger = true;
    trigger->size = {kCellSize, 1.f, kCellSize};
    // Raised by half its height so the trigger stands on the ground rather than being half buried.
    trigger->center = {0.f, 0.5f, 0.f};
    GameObject* young = Visual("Young", go->transform(), parts.young, parts.material);
    GameObject* grown = Visual("Grown", go->transform(), parts.grown, parts.material);
    young->transform()->SetLocalPosition({0.f, 0.17f, 0.f});
    grown->transform()->SetLocalPosition({0.f, 0.17f, 0.f});
    auto* cell = go->AddComponent<ItemOnField>();
    cell->objStatus = {young, grown};
    cell->isTut = isTut;
    young->SetActive(false);
    grown->SetActive(false);
    return go;
}

// RadialFill has to be added first because the renderer draws the mesh it owns. The ring is unlit,
// visible from both sides and outside the shadows, so it reads the same from any angle. The caller
// hides it.
GameObject* MakeTimer(Transform* parent, float height) {
    GameObject* timer = GameObject::Create("Timer", parent);
    timer->transform()->SetLocalPosition({0.f, height, 0.f});
    auto* ring = timer->AddComponent<RadialFill>();
    auto material = Material::Create(glm::vec4(1.f), true);
    material->unlit = true;
    material->doubleSided = true;
    auto* renderer = timer->AddComponent<MeshRenderer>(ring->mesh(), material);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    return timer;
}

}  // namespace

GameObject* FieldPrefab::BuildField(const Template& placement, Transform* parent) {
    // The name is read ahead of the other values because it goes into the label they are given.
    const std::string name = PlacementValues::NameOf(placement.values(), kField);
    const PlacementValues values(placement.values(), "field '" + name + "'");
    const int idProduct = values.Int("idProduct", 0, 0, 1 << 20);
    const int columns = values.Int("columns", 3, 1, kMaxSide);
    const int rows = values.Int("rows", 2, 1, kMaxSide);
    const bool isTut = values.Bool("isTut", false);
    const std::string statusText = values.String("currentStatus", "free");
    std::optional<StatusField> status = ParseStatusField(statusText);
    // An unknown status is reported, and value_or below then starts the field as free, so a typing
    // error does not stop the scene from loading.
    if (!status)
        Log::Warn("field '", name, "': \"currentStatus\" is \"", statusText,
                  "\", not free, growing or havest; using free");

    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));
    const float w = float(columns) * kCellPitch;
    const float d = float(rows) * kCellPitch;
    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // The default field of 3 by 2 cells measures 4.2 by 2.8, which makes its zone 5.4 by 4.0.
    zone->size = {w + 2.f * kZoneMargin, 2.f, d + 2.f * kZoneMargin};
    zone->center = {0.f, 1.f, 0.f};

    auto material = Material::Create(glm::vec4(1.f));
    // Plot, Timer and Cells are made in this order because the header promises them as children 0,
    // 1 and 2.
    Visual("Plot", go->transform(), PlotMesh(columns, rows), material);
    GameObject* timer = MakeTimer(go->transform(), 2.2f);
    GameObject* cells = GameObject::Create("Cells", go->transform());

    const CellParts parts{SproutMesh(), CropMesh(LookOf(idProduct)), material};
    auto* field = go->AddComponent<FieldController>();
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            const glm::vec3 local((float(c) - float(columns - 1) * 0.5f) * kCellPitch, 0.f,
                                  (float(r) - float(rows - 1) * 0.5f) * kCellPitch);
            // Cells are numbered row by row: with three columns, row 1 and column 2 give Cell5.
            // The same number is the cell's index in ListItemOnField.
            GameObject* cell =
                MakeCell("Cell" + std::to_string(r * columns + c), cells->transform(), local, isTut, parts);
            field->ListItemOnField.push_back(cell->GetComponent<ItemOnField>());
        }
    field->idProduct = idProduct;
    field->isTut = isTut;
    field->currentStatus = status.value_or(StatusField::free);
    field->objTimer = timer;
    field->imgTime = timer->GetComponent<RadialFill>();
    timer->SetActive(false);
    return go;
}

// Unlike a field's cells, each one built here gets its own meshes and material. The product table
// is not consulted, and missing values fall back to the default look.
GameObject* FieldPrefab::BuildCell(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), kCell);
    const PlacementValues values(placement.values(), "cell '" + name + "'");
    CropLook look;
    look.mesh = values.String("mesh", look.mesh);
    look.color = values.Color("color", look.color);
    const CellParts parts{SproutMesh(), CropMesh(look), Material::Create(glm::vec4(1.f))};
    return MakeCell(name, parent, values.Vec3("position", glm::vec3(0.f)), values.Bool("isTut", false),
                    parts);
}

}  // namespace hm

/*
 * Builds a fruit tree and the template for the fruit that drops from it. Build stands a solid
 * trunk in a trigger zone, hangs the fruit under the crown, adds a growth ring and a close-up
 * camera that starts off, and wires them into the TreeController. The falling fruit is only
 * described here, as a Template that calls BuildFallingFruit with the tree's product, so hanging
 * and falling fruit look alike.
 */
#include "game/prefabs/FruitTreePrefab.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/Rigidbody.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/VirtualCamera.h"
#include "game/farm/AccelerationFruit.h"
#include "game/farm/RadialFill.h"
#include "game/farm/TreeController.h"
#include "game/farm/TreeGrowUp.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

using FarmPieces::Rgb;

constexpr float kTrunk = 1.5f;
// The crown's main sphere starts at 2.45 - 1.35 = 1.10, below the trunk's top at 1.5, so the trunk
// and its branches run up into the leaves.
constexpr float kCrownY = 2.45f;
constexpr float kCrownRadius = 1.35f;

std::shared_ptr<Mesh> TrunkMesh() {
    MeshBuilder b;
    b.SetColor(Rgb(0x8A5A32)).SetTransform({0.f, kTrunk * 0.5f, 0.f}).Cylinder(0.2f, kTrunk, 7, true);
    b.SetTransform({0.28f, 1.25f, 0.f}, {0.f, 0.f, -45.f}).Cylinder(0.08f, 0.6f, 5, true);
    b.SetTransform({-0.25f, 1.4f, 0.1f}, {0.f, 0.f, 40.f}).Cylinder(0.07f, 0.5f, 5, true);
    return b.Build();
}

// Modelled around its own centre, since Build places it at kCrownY and FruitSpot measures from the
// same point. Three lighter spheres break up the round outline.
std::shared_ptr<Mesh> CrownMesh() {
    MeshBuilder b;
    b.SetColor(Rgb(0x57A53A)).SetTransform({0.f, 0.f, 0.f}).Sphere(kCrownRadius, 10, 7, true);
    b.SetColor(Rgb(0x65B845));
    b.SetTransform({0.75f, 0.25f, -0.2f}).Sphere(0.85f, 8, 6, true);
    b.SetTransform({-0.7f, 0.3f, 0.2f}).Sphere(0.8f, 8, 6, true);
    b.SetTransform({0.f, 0.75f, 0.1f}).Sphere(0.8f, 8, 6, true);
    return b.Build();
}

// Where fruit i of n hangs: on the crown's surface, facing round the front (-z) half first.
glm::vec3 FruitSpot(int i, int n) {
    // Six fruits get yaws 30, 80, 130, 180, 230 and 280 degrees, where 180 is -z. The max keeps an
    // n of zero from dividing by zero.
    const float t = float(i) / float(std::max(n, 1));
    const float yaw = glm::radians(-150.f + 300.f * t) + glm::radians(180.f);
    const float height = (i % 2 == 0) ? -0.35f : 0.3f;
    const float r = kCrownRadius * 0.95f;
    // The radius of the level circle at this height on a sphere of 1.2825: about 1.234 for the low
    // fruit and 1.247 for the high. The floor of 0.1 keeps the root real should a height ever
    // exceed the sphere.
    const float ring = std::sqrt(std::max(r * r - height * height, 0.1f));
    return {std::sin(yaw) * ring, height, std::cos(yaw) * ring};
}

}  // namespace

// The model is lowered by the ball's radius, so the object's origin is the centre of the collider
// and the produce sits at its bottom.
GameObject* FruitTreePrefab::BuildFallingFruit(const Template& placement, Transform* parent) {
    const PlacementValues values(placement.values(), "falling fruit");
    GameObject* go = GameObject::Create(kFallingFruit, parent);
    FarmPieces::Visual("Model", go->transform(),
                       FarmPieces::ProduceMesh(values.Int("idProduct", 6, 0, 1 << 20)))
        ->transform()
        ->SetLocalPosition({0.f, -0.2f, 0.f});
    auto* ball = go->AddComponent<SphereCollider>();
    ball->radius = 0.2f;
    go->AddComponent<Rigidbody>();
    go->AddComponent<accelerationFruit>();
    return go;
}

GameObject* FruitTreePrefab::Build(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), kName);
    const PlacementValues values(placement.values(), "fruit tree '" + name + "'");
    const int idProduct = values.Int("idProduct", 6, 0, 1 << 20);
    const int fruits = values.Int("fruits", 6, 1, 12);

    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));
    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // The zone extends 2.2 each way from the trunk, well beyond the 0.25 half width of its solid
    // box.
    zone->size = {4.4f, 2.f, 4.4f};
    zone->center = {0.f, 1.f, 0.f};

    GameObject* trunk = FarmPieces::Visual("Trunk", go->transform(), TrunkMesh());
    FarmPieces::Solid(trunk, {0.5f, kTrunk, 0.5f}, {0.f, kTrunk * 0.5f, 0.f});
    GameObject* crown = FarmPieces::Visual("Crown", go->transform(), CrownMesh());
    crown->transform()->SetLocalPosition({0.f, kCrownY, 0.f});
    // The fruit hangs below the crown's transform, the one given to the controller as objShake, so
    // it moves whenever the crown does.
    GameObject* hanging = GameObject::Create("Fruit", crown->transform());
    auto* tree = go->AddComponent<TreeController>();
    // One mesh serves all the fruit on the tree.
    const std::shared_ptr<Mesh> fruit = FarmPieces::ProduceMesh(idProduct);
    for (int i = 0; i < fruits; ++i) {
        GameObject* f = FarmPieces::Visual("Fruit" + std::to_string(i), hanging->transform(), fruit);
        f->transform()->SetLocalPosition(FruitSpot(i, fruits) - glm::vec3(0.f, 0.2f, 0.f));
        f->transform()->SetLocalScale(glm::vec3(1.25f));
        f->AddComponent<TreeGrowUp>();
        tree->listFruitOnTree.push_back(f);
    }
    // This comes to 2.45 + 1.35 + 0.9 = 4.7, clear of the crown's top sphere, which ends at 2.45 +
    // 0.75 + 0.8 = 4.0.
    GameObject* timer = FarmPieces::Timer(go->transform(), kCrownY + kCrownRadius + 0.9f);

    GameObject* closeUp = GameObject::Create("CloseUp", go->transform());
    // The camera stands 6.5 in front on the -z side and 2.5 above the crown's centre, so it looks
    // down at about 21 degrees.
    closeUp->transform()->SetLocalPosition({0.f, kCrownY + 2.5f, -6.5f});
    auto* view = closeUp->AddComponent<VirtualCamera>();
    view->priority = kCloseUpPriority;
    view->lookAt = crown->transform();
    view->fieldOfView = 50.f;
    closeUp->SetActive(false);

    tree->idProduct = idProduct;
    tree->objShake = crown->transform();
    tree->objTimer = timer;
    tree->imgTimer = timer->GetComponent<RadialFill>();
    // Carries the id read above, so a placement's own "idProduct" also decides what falls.
    tree->prefFruit =
        Template(kFallingFruit, &FruitTreePrefab::BuildFallingFruit, {{"idProduct", idProduct}});
    tree->CameraView = closeUp;
    return go;
}

}  // namespace hm

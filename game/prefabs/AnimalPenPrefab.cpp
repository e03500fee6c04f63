/*
 * Builds an animal pen from a placement: trigger zone, scenery, timer, produce spot and animals,
 * all tied together by an AnimalController on the root. Build reads the values first, then creates
 * the children in a fixed order, fills in the controller and finally adds the animals to its list.
 * The mesh functions model each animal from simple solids, standing on y = 0 and looking along +Z.
 * Each mesh is built once per pen and shared by all its animals. PenMesh returns the ground, fence
 * and trough as one mesh but hangs the house on the pen as an object of its own.
 */
#include "game/prefabs/AnimalPenPrefab.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/farm/AnimalAutoMove.h"
#include "game/farm/AnimalController.h"
#include "game/farm/RadialFill.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

using FarmPieces::Rgb;

// Pieces are placed in the hen's own space, with the tail at negative z and the beak at positive
// z. A colour stays in force until the next SetColor, so moving a piece can change its colour.
std::shared_ptr<Mesh> HenMesh() {
    MeshBuilder b;
    const glm::vec4 white = Rgb(0xFBF8F1);
    const glm::vec4 red = Rgb(0xE0352B);
    const glm::vec4 orange = Rgb(0xF2A531);
    b.SetColor(orange);
    for (float x : {-0.09f, 0.09f}) b.SetTransform({x, 0.1f, 0.02f}).Cylinder(0.025f, 0.2f, 5, true);
    b.SetColor(white);
    // The scale turns the ball into an egg lying along z: radius 0.26 becomes 0.26 across, about
    // 0.22 up and 0.31 lengthwise.
    b.SetTransform({0.f, 0.34f, 0.f}, glm::vec3(0.f), {1.f, 0.85f, 1.2f}).Sphere(0.26f, 10, 7, true);
    b.SetTransform({0.f, 0.5f, -0.26f}, {-35.f, 0.f, 0.f}).Cone(0.13f, 0.3f, 6, true);
    b.SetTransform({0.f, 0.62f, 0.2f}).Sphere(0.15f, 8, 6, true);
    b.SetColor(Rgb(0xEDE6D8));
    // The tilt changes sign with x, which makes the two wings mirror images.
    for (float x : {-0.24f, 0.24f})
        b.SetTransform({x, 0.36f, -0.02f}, {0.f, 0.f, x > 0 ? -15.f : 15.f}, {0.06f, 0.16f, 0.26f})
            .Sphere(1.f, 6, 4, true);
    b.SetColor(red);
    b.SetTransform({0.f, 0.79f, 0.2f}, glm::vec3(0.f), {0.5f, 1.f, 1.2f}).Sphere(0.07f, 6, 4, true);
    b.SetTransform({0.f, 0.52f, 0.32f}, glm::vec3(0.f), {0.6f, 1.f, 0.6f}).Sphere(0.05f, 6, 4, true);
    // A quarter turn about x lays the cone down so that its tip points forward.
    b.SetColor(orange).SetTransform({0.f, 0.62f, 0.38f}, {90.f, 0.f, 0.f}).Cone(0.05f, 0.12f, 5, true);
    b.SetColor(Rgb(0x222222));
    for (float x : {-0.1f, 0.1f}) b.SetTransform({x, 0.66f, 0.31f}).Sphere(0.022f, 5, 3, true);
    return b.Build();
}

std::shared_ptr<Mesh> CowMesh() {
    MeshBuilder b;
    const glm::vec4 white = Rgb(0xF7F5F0);
    const glm::vec4 black = Rgb(0x2B2B2B);
    const glm::vec4 pink = Rgb(0xF2A7B0);
    b.SetColor(white);
    for (float x : {-0.28f, 0.28f})
        for (float z : {-0.55f, 0.55f}) b.SetTransform({x, 0.3f, z}).Cylinder(0.1f, 0.6f, 6, true);
    // The hooves are 0.01 wider in radius than the legs they wrap, so the leg surface does not
    // show through.
    b.SetColor(Rgb(0x4A3B30));
    for (float x : {-0.28f, 0.28f})
        for (float z : {-0.55f, 0.55f}) b.SetTransform({x, 0.04f, z}).Cylinder(0.11f, 0.08f, 6, true);
    b.SetColor(white).SetTransform({0.f, 0.92f, 0.f}).RoundedBox({0.85f, 0.7f, 1.55f}, 0.18f, 2);
    // The patches are flattened balls centred about on the hide, so only their outer half shows.
    // The body is 0.85 wide, which puts its side at 0.425 and the side patches at 0.43; its top is
    // at 0.92 + 0.35 = 1.27, the height of the back patch.
    b.SetColor(black);
    b.SetTransform({0.43f, 1.f, 0.25f}, glm::vec3(0.f), {0.05f, 0.22f, 0.3f}).Sphere(1.f, 8, 5, true);
    b.SetTransform({-0.43f, 0.9f, -0.3f}, glm::vec3(0.f), {0.05f, 0.25f, 0.32f}).Sphere(1.f, 8, 5, true);
    b.SetTransform({0.2f, 1.27f, -0.4f}, glm::vec3(0.f), {0.26f, 0.04f, 0.24f}).Sphere(1.f, 8, 5, true);
    b.SetTransform({-0.43f, 1.05f, 0.45f}, glm::vec3(0.f), {0.05f, 0.16f, 0.18f}).Sphere(1.f, 8, 5, true);
    // Head, muzzle, horns and ears, looking forward.
    b.SetColor(white).SetTransform({0.f, 1.22f, 0.92f}).RoundedBox({0.48f, 0.46f, 0.5f}, 0.1f, 2);
    b.SetColor(pink).SetTransform({0.f, 1.08f, 1.2f}).RoundedBox({0.42f, 0.26f, 0.16f}, 0.06f, 1);
    b.SetColor(black);
    // The nostrils sit just beyond the muzzle's front, 1.2 + 0.08 = 1.28, and the eyes below
    // exactly on the head's front, 0.92 + 0.25 = 1.17. Resizing either box means moving these too.
    for (float x : {-0.1f, 0.1f}) b.SetTransform({x, 1.1f, 1.285f}).Sphere(0.03f, 5, 3, true);
    for (float x : {-0.13f, 0.13f}) b.SetTransform({x, 1.33f, 1.17f}).Sphere(0.035f, 5, 3, true);
    b.SetColor(Rgb(0xEFE3C2));
    for (float x : {-0.17f, 0.17f})
        b.SetTransform({x, 1.52f, 0.88f}, {0.f, 0.f, x > 0 ? -20.f : 20.f}).Cone(0.05f, 0.18f, 5, true);
    b.SetColor(pink);
    for (float x : {-0.31f, 0.31f})
        b.SetTransform({x, 1.36f, 0.86f}, {0.f, 0.f, x > 0 ? -20.f : 20.f}, {0.12f, 0.06f, 0.08f})
            .Sphere(1.f, 6, 4, true);
    b.SetColor(white).SetTransform({0.f, 0.9f, -0.8f}, {-25.f, 0.f, 0.f}).Cylinder(0.03f, 0.5f, 5, true);
    b.SetColor(black).SetTransform({0.f, 0.66f, -0.9f}).Sphere(0.06f, 5, 3, true);
    return b.Build();
}

std::shared_ptr<Mesh> SheepMesh() {
    MeshBuilder b;
    const glm::vec4 wool = Rgb(0xF4F1EA);
    const glm::vec4 face = Rgb(0x3A3330);
    b.SetColor(face);
    for (float x : {-0.18f, 0.18f})
        for (float z : {-0.32f, 0.32f}) b.SetTransform({x, 0.2f, z}).Cylinder(0.06f, 0.4f, 5, true);
    // A body of woolly puffs.
    b.SetColor(wool);
    b.SetTransform({0.f, 0.6f, 0.f}, glm::vec3(0.f), {1.f, 0.85f, 1.35f}).Sphere(0.36f, 10, 7, true);
    // Three puffs on each side overlap the main ball and break up its smooth outline; one more on
    // top closes the gap between the rows.
    for (float x : {-0.2f, 0.2f})
        for (float z : {-0.28f, 0.f, 0.28f}) b.SetTransform({x, 0.72f, z}).Sphere(0.2f, 7, 5, true);
    b.SetTransform({0.f, 0.86f, 0.1f}).Sphere(0.2f, 7, 5, true);
    // Head and ears, looking forward, with a tuft on top.
    b.SetColor(face)
        .SetTransform({0.f, 0.74f, 0.52f}, glm::vec3(0.f), {0.8f, 0.9f, 1.1f})
        .Sphere(0.16f, 8, 6, true);
    for (float x : {-0.15f, 0.15f})
        b.SetTransform({x, 0.8f, 0.48f}, {0.f, 0.f, x > 0 ? -30.f : 30.f}, {0.12f, 0.04f, 0.06f})
            .Sphere(1.f, 6, 4, true);
    b.SetColor(wool).SetTransform({0.f, 0.9f, 0.5f}).Sphere(0.09f, 6, 4, true);
    b.SetColor(Rgb(0xFFFFFF));
    for (float x : {-0.06f, 0.06f}) b.SetTransform({x, 0.78f, 0.65f}).Sphere(0.025f, 5, 3, true);
    return b.Build();
}

// Three bubbles that grow as they rise to one side, starting from the origin, so the caller's
// position sets where the lowest one floats.
std::shared_ptr<Mesh> SleepMesh() {
    MeshBuilder b;
    b.SetColor(Rgb(0xCFE6FF));
    b.SetTransform({0.f, 0.f, 0.f}).Sphere(0.06f, 6, 4, true);
    b.SetTransform({0.12f, 0.16f, 0.f}).Sphere(0.085f, 6, 4, true);
    b.SetTransform({0.28f, 0.36f, 0.f}).Sphere(0.11f, 6, 4, true);
    return b.Build();
}

// The ground inside, the fence, a feeding trough at the front and the animals' house behind.
std::shared_ptr<Mesh> PenMesh(GameObject* go, float w, float d, bool cows) {
    MeshBuilder b;
    b.SetColor(Rgb(cows ? 0xA8C96A : FarmPieces::kStraw)).SetTransform({0.f, 0.02f, 0.f}).Box({w, 0.04f, d});
    FarmPieces::PenFence(go, b, w, d);
    // The trough, just inside the front fence on the left.
    b.SetColor(Rgb(FarmPieces::kWoodDark))
        .SetTransform({-w * 0.3f, 0.2f, -d * 0.5f + 0.5f})
        .Box({1.4f, 0.4f, 0.5f});
    // The feed is a thin slab whose top, at 0.43, shows just above the trough's 0.4.
    b.SetColor(Rgb(cows ? 0x9FC25A : FarmPieces::kStraw))
        .SetTransform({-w * 0.3f, 0.41f, -d * 0.5f + 0.5f})
        .Box({1.25f, 0.04f, 0.36f});
    // The house behind the back fence.
    const float hw = cows ? 4.2f : 2.6f, hd = cows ? 2.8f : 2.f, hh = cows ? 2.2f : 1.5f;
    // Leaves a gap of 0.4 between the pen's back edge and the house front. For cows at depth 7 the
    // centre is 3.5 + 1.4 + 0.4 = 5.3.
    const float z = d * 0.5f + hd * 0.5f + 0.4f;
    MeshBuilder house;
    house.SetColor(Rgb(cows ? 0xB5483A : FarmPieces::kWall))
        .SetTransform({0.f, hh * 0.5f, 0.f})
        .Box({hw, hh, hd});
    // The door's centre is at half its own height, 0.36 against 0.72 of the wall, so it starts at
    // the ground for either house.
    house.SetColor(Rgb(FarmPieces::kWoodDark))
        .SetTransform({0.f, hh * 0.36f, -hd * 0.5f - 0.02f})
        .Box({hw * 0.32f, hh * 0.72f, 0.06f});
    if (cows) {
        house.SetColor(Rgb(0xF4EBDD));
        // Two crossed boards. They are centred on the door's outer face, so half their thickness
        // stands out from it.
        house.SetTransform({0.f, hh * 0.36f, -hd * 0.5f - 0.05f}, {0.f, 0.f, 45.f})
            .Box({0.08f, hh * 0.9f, 0.04f});
        house.SetTransform({0.f, hh * 0.36f, -hd * 0.5f - 0.05f}, {0.f, 0.f, -45.f})
            .Box({0.08f, hh * 0.9f, 0.04f});
    } else {
        // A ramp up to the hens' door.
        house.SetColor(Rgb(FarmPieces::kWood))
            .SetTransform({0.f, 0.2f, -hd * 0.5f - 0.5f}, {-20.f, 0.f, 0.f})
            .Box({0.5f, 0.05f, 1.1f});
    }
    FarmPieces::GableRoof(house, hw, hd, hh, 0.25f, cows ? 0xF4EBDD : FarmPieces::kRoof);
    GameObject* houseObject = FarmPieces::Visual("House", go->transform(), house.Build());
    // The house was modelled round its own origin on the ground, so this one move carries both the
    // mesh and the solid box added next.
    houseObject->transform()->SetLocalPosition({0.f, 0.f, z});
    FarmPieces::Solid(houseObject, {hw, hh, hd}, {0.f, hh * 0.5f, 0.f});
    return b.Build();
}

// cow: a large beast (cows and sheep) that walks slower and keeps more room; small models (hens
// and sheep) are drawn half as large again.
GameObject* MakeAnimal(const std::string& name, Transform* parent, const glm::vec3& at, bool cow,
                       bool smallModel, const std::shared_ptr<Mesh>& model,
                       const std::shared_ptr<Mesh>& sleep) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(at);
    GameObject* body = FarmPieces::Visual("Model", go->transform(), model);
    // Only the model child is scaled. The agent's size and the bubbles' height are set separately
    // and do not grow with it.
    if (smallModel) body->transform()->SetLocalScale(glm::vec3(1.5f));
    GameObject* fx = FarmPieces::Visual("Sleep", go->transform(), sleep);
    fx->transform()->SetLocalPosition({0.15f, cow ? 1.75f : 1.35f, 0.f});
    // Hidden at first; AnimalAutoMove receives it below as fxSleep.
    fx->SetActive(false);
    auto* agent = go->AddComponent<NavMeshAgent>();
    agent->speed = cow ? 1.1f : 1.4f;
    agent->angularSpeed = 240.f;
    agent->radius = cow ? 0.6f : 0.3f;
    agent->height = cow ? 1.6f : 0.9f;
    auto* move = go->AddComponent<AnimalAutoMove>();
    move->fxSleep = fx;
    move->_radius = cow ? 2.5f : 2.f;
    return go;
}

// Looks the id up as a row of the product list. With nine rows, 8 is the last that yields an icon;
// a missing DataManager or a row outside the list gives an empty string.
std::string IconOf(int idProduct) {
    const DataManager* data = DataManager::instance.Get();
    if (data && idProduct >= 0 && size_t(idProduct) < data->dataProduct.listProduct.size())
        return data->dataProduct.listProduct[size_t(idProduct)].icon;
    return "";
}

}  // namespace

GameObject* AnimalPenPrefab::Build(const Template& placement, Transform* parent) {
    const nlohmann::json& raw = placement.values();
    // Read straight from the JSON because PlacementValues needs the name for its label. Anything
    // but a string falls back to kName.
    const std::string name = raw.is_object() && raw.contains("name") && raw["name"].is_string()
                                 ? raw["name"].get<std::string>()
                                 : kName;
    const PlacementValues values(raw, "pen '" + name + "'");
    std::string animal = values.String("animal", "hen");
    if (animal != "hen" && animal != "cow" && animal != "sheep") {
        values.Warn("animal", animal, "\"hen\", \"cow\" or \"sheep\"", "\"hen\"");
        animal = "hen";
    }
    // Cows and sheep graze in a grassy pen with a barn; hens scratch in straw by their coop.
    const bool cows = animal != "hen";
    const bool sheep = animal == "sheep";
    const int count = values.Int("count", 3, 0, 12);
    const float w = values.Float("width", 7.f, 5.5f, 30.f);
    const float d = values.Float("depth", 7.f, 5.5f, 30.f);
    const std::string statusText = values.String("status", "hungry");
    const std::optional<StatusAnimal> status = ParseStatusAnimal(statusText);
    if (!status)
        Log::Warn("pen '", name, "': \"status\" is \"", statusText,
                  "\", not hungry, grow or harvest; using hungry");

    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));
    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // A margin on both sides: a pen 7 wide gets a zone of 7 + 3.6 = 10.6.
    zone->size = {w + 2.f * kZoneMargin, 2.f, d + 2.f * kZoneMargin};
    zone->center = {0.f, 1.f, 0.f};

    GameObject* pen = GameObject::Create("Pen", go->transform());
    pen->AddComponent<MeshRenderer>(PenMesh(pen, w, d, cows), Material::Create(glm::vec4(1.f)));
    GameObject* timer = FarmPieces::Timer(go->transform(), cows ? 3.2f : 2.6f);
    GameObject* produce = GameObject::Create("Produce", go->transform());
    GameObject* animals = GameObject::Create("Animals", go->transform());

    auto* controller = go->AddComponent<AnimalController>();
    controller->idFood = values.Int("idFood", 0, 0, 1 << 20);
    controller->foodNeed = values.Int("foodNeed", 3, 1, 1000);
    controller->idProduct = values.Int("idProduct", 8, 0, 1 << 20);
    // Needs idProduct set first, since the default icon is looked up from it.
    controller->iconHarvest = values.String("iconHarvest", IconOf(controller->idProduct));
    // An unreadable status was only warned about above; this is where it turns into hungry.
    controller->status = status.value_or(StatusAnimal::hungry);
    controller->objTimer = timer;
    controller->imgTime = timer->GetComponent<RadialFill>();
    controller->posProduct = produce->transform();
    controller->prefProduct = FarmPieces::ProduceTemplate(controller->idProduct);
    controller->collider = zone;

    // Sheep have to be tested first, because cows is also true for them.
    const std::shared_ptr<Mesh> model = sheep ? SheepMesh() : cows ? CowMesh() : HenMesh();
    const std::shared_ptr<Mesh> sleep = SleepMesh();
    for (int i = 0; i < count; ++i) {
        // Spread round the middle of the pen, each facing its own way.
        const float a = 6.2831853f * float(i) / float(std::max(count, 1)) + 0.4f;
        // The animals stand on an ellipse of 0.22 times the pen's size. With three in a 7 by 7 pen
        // the radius is 1.54 and the first, at angle 0.4, stands near x 1.42, z 0.60. The next
        // ones follow a third of a turn apart.
        const glm::vec3 at(std::cos(a) * w * 0.22f, 0.f, std::sin(a) * d * 0.22f);
        GameObject* beast = MakeAnimal((sheep  ? "Sheep"
                                        : cows ? "Cow"
                                               : "Hen") +
                                           std::to_string(i),
                                       animals->transform(), at, cows, !cows || sheep, model, sleep);
        // The heading turns along with the place on the ring: angle 0.4 is about 23 degrees, which
        // gives a yaw of about 113.
        beast->transform()->SetLocalEulerAngles({0.f, glm::degrees(a) + 90.f, 0.f});
        controller->listAnimal.push_back(beast->GetComponent<AnimalAutoMove>());
    }
    return go;
}

}  // namespace hm

/*
 * Turns a placement's values into a machine: a house with a counter, smoke, a timer, a trigger
 * zone and the controller that works them. The look name picks four colours for the house and
 * counter meshes, and the recipe list is checked entry by entry before the controller receives it.
 * Build makes the pieces first and wires the controller after them, since it keeps references to
 * the animator, smoke, timer, zone and counter spots. The front of the building faces -z.
 */
#include "game/prefabs/MachinePrefab.h"

#include <cmath>
#include <string>

#include <glm/glm.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/MeshBuilder.h"
#include "game/farm/MachineController.h"
#include "game/farm/RadialFill.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

using FarmPieces::Rgb;
using nlohmann::json;

// The house mesh, its collider, the roof, the smoke and the timer height are all placed from
// these, so a change here moves them together.
constexpr float kW = 4.4f, kD = 3.2f, kH = 2.4f;
// The counter's centre lies at z = -1.6 - 0.55 = -2.15. Its body is 0.7 deep, which leaves a gap
// of 0.2 to the house wall.
constexpr float kCounterZ = -kD * 0.5f - 0.55f, kCounterH = 0.8f;

struct Look {
    std::uint32_t wall, roof, trim, sign;
};

// Keep these names in step with LookOf. A name missing here is replaced by "bakery" with a
// warning, while one missing there gets the bakery colours without a word.
bool IsLook(const std::string& look) {
    for (const char* known : {"bakery", "popcorn", "dairy", "juicer", "loom", "beehouse"})
        if (look == known) return true;
    return false;
}

// The colours stand in the order of Look's fields: wall, roof, trim, sign. The last line serves
// "bakery" and whatever no line above matches.
Look LookOf(const std::string& look) {
    if (look == "popcorn") return {0xF6F1E6, 0xD63C3C, 0xD63C3C, 0xFFE066};
    if (look == "dairy") return {0xE8F1FA, 0x3D6FB5, 0x2E4F80, 0xFFFFFF};
    if (look == "juicer") return {0xFFF1D6, 0x4E9F3D, 0xF28C28, 0xFFD23F};
    if (look == "loom") return {0xEDE3F2, 0x7B4F9E, 0x5A3A78, 0xF2C6DE};
    if (look == "beehouse") return {0xF6D55C, 0x6B4423, 0x3A2A18, 0xFFF4C2};
    return {0xF0D7A8, 0x9A5B34, 0x7A4029, 0xE0A050};
}

std::shared_ptr<Mesh> HouseMesh(const Look& look, bool stripes) {
    MeshBuilder b;
    b.SetColor(Rgb(look.wall)).SetTransform({0.f, kH * 0.5f, 0.f}).Box({kW, kH, kD});
    // The wall ends at z = -1.6 and this is -1.63. Details are layered from here towards -z, so
    // the hatch's face at -1.665 covers the stripes' face at -1.65 instead of sharing a plane with
    // it.
    const float front = -kD * 0.5f - 0.03f;
    if (stripes) {
        b.SetColor(Rgb(look.trim));
        // For a width of 4.4 this gives six stripes, centred at x = -1.9, -1.1, -0.3, 0.5, 1.3 and
        // 2.1.
        for (float x = -kW * 0.5f + 0.3f; x < kW * 0.5f; x += 0.8f)
            b.SetTransform({x, kH * 0.5f, front}).Box({0.32f, kH, 0.04f});
    }
    // A wide serving hatch over the counter and a sign above it.
    b.SetColor(Rgb(0x3B2A20)).SetTransform({0.f, 1.35f, front - 0.01f}).Box({2.6f, 0.9f, 0.05f});
    b.SetColor(Rgb(look.trim)).SetTransform({0.f, 1.86f, front - 0.04f}).Box({2.9f, 0.14f, 0.08f});
    b.SetColor(Rgb(look.sign))
        .SetTransform({0.f, kH + 0.9f, front + 0.25f}, {-12.f, 0.f, 0.f})
        .Box({1.6f, 0.5f, 0.08f});
    FarmPieces::GableRoof(b, kW, kD, kH, 0.3f, look.roof);
    // The chimney the smoke comes from.
    b.SetColor(Rgb(0x8C8C8C)).SetTransform({kW * 0.3f, kH + 1.1f, kD * 0.15f}).Box({0.5f, 1.2f, 0.5f});
    return b.Build();
}

// The origin is on the ground under the counter's middle. Build moves the whole object to
// kCounterZ, so the collider and the spots on top are given relative to that point.
std::shared_ptr<Mesh> CounterMesh(const Look& look) {
    MeshBuilder b;
    b.SetColor(Rgb(FarmPieces::kWoodDark))
        .SetTransform({0.f, kCounterH * 0.5f, 0.f})
        .Box({3.4f, kCounterH, 0.7f});
    b.SetColor(Rgb(look.trim)).SetTransform({0.f, kCounterH + 0.03f, 0.f}).Box({3.5f, 0.06f, 0.8f});
    return b.Build();
}

// Three overlapping balls that widen upwards. The lowest reaches 0.3 below the origin, which Build
// allows for when it sets the smoke on the chimney.
std::shared_ptr<Mesh> SmokeMesh() {
    MeshBuilder b;
    b.SetColor(Rgb(0xE6E6E6));
    b.SetTransform({0.f, 0.f, 0.f}).Sphere(0.3f, 8, 6, true);
    b.SetTransform({0.15f, 0.45f, 0.05f}).Sphere(0.38f, 8, 6, true);
    b.SetTransform({-0.1f, 0.95f, -0.05f}).Sphere(0.46f, 8, 6, true);
    return b.Build();
}

// The recipes of the placement; the scene check reports what is left out here.
std::vector<ListProduce> Recipes(const PlacementValues& values, const std::string& who) {
    std::vector<ListProduce> recipes;
    const json* list = values.Find("recipes");
    if (!list) return recipes;
    if (!list->is_array()) {
        values.Warn("recipes", *list, "a list of recipes", "none");
        return recipes;
    }
    for (size_t r = 0; r < list->size(); ++r) {
        const json& raw = (*list)[r];
        const std::string where = who + ": \"recipes\"[" + std::to_string(r) + "]";
        // Only accepted recipes count towards the limit, so a rejected entry takes no slot and the
        // later ones move up: if entry 0 is dropped, entry 1 becomes recipe 0 and belongs to
        // "Spot0". The loop goes on after the limit so that each surplus entry is named in the
        // log.
        if (recipes.size() == size_t(MachineController::kMaxRecipes)) {
            Log::Warn(where, ": the panel shows ", MachineController::kMaxRecipes, " recipes; left out");
            continue;
        }
        if (!raw.is_object() || !raw.contains("idProduct") || !raw["idProduct"].is_number_integer()) {
            Log::Warn(where, ": no whole-number \"idProduct\"; left out");
            continue;
        }
        ListProduce recipe;
        recipe.idProduct = raw["idProduct"].get<int>();
        // A missing list becomes a null value, which fails the array test below and takes the same
        // way out as an empty list.
        const json materials = raw.contains("materials") ? raw["materials"] : json();
        bool usable = materials.is_array() && !materials.empty();
        // Stops at the first bad material. The whole recipe is then dropped, so none is kept with
        // only part of its cost.
        for (size_t m = 0; usable && m < materials.size(); ++m) {
            const json& item = materials[m];
            usable = item.is_object() && item.contains("id") && item["id"].is_number_integer() &&
                     item.contains("totalNeed") && item["totalNeed"].is_number_integer() &&
                     item["totalNeed"].get<int64_t>() >= 1 && item["totalNeed"].get<int64_t>() <= 1000;
            if (usable) recipe.itemMaterials.push_back({item["id"].get<int>(), item["totalNeed"].get<int>()});
        }
        if (!usable) {
            Log::Warn(where, ": \"materials\" needs one or more {\"id\", \"totalNeed\" 1..1000}; left out");
            continue;
        }
        recipe.prefProduct = FarmPieces::ProduceTemplate(recipe.idProduct);
        recipes.push_back(std::move(recipe));
    }
    return recipes;
}

}  // namespace

GameObject* MachinePrefab::Build(const Template& placement, Transform* parent) {
    const nlohmann::json& raw = placement.values();
    const std::string name = PlacementValues::NameOf(raw, kName);
    const std::string who = "machine '" + name + "'";
    const PlacementValues values(raw, who);
    std::string lookName = values.String("look", "bakery");
    // String() only makes sure that the value is a text, so an unknown look is caught here, before
    // the name selects colours and stripes.
    if (!IsLook(lookName)) {
        values.Warn("look", lookName,
                    "\"bakery\", \"popcorn\", \"dairy\", \"juicer\", \"loom\" or \"beehouse\"", "\"bakery\"");
        lookName = "bakery";
    }
    const Look look = LookOf(lookName);

    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));
    // House, Fx, Timer and Counter are created in this order to match the child numbers given in
    // the header.
    GameObject* house = GameObject::Create("House", go->transform());
    FarmPieces::Solid(house, {kW, kH, kD}, {0.f, kH * 0.5f, 0.f});
    GameObject* body = FarmPieces::Visual("Body", house->transform(), HouseMesh(look, lookName == "popcorn"));

    GameObject* fx = FarmPieces::Visual("Fx", go->transform(), SmokeMesh());
    // The chimney's top is at y = 2.4 + 1.1 + 0.6 = 4.1. The smoke's origin at 4.4 puts the bottom
    // of its lowest ball exactly there.
    fx->transform()->SetLocalPosition({kW * 0.3f, kH + 2.f, kD * 0.15f});
    GameObject* timer = FarmPieces::Timer(go->transform(), kH + 2.6f);
    GameObject* counter = FarmPieces::Visual("Counter", go->transform(), CounterMesh(look));
    counter->transform()->SetLocalPosition({0.f, 0.f, kCounterZ});
    FarmPieces::Solid(counter, {3.4f, kCounterH, 0.7f}, {0.f, kCounterH * 0.5f, 0.f});

    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {3.6f, 2.f, 2.4f};
    // The zone's centre is at z = -3.55, so it runs from -4.75 to -2.35 and reaches slightly past
    // the counter's front face at -2.5.
    zone->center = {0.f, 1.f, kCounterZ - 1.4f};

    // Working: the house puffs up and down and the smoke rises and turns.
    auto* anim = house->AddComponent<Animator>();
    // The bone is the visual "Body", not "House", so the solid box on the house keeps its size
    // while the walls puff.
    const int bone = anim->AddBone(body->transform());
    // The bone index is captured by value because the pose runs after Build has returned. Height
    // and width change in opposite directions, each by at most 3.5 percent.
    anim->AddPose(MachineController::kTriggerProduce, [bone](float t, Animator& a) {
        const float s = 0.035f * std::sin(t * 9.f);
        a.Scale(bone, {1.f - s, 1.f + s, 1.f - s});
    });
    anim->AddPose(MachineController::kTriggerIdle, [](float, Animator&) {});
    auto* smoke = fx->AddComponent<Animator>();
    const int puff = smoke->AddBone(fx->transform());
    smoke->AddMotion([puff](float t, Animator& a) {
        // The phase climbs from 0 to 1 every 1.6 units of t and starts again. At t = 2 it is 0.25,
        // giving a lift of 0.15 and a scale of 0.9. The turn uses t itself, so it does not jump
        // back with the phase.
        const float phase = std::fmod(t, 1.6f) / 1.6f;
        a.Move(puff, {0.f, phase * 0.6f, 0.f});
        a.Turn(puff, {0.f, t * 60.f, 0.f});
        a.Scale(puff, glm::vec3(0.8f + 0.4f * phase));
    });

    auto* machine = go->AddComponent<MachineController>();
    machine->IdNameMachine = values.Int("IdNameMachine", 0, 0, 1 << 20);
    machine->idProduct = values.Int("idProduct", 2, 0, 1 << 20);
    machine->listProduce = Recipes(values, who);
    machine->anim = anim;
    machine->objFx = fx;
    machine->objTimer = timer;
    machine->imgTime = timer->GetComponent<RadialFill>();
    machine->collider = zone;
    for (int i = 0; i < MachineController::kMaxRecipes; ++i) {
        GameObject* spot = GameObject::Create("Spot" + std::to_string(i), counter->transform());
        // Spots stand 0.8 apart from x = -1.2, so spot 3 is at 1.2. Their height of 0.86 is the
        // top face of the counter's trim slab.
        spot->transform()->SetLocalPosition({-1.2f + 0.8f * float(i), kCounterH + 0.06f, 0.f});
        machine->listPosProduct.push_back(spot->transform());
    }
    return go;
}

}  // namespace hm

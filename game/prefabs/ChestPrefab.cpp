/*
 * Builds a chest from a placement: a trigger zone and a solid box on the root, and below them a
 * turned body with the coloured boxes and a hinged lid. ChestOnMap on the root receives the body,
 * the lid and, for a chest that is not rewarded, the three colour variants. Body and lid are drawn
 * separately so that the lid can turn by itself.
 */
#include "game/prefabs/ChestPrefab.h"

#include <cmath>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/farm/ChestOnMap.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

// Box, lid, hinge and solid collider are all derived from these two sizes, so the chest can be
// resized here.
constexpr glm::vec3 kSize{1.3f, 0.75f, 0.9f};
constexpr float kLidHeight = 0.32f;
const glm::vec4 kGoldTrim{0.98f, 0.78f, 0.22f, 1.f};
const glm::vec4 kWood{0.62f, 0.38f, 0.20f, 1.f};
// The three colours a cycling chest shows; the bundle offers wear the same ones.
const glm::vec4 kColors[3] = {
    {0.90f, 0.30f, 0.26f, 1.f}, {0.27f, 0.58f, 0.92f, 1.f}, {0.60f, 0.40f, 0.86f, 1.f}};

void Draw(GameObject* go, const MeshBuilder& b) {
    go->AddComponent<MeshRenderer>(b.Build(), Material::Create(glm::vec4(1.f)));
}

// The box of a chest in its colour, with trim bands and a lock plate on the front (+Z).
GameObject* Variant(const std::string& name, Transform* body, glm::vec4 color) {
    GameObject* go = GameObject::Create(name, body);
    MeshBuilder b;
    b.SetColor(color).SetTransform({0.f, kSize.y * 0.5f, 0.f}).RoundedBox(kSize, 0.06f);
    b.SetColor(kGoldTrim);
    // The bands are 0.02 larger than the box in height and depth, so they stand out by 0.01 on
    // each face instead of flickering against it.
    for (float x : {-0.45f, 0.45f})
        b.SetTransform({x, kSize.y * 0.5f, 0.f}).Box({0.12f, kSize.y + 0.02f, kSize.z + 0.02f});
    b.SetTransform({0.f, kSize.y - 0.12f, kSize.z * 0.5f + 0.02f}).Box({0.26f, 0.3f, 0.06f});
    Draw(go, b);
    return go;
}

}  // namespace

GameObject* ChestPrefab::Build(const Template& placement, Transform* parent) {
    const nlohmann::json& raw = placement.values();
    const std::string name = raw.is_object() && raw.contains("name") && raw["name"].is_string()
                                 ? raw["name"].get<std::string>()
                                 : kName;
    const PlacementValues values(raw, "chest '" + name + "'");
    const bool rewarded = values.Bool("isRewardedChest", false);
    // Rounds to the nearest type, so 1.6 becomes 2.
    const int current = int(std::lround(values.Float("currentChest", 0.f, 0.f, 2.f)));

    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));
    auto* zone = go->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    zone->size = {3.4f, 2.f, 3.4f};
    zone->center = {0.f, 1.f, 0.f};
    auto* solid = go->AddComponent<BoxCollider>();
    // Covers box and closed lid: 0.75 + 0.32 = 1.07 high, centred at 0.535 to rest on the ground.
    solid->size = kSize + glm::vec3(0.f, kLidHeight, 0.f);
    solid->center = {0.f, (kSize.y + kLidHeight) * 0.5f, 0.f};

    // The front faces the camera, which looks along +Z: the body is turned half round.
    GameObject* body = GameObject::Create("Body", go->transform());
    body->transform()->SetLocalEulerAngles({0.f, 180.f, 0.f});
    auto* chest = go->AddComponent<ChestOnMap>();
    chest->chest = body->transform();
    chest->isRewardedChest = rewarded;
    chest->currentChest = ChestOnMap::ChestType(current);
    if (rewarded) {
        // Stays visible and is not added to chestVisuals, since a rewarded chest has just one
        // look.
        Variant("Color0", body->transform(), kWood);
    } else {
        for (int i = 0; i < 3; ++i) {
            GameObject* variant = Variant("Color" + std::to_string(i), body->transform(), kColors[i]);
            // All three start hidden, so none shows until one is switched on.
            variant->SetActive(false);
            chest->chestVisuals.emplace_back(variant);
        }
    }

    GameObject* lid = GameObject::Create("Lid", body->transform());
    // The pivot lies on the box's top rear edge. The shape is moved forward again by half the
    // depth, so the closed lid sits over the box while turning this object swings it about the
    // rear edge.
    lid->transform()->SetLocalPosition({0.f, kSize.y, -kSize.z * 0.5f});
    GameObject* lidShape = GameObject::Create("Shape", lid->transform());
    MeshBuilder b;
    b.SetColor(rewarded ? kWood : glm::vec4(0.50f, 0.31f, 0.17f, 1.f))
        .SetTransform({0.f, kLidHeight * 0.5f, kSize.z * 0.5f})
        .RoundedBox({kSize.x + 0.04f, kLidHeight, kSize.z + 0.04f}, 0.1f);
    b.SetColor(kGoldTrim);
    for (float x : {-0.45f, 0.45f})
        b.SetTransform({x, kLidHeight * 0.5f, kSize.z * 0.5f})
            .Box({0.13f, kLidHeight + 0.03f, kSize.z + 0.07f});
    Draw(lidShape, b);
    chest->chestLid = lid->transform();
    return go;
}

}  // namespace hm

/*
 * Holds the parts that farm prefabs share: coloured meshes, colliders, a timer ring, fences, roofs
 * and produce. PenFence and GableRoof add shapes to a MeshBuilder the caller owns and leave its
 * colour and transform changed, so the caller must set both again before drawing more. The other
 * helpers return finished meshes or objects. For produce, ProduceTemplate stores just a product
 * number; BuildProduce reads it back and ProduceMesh looks up the shape and colour in DataManager.
 */
#include "game/prefabs/FarmPieces.h"

#include <cmath>

#include <glm/glm.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "game/core/DataManager.h"
#include "game/farm/RadialFill.h"
#include "game/prefabs/PlacementValues.h"

namespace hm::FarmPieces {

// Expects 0xRRGGBB and ignores higher bits. 0x4A90D9 splits into 74, 144 and 217, giving about
// 0.29, 0.565 and 0.851.
glm::vec4 Rgb(std::uint32_t rgb, float alpha) {
    return {float((rgb >> 16) & 0xFF) / 255.f, float((rgb >> 8) & 0xFF) / 255.f, float(rgb & 0xFF) / 255.f,
            alpha};
}

// The white material lets the mesh's own colours show. It is created per object, so tinting one
// visual leaves the others alone.
GameObject* Visual(const std::string& name, Transform* parent, std::shared_ptr<Mesh> mesh) {
    GameObject* go = GameObject::Create(name, parent);
    go->AddComponent<MeshRenderer>(std::move(mesh), Material::Create(glm::vec4(1.f)));
    return go;
}

// Each call adds another box; it does not resize one that is already there.
void Solid(GameObject* go, const glm::vec3& size, const glm::vec3& center) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
}

GameObject* Timer(Transform* parent, float height) {
    GameObject* timer = GameObject::Create("Timer", parent);
    timer->transform()->SetLocalPosition({0.f, height, 0.f});
    // The ring comes first because the renderer below takes its mesh from it.
    auto* ring = timer->AddComponent<RadialFill>();
    auto material = Material::Create(glm::vec4(1.f), true);
    material->unlit = true;
    material->doubleSided = true;
    auto* renderer = timer->AddComponent<MeshRenderer>(ring->mesh(), material);
    renderer->castShadows = false;
    renderer->receiveShadows = false;
    // Starts hidden; whoever runs the timer has to activate it.
    timer->SetActive(false);
    return timer;
}

// Shapes go into b but colliders go straight onto go, so the mesh has to be shown in go's own
// space for the two to line up.
void PenFence(GameObject* go, MeshBuilder& b, float w, float d) {
    constexpr float kHeight = 0.8f;
    constexpr float kGap = 1.2f;
    auto side = [&](glm::vec3 center, float length, bool alongX) {
        // Rounding up keeps gaps at 1.2 or less: a length of 4 gives 4 + 1 = 5 posts, 1 apart. The
        // minimum of 2 also keeps the division by posts - 1 below from dividing by zero.
        const int posts = std::max(2, int(std::ceil(length / kGap)) + 1);
        b.SetColor(Rgb(kWoodDark));
        for (int i = 0; i < posts; ++i) {
            const float t = -length * 0.5f + length * float(i) / float(posts - 1);
            const glm::vec3 at = center + (alongX ? glm::vec3(t, 0.f, 0.f) : glm::vec3(0.f, 0.f, t));
            b.SetTransform(at + glm::vec3(0.f, kHeight * 0.5f, 0.f)).Box({0.14f, kHeight, 0.14f});
        }
        b.SetColor(Rgb(kWood));
        for (float y : {0.3f, 0.62f})
            b.SetTransform(center + glm::vec3(0.f, y, 0.f))
                .Box(alongX ? glm::vec3(length, 0.09f, 0.06f) : glm::vec3(0.06f, 0.09f, length));
        // The box reaches 0.15 past each end, half the thickness of the neighbouring side's box,
        // so the corners are closed.
        auto* box = go->AddComponent<BoxCollider>();
        box->size = alongX ? glm::vec3(length + 0.3f, 1.2f, 0.3f) : glm::vec3(0.3f, 1.2f, length + 0.3f);
        box->center = center + glm::vec3(0.f, 0.6f, 0.f);
    };
    // Sides along x and along z both place a post at their ends, so the corner posts coincide.
    side({0.f, 0.f, d * 0.5f}, w, true);
    side({0.f, 0.f, -d * 0.5f}, w, true);
    side({w * 0.5f, 0.f, 0.f}, d, false);
    side({-w * 0.5f, 0.f, 0.f}, d, false);
}

// The ridge runs along z at h + rise, and the eaves end at height h. With w = 4 and overhang =
// 0.5, half is 2.5 and rise 1.28, so each slab is about 2.81 long and tilted about 27 degrees.
void GableRoof(MeshBuilder& b, float w, float d, float h, float overhang, std::uint32_t color) {
    const float half = w * 0.5f + overhang;
    const float rise = w * 0.32f;
    const float slope = std::sqrt(half * half + rise * rise);
    const float angle = glm::degrees(std::atan2(rise, half));
    b.SetColor(Rgb(color));
    b.SetTransform({-half * 0.5f, h + rise * 0.5f, 0.f}, {0.f, 0.f, angle}, glm::vec3(1.f))
        .Box({slope, 0.12f, d + 2.f * overhang});
    b.SetTransform({half * 0.5f, h + rise * 0.5f, 0.f}, {0.f, 0.f, -angle}, glm::vec3(1.f))
        .Box({slope, 0.12f, d + 2.f * overhang});
    // The gable ends: a triangle of wall under each end of the roof, as a squashed box turned 45°.
    b.SetColor(Rgb(kWall));
    // Centred 0.05 inside the end and 0.08 thick, the piece stops 0.01 short of d / 2 and does not
    // flicker against a wall face there.
    for (float z : {d * 0.5f - 0.05f, -d * 0.5f + 0.05f})
        b.SetTransform({0.f, h, z}, {0.f, 0.f, 45.f}, {w * 0.5f * 0.7071f * 2.f, rise * 0.7071f * 2.f, 1.f})
            .Box({0.7071f, 0.7071f, 0.08f});
}

// Built at a radius of 1, so the object's scale sets the ring's size. Both parts are lifted
// slightly to stay clear of the ground.
std::shared_ptr<Mesh> DoorCircleMesh() {
    MeshBuilder b;
    b.SetColor(Rgb(0xFFFFFF)).SetTransform({0.f, 0.03f, 0.f}).Torus(1.f, 0.08f, 32, 4);
    b.SetColor(Rgb(0xFFE9A8)).SetTransform({0.f, 0.02f, 0.f}).Cylinder(0.9f, 0.02f, 32);
    return b.Build();
}

// Without a DataManager, or with a number outside the product table, the result is a cream sphere.
// The table is read during the call, so it must be loaded by then.
std::shared_ptr<Mesh> ProduceMesh(int idProduct) {
    std::string mesh = "sphere";
    std::uint32_t color = 0xFFF3D6;
    if (const DataManager* data = DataManager::instance.Get();
        data && idProduct >= 0 && size_t(idProduct) < data->dataProduct.listProduct.size()) {
        const ItemProduct& row = data->dataProduct.listProduct[size_t(idProduct)];
        mesh = row.mesh;
        color = row.mat_product;
    }
    MeshBuilder b;
    b.SetColor(Rgb(color));
    if (mesh == "sheaf") {
        // A sheaf: stalks bound in the middle, ears at the top.
        for (int i = 0; i < 5; ++i) {
            // Stalks run from x = -0.1 tilted 16 degrees to x = 0.1 tilted -16, fanning outwards.
            // The factor 1.8 below moves the ears out to follow that lean.
            const float x = 0.05f * float(i - 2);
            b.SetTransform({x, 0.2f, 0.f}, {0.f, 0.f, -8.f * float(i - 2)}).Cylinder(0.018f, 0.4f, 5, true);
            b.SetTransform({x * 1.8f, 0.45f, 0.f}, {0.f, 0.f, -8.f * float(i - 2)})
                .Capsule(0.045f, 0.18f, 6, 2, true);
        }
        b.SetColor(Rgb(0xA0703C)).SetTransform({0.f, 0.2f, 0.f}).Cylinder(0.11f, 0.05f, 10, true);
    } else if (mesh == "capsule") {
        // An egg: a little taller than wide, lying a bit on its side.
        b.SetTransform({0.f, 0.2f, 0.f}, {0.f, 0.f, 20.f}, {0.8f, 1.f, 0.8f}).Capsule(0.16f, 0.42f, 10, 3);
    } else if (mesh == "cylinder") {
        // A bottle with a blue cap.
        b.SetTransform({0.f, 0.22f, 0.f}).Cylinder(0.15f, 0.44f, 10);
        b.SetTransform({0.f, 0.5f, 0.f}).Cylinder(0.08f, 0.14f, 8);
        b.SetColor(Rgb(0x4A90D9)).SetTransform({0.f, 0.6f, 0.f}).Cylinder(0.09f, 0.07f, 8);
    } else if (mesh == "cube") {
        b.SetTransform({0.f, 0.17f, 0.f}).RoundedBox(glm::vec3(0.34f), 0.05f);
    } else if (mesh == "cone") {
        b.SetTransform({0.f, 0.2f, 0.f}, {180.f, 0.f, 0.f}).Cone(0.16f, 0.4f, 8, true);
    } else {
        // Unknown mesh names end up here too. The leaf stays green whatever the product's colour.
        b.SetTransform({0.f, 0.2f, 0.f}).Sphere(0.2f, 10, 8);
        b.SetColor(Rgb(0x5E9E32))
            .SetTransform({0.03f, 0.42f, 0.f}, {0.f, 0.f, -30.f}, {0.14f, 0.03f, 0.07f})
            .Sphere(1.f, 6, 4, true);
    }
    return b.Build();
}

GameObject* BuildProduce(const Template& placement, Transform* parent) {
    const PlacementValues values(placement.values(), "produce");
    // The upper limit is only a broad bound; ProduceMesh checks the number against the real table
    // size.
    const int idProduct = values.Int("idProduct", 0, 0, 1 << 20);
    GameObject* go = GameObject::Create(kProduce, parent);
    Visual("Model", go->transform(), ProduceMesh(idProduct));
    return go;
}

// The key must match the one BuildProduce reads, or it would fall back to product 0.
Template ProduceTemplate(int idProduct) {
    return Template(kProduce, &BuildProduce, nlohmann::json{{"idProduct", idProduct}});
}

}  // namespace hm::FarmPieces

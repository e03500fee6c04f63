/*
 * Fills a world with a fixed display: ground, a grid of primitive meshes, two trees and a cottage,
 * flat ring and disc sprites, two particle systems and a camera. Cottage and Tree each join
 * coloured parts into one mesh with a MeshBuilder, and Place turns a mesh into a positioned
 * object. BuildGalleryScene opens a build scope on the world first and then creates its objects
 * one after another. Positions are hand-set in one shared space with the ground at y 0, so moving
 * one exhibit can make it cover another.
 */
#include "app/engine-gallery/Gallery.h"

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/World.h"
#include "engine/render/Animator.h"
#include "engine/render/Camera.h"
#include "engine/render/CameraRig.h"
#include "engine/render/Light.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/render/VirtualCamera.h"

using namespace hm;

namespace {

const glm::vec4 kGrass{0.52f, 0.75f, 0.38f, 1.f};
const glm::vec4 kSoil{0.62f, 0.42f, 0.26f, 1.f};
const glm::vec4 kWood{0.64f, 0.45f, 0.28f, 1.f};
const glm::vec4 kWall{0.97f, 0.94f, 0.86f, 1.f};
const glm::vec4 kRoof{0.86f, 0.30f, 0.24f, 1.f};
const glm::vec4 kLeaf{0.35f, 0.66f, 0.30f, 1.f};

// Takes no world, so it has to be called while a World::BuildScope is open, as in
// BuildGalleryScene. The pointer comes back so that a caller can chain a rotation or scale onto
// the new object. Without a material argument the renderer is given null.
GameObject* Place(const char* name, std::shared_ptr<Mesh> mesh, const glm::vec3& pos,
                  std::shared_ptr<Material> material = nullptr) {
    GameObject* go = GameObject::Create(name);
    go->AddComponent<MeshRenderer>(std::move(mesh), std::move(material));
    go->transform()->SetPosition(pos);
    return go;
}

// A whitewashed cottage with a red roof, in one mesh.
std::shared_ptr<Mesh> Cottage() {
    MeshBuilder b;
    // A box 1.6 high centred at 0.8 stands exactly on y 0, so the cottage can be placed with its
    // origin on the ground.
    b.SetColor(kWall).SetTransform({0.f, 0.8f, 0.f}).RoundedBox({2.4f, 1.6f, 2.f}, 0.08f);
    // With 4 sides the cone is a pyramid, and the 45 degree turn lines its base up with the walls.
    // A radius of 1.95 gives a square base about 2.76 wide, which overhangs the 2.4 by 2 walls on
    // every side.
    b.SetColor(kRoof)
        .SetTransform({0.f, 2.05f, 0.f}, {0.f, 45.f, 0.f}, {1.f, 1.f, 1.f})
        .Cone(1.95f, 1.1f, 4, true);
    // The front wall is at z -1. The door is centred at -1.01 and 0.05 thick, so its face reaches
    // -1.035 and stands clear of the wall instead of flickering in the same plane. The window
    // below works the same way.
    b.SetColor(kWood).SetTransform({0.f, 0.55f, -1.01f}).Box({0.55f, 1.1f, 0.05f});
    b.SetColor({0.55f, 0.75f, 0.95f, 1.f}).SetTransform({0.75f, 1.0f, -1.01f}).Box({0.45f, 0.45f, 0.04f});
    return b.Build();
}

std::shared_ptr<Mesh> Tree() {
    MeshBuilder b;
    b.SetColor(kWood).SetTransform({0.f, 0.6f, 0.f}).Cylinder(0.16f, 1.2f, 7, true);
    // The crown spans y 0.9 to 2.5 and the trunk ends at 1.2, so the two overlap and leave no gap.
    b.SetColor(kLeaf).SetTransform({0.f, 1.7f, 0.f}).Sphere(0.8f, 8, 6, true);
    b.SetColor({0.40f, 0.72f, 0.33f, 1.f}).SetTransform({0.35f, 2.2f, 0.1f}).Sphere(0.5f, 7, 5, true);
    return b.Build();
}

}  // namespace

void BuildGalleryScene(World& world) {
    // Must come before the first GameObject::Create, since those calls don't name a world; it
    // stays open until the function returns.
    World::BuildScope build(world);

    GameObject* sun = GameObject::Create("Sun");
    sun->AddComponent<Light>();
    sun->transform()->SetEulerAngles({50.f, 35.f, 0.f});

    Place("Ground", MeshBuilder().SetColor(kGrass).Plane({60.f, 60.f}).Build(), {0.f, 0.f, 0.f});
    Place("Field", MeshBuilder().SetColor(kSoil).Box({4.f, 0.12f, 2.4f}).Build(), {2.6f, 0.06f, 3.6f});

    // Every primitive in two rows.
    struct Shape {
        const char* name;
        std::shared_ptr<Mesh> mesh;
    };
    // The order here decides the place in the grid: the first four entries form one row, the last
    // four the next.
    const Shape shapes[] = {
        {"Box", Primitives::Box(glm::vec3(1.f), {0.95f, 0.75f, 0.30f, 1.f})},
        {"RoundedBox", Primitives::RoundedBox(glm::vec3(1.f), 0.2f, {0.40f, 0.65f, 0.95f, 1.f})},
        {"Cylinder", Primitives::Cylinder(0.5f, 1.f, {0.90f, 0.45f, 0.55f, 1.f})},
        {"Cone", Primitives::Cone(0.5f, 1.f, {0.55f, 0.85f, 0.50f, 1.f})},
        {"Sphere", Primitives::Sphere(0.5f, {0.98f, 0.60f, 0.25f, 1.f})},
        {"FacetedSphere",
         MeshBuilder().SetColor({0.70f, 0.55f, 0.90f, 1.f}).Sphere(0.5f, 8, 6, true).Build()},
        {"Torus", Primitives::Torus(0.4f, 0.14f, {0.95f, 0.85f, 0.35f, 1.f})},
        {"Capsule", Primitives::Capsule(0.3f, 1.f, {0.45f, 0.80f, 0.80f, 1.f})},
    };
    // The bound of 8 is written by hand and must match the array. Remainder gives the column and
    // quotient the row: i = 5 is column 1, row 1, so x = -2.85 + 1.9 = -0.95 and z = -1.2 + 2.1 =
    // 0.9.
    for (int i = 0; i < 8; ++i) {
        float x = -2.85f + float(i % 4) * 1.9f, z = -1.2f + float(i / 4) * 2.1f;
        GameObject* go = Place(shapes[i].name, shapes[i].mesh, {x, 0.55f, z});
        // Wrapping the literal in std::string compares the characters; two plain const char
        // pointers would compare addresses.
        if (shapes[i].name == std::string("Torus")) go->transform()->SetEulerAngles({60.f, 0.f, 0.f});
    }
    // Raised 0.02 above the ground plane, because two surfaces at the same height would flicker.
    // The ring and disc sprites further down use the same height.
    Place("Plane", Primitives::Plane({1.2f, 1.2f}, {0.9f, 0.9f, 0.95f, 1.f}), {-2.85f, 0.02f, 3.2f});

    Place("Cottage", Cottage(), {-2.2f, 0.f, 6.8f})->transform()->SetEulerAngles({0.f, 20.f, 0.f});
    Place("Tree", Tree(), {3.6f, 0.f, 7.2f});
    Place("Tree", Tree(), {5.6f, 0.f, 1.0f})->transform()->SetLocalScale(glm::vec3(0.8f));

    // The see-through look comes from the material's alpha of 0.45; the sphere's own colour stays
    // opaque.
    Place("Glass", Primitives::Sphere(0.6f, {0.6f, 0.85f, 1.f, 1.f}), {0.f, 1.9f, 2.2f},
          Material::Create({1.f, 1.f, 1.f, 0.45f}, true));

    GameObject* circle = GameObject::Create("DoorCircle");
    auto* ring = circle->AddComponent<SpriteRenderer>();
    ring->shape = BillboardShape::Ring;
    ring->size = glm::vec2(1.6f);
    ring->color = {1.f, 1.f, 1.f, 0.9f};
    circle->transform()->SetPosition({-2.2f, 0.02f, 5.0f});
    GameObject* dot = GameObject::Create("Marker");
    auto* disc = dot->AddComponent<SpriteRenderer>();
    disc->shape = BillboardShape::Circle;
    disc->size = glm::vec2(1.2f);
    disc->color = {1.f, 0.85f, 0.2f, 0.7f};
    dot->transform()->SetPosition({0.f, 0.02f, 2.2f});

    // A burst of gold sparkles and a fountain of little cubes.
    GameObject* burst = GameObject::Create("Burst");
    burst->transform()->SetPosition({2.6f, 0.4f, 3.6f});
    // Turning -90 degrees about x points the object's local +z axis straight up, so the particles
    // rise from the field. The cube fountain is turned the same way.
    burst->transform()->SetEulerAngles({-90.f, 0.f, 0.f});
    auto* ps = burst->AddComponent<ParticleSystem>();
    ps->randomSeed = 7;
    ps->main.looping = true;
    ps->main.duration = 1.5f;
    ps->main.startLifetime = {0.8f, 1.4f};
    ps->main.startSpeed = {3.f, 5.f};
    ps->main.startSize = {0.15f, 0.3f};
    ps->main.startColor = {1.f, 0.85f, 0.3f, 1.f};
    ps->main.gravityModifier = 0.6f;
    ps->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // With no steady rate, particles come from the burst alone: 40 at time 0 of each 1.5 second
    // loop. The longest lifetime is 1.4 seconds, so one burst has gone before the next starts.
    ps->emission.rateOverTime = 0.f;
    ps->emission.bursts = {{0.f, 40}};
    ps->shape.angle = 35.f;
    ps->shape.radius = 0.3f;
    ps->colorOverLifetime.enabled = true;
    ps->sizeOverLifetime.enabled = true;
    ps->sizeOverLifetime.start = 1.f;
    ps->sizeOverLifetime.end = 0.3f;
    ps->renderer.additive = true;

    GameObject* cubes = GameObject::Create("Cubes");
    cubes->transform()->SetPosition({1.2f, 0.3f, 3.6f});
    cubes->transform()->SetEulerAngles({-90.f, 0.f, 0.f});
    auto* cs = cubes->AddComponent<ParticleSystem>();
    cs->randomSeed = 11;
    cs->main.startLifetime = {1.2f, 1.6f};
    cs->main.startSpeed = {3.f, 4.f};
    cs->main.startSize = {0.12f, 0.2f};
    cs->main.angularVelocity = {90.f, 360.f};
    cs->main.gravityModifier = 0.8f;
    cs->main.simulationSpace = ParticleSystem::SimulationSpace::World;
    // At 18 cubes a second, living 1.2 to 1.6 seconds, about 25 are in the air once the fountain
    // has settled.
    cs->emission.rateOverTime = 18.f;
    cs->shape.angle = 20.f;
    cs->shape.radius = 0.1f;
    cs->renderer.mode = ParticleSystem::RendererModule::Mode::Mesh;
    cs->renderer.mesh = Primitives::Box(glm::vec3(1.f), {0.95f, 0.55f, 0.65f, 1.f});

    GameObject* cam = GameObject::Create("Main Camera");
    cam->tag = "MainCamera";
    cam->AddComponent<Camera>();
    cam->AddComponent<CameraRig>();
    GameObject* focus = GameObject::Create("Focus");
    focus->transform()->SetPosition({0.2f, 0.f, 2.9f});
    GameObject* view = GameObject::Create("Follow View");
    auto* vcam = view->AddComponent<VirtualCamera>();
    // Following and looking at the same point keeps the focus centred. The offset puts the view at
    // (0.2, 14, -9.6), about 18.8 units away and looking down at roughly 48 degrees, from the side
    // the cottage door faces.
    vcam->follow = focus->transform();
    vcam->lookAt = focus->transform();
    vcam->followOffset = {0.f, 14.f, -12.5f};
    vcam->fieldOfView = 48.f;
}

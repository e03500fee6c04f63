/*
 * Builds the customers and their manager in code, with meshes put together from primitive shapes.
 * Build draws a set of looks from a running counter, creates the body parts as a tree of pivots,
 * registers those pivots as bones and gives the Animator motions computed from time and the
 * agent's speed. It then hands the finished pieces to the CustomerController. BuildManager reads
 * waiting and spawn points from a placement and gives its manager a Template that leads back to
 * Build, so customers are made from there later.
 */
#include "game/prefabs/CustomerPrefab.h"

#include <algorithm>
#include <cmath>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/farm/CircleArea.h"
#include "game/farm/CustomerController.h"
#include "game/farm/CustomerManager.h"
#include "game/prefabs/FarmPieces.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

using FarmPieces::Rgb;

// Height of the hip joints. A shoe's underside lies 0.52 + 0.065 = 0.585 below the joint, so the
// soles end at about ground level; a change to LegMesh's length needs a matching change here.
constexpr float kHip = 0.58f;
constexpr float kStride = 9.f;  // radians of the walk cycle per second at full speed
constexpr float kFidgetSeconds = 1.6f;
constexpr char32_t kTick = 0x2705;

// The bound comes from the header's kClothes: one colour too many fails to compile, while one too
// few would silently leave a zero, which is black.
constexpr std::uint32_t kClothColors[CustomerPrefab::kClothes] = {0xE85D4A, 0x4A90D9, 0x5DBB63,
                                                                  0xF2C14E, 0x9B6FD6, 0x3FB8AF};
constexpr std::uint32_t kSkins[] = {0xFFD2A8, 0xE9B58C, 0xC68B62, 0x8D5A3B};
constexpr std::uint32_t kHairs[] = {0x3B2A20, 0xE0B654, 0x8C4A2F, 0x1E1B1A, 0xB8B8B8};
constexpr std::uint32_t kTrousers[] = {0x3E5C8A, 0x5A4636, 0x2F3B45, 0x7A8C5A};

// Each customer built looks a little different from the one before.
struct Looks {
    glm::vec4 skin, hair, trousers;
    int hairStyle;  // 0 short, 1 bun, 2 cap
    float build;    // width of the body
};

// One counter walks the tables with different multipliers, so the traits do not simply advance
// side by side. Customer 0 gets skin 0, hair 1, trousers 2, short hair and build 1; customer 1
// gets skin 1, hair 4, trousers 3, a bun and build 1.08. The looks depend on the order of
// building, not on the placement.
Looks NextLooks() {
    static unsigned count = 0;
    const unsigned n = count++;
    // A multiplier must share no factor with its table's length, or entries are missed: with six
    // hair colours instead of five, n * 3 + 1 would only reach entries 1 and 4.
    return {Rgb(kSkins[n % std::size(kSkins)]), Rgb(kHairs[(n * 3 + 1) % std::size(kHairs)]),
            Rgb(kTrousers[(n * 5 + 2) % std::size(kTrousers)]), int(n % 3), 1.f + 0.08f * float((n * 7) % 3)};
}

// The part's origin is the joint it turns about, so meshes are modelled hanging from or rising
// above zero. An empty builder gives a bare pivot without a renderer.
GameObject* Part(const char* name, Transform* parent, const glm::vec3& local, const MeshBuilder& mesh) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    if (!mesh.empty()) go->AddComponent<MeshRenderer>(mesh.Build(), nullptr);
    return go;
}

// White, so that the material's colour (one of Mat_Random) is the colour of the clothes.
MeshBuilder ClothesMesh(float build) {
    MeshBuilder b;
    b.SetColor(glm::vec4(1.f));
    b.SetTransform({0.f, 0.3f, 0.f}).RoundedBox({0.5f * build, 0.56f, 0.32f}, 0.12f);
    // Shoulder caps, at the same 0.3 * build as the arm pivots in Build; the two must stay equal
    // or the arms come away from the clothes.
    for (float side : {-1.f, 1.f}) b.SetTransform({0.3f * side * build, 0.5f, 0.f}).Sphere(0.1f, 10, 8);
    // Light grey rather than white, so the collar comes out as a darker tone of whichever clothes
    // colour is chosen.
    b.SetColor(glm::vec4(0.85f, 0.85f, 0.85f, 1.f)).SetTransform({0.f, 0.56f, 0.f}).Torus(0.1f, 0.03f, 12, 4);
    return b;
}

// The mesh of "Body" itself. Neck and belt are kept out of ClothesMesh because they have colours
// of their own that the clothes material must not tint.
MeshBuilder NeckMesh(const Looks& l) {
    MeshBuilder b;
    b.SetColor(l.skin).SetTransform({0.f, 0.6f, 0.f}).Cylinder(0.08f, 0.1f, 10);
    b.SetColor(Rgb(0x4A3A2C))
        .SetTransform({0.f, 0.04f, 0.f})
        .RoundedBox({0.5f * l.build, 0.1f, 0.34f}, 0.04f);
    return b;
}

MeshBuilder HeadMesh(const Looks& l) {
    constexpr float r = 0.25f;
    MeshBuilder b;
    b.SetColor(l.skin).SetTransform({0.f, 0.2f, 0.f}).Sphere(r, 16, 10);
    // The nose, centred on the front of the head sphere so that about half of it sticks out; the
    // face therefore looks along +z.
    b.SetColor(l.skin * glm::vec4(0.95f, 0.88f, 0.85f, 1.f))
        .SetTransform({0.f, 0.17f, r})
        .Sphere(0.045f, 8, 6);
    for (float side : {-1.f, 1.f})
        b.SetColor(Rgb(0x22170F))
            .SetTransform({0.085f * side, 0.24f, 0.225f}, glm::vec3(0.f), {1.f, 1.3f, 0.6f})
            .Sphere(0.035f, 8, 6);
    // A second sphere moved 0.05 up and 0.05 back. On top it reaches 0.47 against the head's 0.45
    // and so covers it, while in front it ends at z 0.20, behind the face, and leaves the face
    // clear.
    b.SetColor(l.hair)
        .SetTransform({0.f, 0.25f, -0.05f}, glm::vec3(0.f), {1.05f, 0.88f, 1.f})
        .Sphere(r, 14, 8);
    // The colour set on the builder stays in force, so the bun takes the hair's colour, just as
    // the cap's brim below takes the cap's.
    if (l.hairStyle == 1) b.SetTransform({0.f, 0.47f, -0.12f}).Sphere(0.12f, 10, 8);
    if (l.hairStyle == 2) {
        b.SetColor(Rgb(0xF4EBDD)).SetTransform({0.f, 0.4f, 0.f}).Cylinder(0.26f, 0.12f, 14);
        b.SetTransform({0.f, 0.36f, 0.2f}, {-8.f, 0.f, 0.f}).Box({0.34f, 0.03f, 0.22f});
    }
    return b;
}

// Hangs down from the shoulder at the origin, so a turn about X swings the arm forwards and back.
MeshBuilder ArmMesh(const Looks& l) {
    MeshBuilder b;
    b.SetColor(l.skin).SetTransform({0.f, -0.2f, 0.f}).Capsule(0.065f, 0.36f, 10);
    b.SetColor(l.skin).SetTransform({0.f, -0.38f, 0.f}).Sphere(0.07f, 10, 6);
    return b;
}

MeshBuilder LegMesh(const Looks& l) {
    MeshBuilder b;
    b.SetColor(l.trousers).SetTransform({0.f, -0.22f, 0.f}).RoundedBox({0.19f, 0.44f, 0.2f}, 0.06f);
    b.SetColor(Rgb(0x3A2A1E)).SetTransform({0.f, -0.52f, 0.04f}).RoundedBox({0.21f, 0.13f, 0.3f}, 0.05f);
    return b;
}

// Indexes returned by the Animator's AddBone. Build fills them by position, so reordering these
// fields without reordering that list would animate the wrong limbs.
struct Bones {
    int model, body, head, armL, armR, legL, legR;
};

// Walking from the agent's speed (legs and arms swing, the body bobs), a breath while standing,
// a happy hop or a sad slouch on the way home, and the idle fidgets picked by "rd".
void AddAnimation(Animator& a, const Bones& b, Ref<NavMeshAgent> agent) {
    // The indexes are copied and the agent is held by Ref, so the closure needs nothing from
    // Build's locals. Without an agent, or with speed 0, the pace is 0 and the figure just stands
    // breathing.
    a.AddMotion([b, agent](float t, Animator& an) {
        const NavMeshAgent* walker = agent.Get();
        const float pace =
            walker && walker->speed > 0.f ? glm::length(walker->velocity()) / walker->speed : 0.f;
        // How far the walk replaces the idle motion. At half of the agent's 2.8 speed v is 0.5:
        // the legs swing 17° instead of 34° and the breathing runs at half strength. Overshoot
        // past full speed is cut to 1.
        const float v = std::clamp(pace, 0.f, 1.f);
        // The rhythm is the same at any pace, one cycle in 2π / 9 ≈ 0.7 s; only the size of the
        // swing follows v.
        const float s = std::sin(t * kStride);
        an.Turn(b.legL, {-34.f * v * s, 0.f, 0.f});
        an.Turn(b.legR, {34.f * v * s, 0.f, 0.f});
        // Each arm swings against the leg on its own side, with a constant 6° that holds it away
        // from the body.
        an.Turn(b.armL, {30.f * v * s, 0.f, -6.f});
        an.Turn(b.armR, {-30.f * v * s, 0.f, 6.f});
        // The absolute value gives two rises per cycle, highest when the legs pass each other and
        // lowest at full stride.
        an.Move(b.model, {0.f, 0.06f * v * std::abs(std::cos(t * kStride)), 0.f});
        const float idle = 1.f - v;
        an.Scale(b.body, {1.f, 1.f + 0.025f * idle * std::sin(t * 2.4f), 1.f});
        an.Turn(b.head, {0.f, 6.f * idle * std::sin(t * 0.7f), 0.f});
    });
    // The motion above does all the work in these two states, so their poses add nothing.
    for (const char* still : {"move", "idle"}) a.AddPose(still, [](float, Animator&) {});
    a.AddPose("movehappy", [b](float t, Animator& an) {
        // One hop takes π / 6 ≈ 0.52 s and rises 0.08.
        an.Move(b.model, {0.f, 0.08f * std::abs(std::sin(t * 6.f)), 0.f});
        an.Turn(b.head, {-12.f, 0.f, 0.f});
        an.Turn(b.armR, {0.f, 0.f, 40.f + 25.f * std::sin(t * 8.f)});
    });
    a.AddPose("movesad", [b](float, Animator& an) {
        an.Turn(b.head, {22.f, 0.f, 0.f});
        an.Turn(b.body, {10.f, 0.f, 0.f});
        an.Turn(b.armL, {10.f, 0.f, 4.f});
        an.Turn(b.armR, {10.f, 0.f, -4.f});
    });
    // One pose holds the three fidgets. Once t is past kFidgetSeconds it adds nothing, leaving the
    // figure to the motion above.
    a.AddPose("actionrd", [b](float t, Animator& an) {
        if (t > kFidgetSeconds) return;
        // Runs 0, 1, 0 at t = 0, 0.8 and 1.6 s. Each turn below is multiplied by it, so a fidget
        // starts and ends in the resting position without a jump.
        const float in = std::sin(glm::pi<float>() * t / kFidgetSeconds);  // eases in and out
        const float rd = an.GetFloat("rd");
        // The bounds split 0 to 1 into a quarter, a half and a quarter; exactly 0.25 is already a
        // look around and exactly 0.75 a stretch.
        if (rd < 0.25f) {  // a wave
            an.Turn(b.armR, {0.f, 0.f, 150.f * in + 15.f * in * std::sin(t * 14.f)});
        } else if (rd < 0.75f) {  // a look around
            an.Turn(b.head, {0.f, 45.f * in * std::sin(t * 4.f), 0.f});
        } else {  // a stretch on tiptoe
            an.Turn(b.armL, {-160.f * in, 0.f, 0.f});
            an.Turn(b.armR, {-160.f * in, 0.f, 0.f});
            an.Move(b.model, {0.f, 0.06f * in, 0.f});
        }
    });
}

SpriteRenderer* Backing(GameObject* go, BillboardShape shape, glm::vec2 size) {
    auto* sprite = go->AddComponent<SpriteRenderer>();
    sprite->facing = SpriteRenderer::Facing::Billboard;
    sprite->shape = shape;
    sprite->size = size;
    return sprite;
}

WorldText* Label(const char* name, Transform* parent, float size, glm::vec2 offset) {
    GameObject* go = GameObject::Create(name, parent);
    auto* text = go->AddComponent<WorldText>();
    text->size = size;
    text->offset = offset;
    return text;
}

// The ring under a waiting customer's feet, as wide as the zone that opens the customer panel.
std::shared_ptr<Mesh> RingMesh() {
    MeshBuilder b;
    // Radius 0.85 plus the tube's 0.06 gives 0.91, against the trigger box's half width of 0.9 in
    // Build; change them together.
    b.SetTransform({0.f, 0.03f, 0.f}).Torus(0.85f, 0.06f, 32, 4);
    return b.Build();
}

}  // namespace

GameObject* CustomerPrefab::Build(const Template& /*placement*/, Transform* parent) {
    // Drawn once per customer and shared by the part meshes, so that build and colours agree.
    const Looks looks = NextLooks();
    GameObject* root = GameObject::Create(kName, parent);
    auto* agent = root->AddComponent<NavMeshAgent>();
    agent->speed = 2.8f;
    agent->angularSpeed = 360.f;
    agent->radius = 0.35f;
    agent->height = 1.7f;
    auto* zone = root->AddComponent<BoxCollider>();
    zone->isTrigger = true;
    // With the centre at y = 1 the box stands on the ground and reaches up to 2.
    zone->size = {1.8f, 2.f, 1.8f};
    zone->center = {0.f, 1.f, 0.f};
    auto* anim = root->AddComponent<Animator>();
    GameObject* ring = FarmPieces::Visual("Circle", root->transform(), RingMesh());
    auto* ringRenderer = ring->GetComponent<MeshRenderer>();
    ringRenderer->castShadows = false;
    root->AddComponent<CircleArea>()->objCircle = ringRenderer;

    // The bob and the hops move this object, so the ring, the bubble and the agent on the root
    // stay level.
    GameObject* model = GameObject::Create("Model", root->transform());
    GameObject* body = Part("Body", model->transform(), {0.f, kHip, 0.f}, NeckMesh(looks));
    GameObject* clothes = Part("Clothes", body->transform(), glm::vec3(0.f), ClothesMesh(looks.build));
    GameObject* head = Part("Head", body->transform(), {0.f, 0.62f, 0.f}, HeadMesh(looks));
    const float shoulder = 0.3f * looks.build;
    GameObject* armL = Part("ArmL", body->transform(), {-shoulder, 0.5f, 0.f}, ArmMesh(looks));
    GameObject* armR = Part("ArmR", body->transform(), {shoulder, 0.5f, 0.f}, ArmMesh(looks));
    // The legs hang from the model, not the body, so breathing and slouching leave the feet where
    // they are.
    GameObject* legL = Part("LegL", model->transform(), {-0.12f, kHip, 0.f}, LegMesh(looks));
    GameObject* legR = Part("LegR", model->transform(), {0.12f, kHip, 0.f}, LegMesh(looks));

    GameObject* bubble = GameObject::Create("Bubble", root->transform());
    bubble->transform()->SetLocalPosition({0.f, kBubbleHeight, 0.f});
    Backing(bubble, BillboardShape::RoundedSquare, {1.5f, 0.8f})->sortingOrder = 1;
    for (int k = 0; k < kBubbleLines; ++k) {
        GameObject* line = GameObject::Create("Line" + std::to_string(k), bubble->transform());
        // The icon has to be created before the stock label, since the two are told apart by child
        // index.
        Label("Icon", line->transform(), 0.55f, {-0.55f, 0.f});
        WorldText* stock = Label("Stock", line->transform(), 0.4f, {0.7f, 0.f});
        stock->outlineWidth = 0.16f;
    }
    // The bubble and the completion sign share one place above the head, so both start hidden.
    bubble->SetActive(false);
    GameObject* complete = GameObject::Create("Complete", root->transform());
    complete->transform()->SetLocalPosition({0.f, kBubbleHeight, 0.f});
    Backing(complete, BillboardShape::Circle, {0.9f, 0.9f})->sortingOrder = 1;
    Label("Tick", complete->transform(), 0.6f, glm::vec2(0.f))->icon = Sprite::Icon(kTick);
    complete->SetActive(false);

    // A braced list is evaluated from left to right, so the bones are registered in the order of
    // the Bones fields.
    const Bones bones{anim->AddBone(model->transform()), anim->AddBone(body->transform()),
                      anim->AddBone(head->transform()),  anim->AddBone(armL->transform()),
                      anim->AddBone(armR->transform()),  anim->AddBone(legL->transform()),
                      anim->AddBone(legR->transform())};
    AddAnimation(*anim, bones, agent);

    auto* customer = root->AddComponent<CustomerController>();
    customer->agent = agent;
    customer->anim = anim;
    // Only the clothes' renderer is handed over, so a change of material leaves skin, hair and
    // trousers alone.
    customer->meshChar = clothes->GetComponent<MeshRenderer>();
    for (std::uint32_t color : kClothColors) customer->Mat_Random.push_back(Material::Create(Rgb(color)));
    customer->objListMaterial = bubble;
    customer->objNotiComplete = complete;
    return root;
}

GameObject* CustomerPrefab::BuildManager(const Template& placement, Transform* parent) {
    const nlohmann::json& raw = placement.values();
    const std::string name = PlacementValues::NameOf(raw, kManager);
    const PlacementValues values(raw, "customer manager '" + name + "'");
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));
    auto* manager = go->AddComponent<CustomerManager>();
    // A recipe rather than a customer: nothing is spawned while the manager is being built.
    manager->prefCustomer = Template(kName, &CustomerPrefab::Build);

    // Points are in the manager's own coordinates (the farm's when it stands at the origin).
    auto points = [&](const char* key, const char* child, auto add) {
        // A missing key quietly gives no points; a value of the wrong type gives none either, but
        // with a warning.
        const nlohmann::json* list = values.Find(key);
        if (!list) return;
        if (!list->is_array()) return values.Warn(key, *list, "a list of [x, z] points", "none");
        for (size_t i = 0; i < list->size(); ++i) {
            if (!(*list)[i].is_array()) {
                values.Warn(key, (*list)[i], "[x, z]", "left out");
                continue;
            }
            const glm::vec2 at = values.Vec2((*list)[i], key, glm::vec2(0.f));
            // The name carries the index in the placement's list, even after a skipped entry: if
            // entry 1 is malformed, the children are "Spot0" and "Spot2", while the manager's list
            // holds them at 0 and 1.
            GameObject* point = GameObject::Create(child + std::to_string(i), go->transform());
            // The pair's second number is z, not height: [3, -2] becomes (3, 0, -2).
            point->transform()->SetLocalPosition({at.x, 0.f, at.y});
            add(point->transform());
        }
    };
    // The second member starts null, as nothing is assigned to a new spot.
    points("spots", "Spot", [&](Transform* t) { manager->ListPosWait.push_back(PosWait{t, nullptr}); });
    points("spawns", "Spawn", [&](Transform* t) { manager->posSpawn.emplace_back(t); });
    return go;
}

}  // namespace hm

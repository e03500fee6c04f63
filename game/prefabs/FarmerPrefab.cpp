/*
 * Builds the farmer as a tree of objects: meshes modelled in code and hung at joints, an Animator
 * that swings those joints, and a PlayerController wired to the result. The body's mesh functions
 * model each piece around the joint it turns on, so Part only has to place that origin under the
 * right parent. Build makes the objects first, then registers the joints as bones, passes the bone
 * indices to AddAnimation, and last fills in the controller's pointers, which needs the children
 * to exist. The tools, the action trigger and the sleep effect start switched off. Angles are in
 * degrees, y is up and the farmer faces +z.
 */
#include "game/prefabs/FarmerPrefab.h"

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/physics/CharacterController.h"
#include "engine/physics/SphereCollider.h"
#include "engine/render/Animator.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/render/ParticleSystem.h"
#include "game/commerce/PlayerController.h"
#include "game/commerce/SoundPlayer.h"
#include "game/prefabs/FarmCameraPrefab.h"
#include "game/prefabs/JoystickPrefab.h"
#include "game/prefabs/PlacementValues.h"

namespace hm {

namespace {

// Red, green, blue and alpha from 0 to 1. kStraw and kWood here are separate from the FarmPieces
// constants of the same names, which are packed 0xRRGGBB integers.
const glm::vec4 kSkin{1.f, 0.80f, 0.64f, 1.f};
const glm::vec4 kNose{1.f, 0.71f, 0.57f, 1.f};
const glm::vec4 kCheek{1.f, 0.56f, 0.56f, 1.f};
const glm::vec4 kEye{0.16f, 0.10f, 0.08f, 1.f};
const glm::vec4 kHair{0.56f, 0.34f, 0.18f, 1.f};
const glm::vec4 kShirt{0.91f, 0.30f, 0.26f, 1.f};
const glm::vec4 kDenim{0.25f, 0.47f, 0.80f, 1.f};
const glm::vec4 kButton{1.f, 0.84f, 0.25f, 1.f};
const glm::vec4 kBoot{0.43f, 0.27f, 0.16f, 1.f};
const glm::vec4 kStraw{0.99f, 0.85f, 0.46f, 1.f};
const glm::vec4 kStrawDark{0.93f, 0.76f, 0.38f, 1.f};
const glm::vec4 kBand{0.86f, 0.24f, 0.22f, 1.f};
const glm::vec4 kBurlap{0.84f, 0.69f, 0.46f, 1.f};
const glm::vec4 kBurlapDark{0.68f, 0.53f, 0.33f, 1.f};
const glm::vec4 kLeaf{0.40f, 0.74f, 0.30f, 1.f};
const glm::vec4 kWood{0.64f, 0.44f, 0.26f, 1.f};
const glm::vec4 kSteel{0.84f, 0.87f, 0.92f, 1.f};
const glm::vec4 kIron{0.36f, 0.36f, 0.40f, 1.f};
const glm::vec4 kCan{0.30f, 0.72f, 0.82f, 1.f};
const glm::vec4 kCanDark{0.22f, 0.56f, 0.68f, 1.f};

// Height of the leg pivots. The boot in LegMesh ends 0.54 + 0.16 / 2 = 0.62 below its pivot, so
// the sole rests at y = 0; change one and the other must follow, or the farmer floats or sinks.
constexpr float kHip = 0.62f;
constexpr float kStride = 10.f;  // radians of the walk cycle per second at full speed

// The local position is where the mesh's own origin lands in the parent, so it sets the pivot and
// not the middle of the piece. An empty builder gives an object without a renderer, which is how
// the spray's emitter is made.
GameObject* Part(const char* name, Transform* parent, const glm::vec3& local, const MeshBuilder& mesh,
                 const glm::vec3& euler = glm::vec3(0.f)) {
    GameObject* go = GameObject::Create(name, parent);
    go->transform()->SetLocalPosition(local);
    go->transform()->SetLocalEulerAngles(euler);
    if (!mesh.empty()) go->AddComponent<MeshRenderer>(mesh.Build(), nullptr);
    return go;
}

// The origin is the hip and the whole leg lies below it, so a turn about x swings it like a
// pendulum.
MeshBuilder LegMesh() {
    MeshBuilder b;
    b.SetColor(kDenim).SetTransform({0.f, -0.22f, 0.f}).RoundedBox({0.2f, 0.44f, 0.22f}, 0.06f);
    b.SetColor(kBoot).SetTransform({0.f, -0.54f, 0.04f}).RoundedBox({0.23f, 0.16f, 0.32f}, 0.06f);
    return b;
}

// The origin is at the hips, so bending the body tips everything above them. The neck is centred
// at y 0.6, where Build hangs the head, and keeps that joint covered as the head turns.
MeshBuilder BodyMesh() {
    MeshBuilder b;
    b.SetColor(kDenim).SetTransform({0.f, 0.08f, 0.f}).RoundedBox({0.5f, 0.28f, 0.34f}, 0.09f);
    b.SetColor(kShirt).SetTransform({0.f, 0.36f, 0.f}).RoundedBox({0.52f, 0.44f, 0.34f}, 0.12f);
    b.SetColor(kDenim).SetTransform({0.f, 0.3f, 0.155f}).RoundedBox({0.34f, 0.26f, 0.06f}, 0.03f);
    // Each pass mirrors a front strap, a back strap and a button across x = 0. The front strap's
    // face is at z 0.16 + 0.02 = 0.18, so a button centred at 0.19 stands out of it.
    for (float side : {-1.f, 1.f}) {
        b.SetColor(kDenim).SetTransform({0.12f * side, 0.5f, 0.16f}).Box({0.07f, 0.2f, 0.04f});
        b.SetColor(kDenim).SetTransform({0.12f * side, 0.42f, -0.16f}).Box({0.07f, 0.34f, 0.04f});
        b.SetColor(kButton).SetTransform({0.12f * side, 0.4f, 0.19f}).Sphere(0.032f, 8, 6);
    }
    b.SetColor(kSkin).SetTransform({0.f, 0.6f, 0.f}).Cylinder(0.085f, 0.08f, 10);
    return b;
}

// The origin is the neck joint, with the skull's centre 0.22 above it, so the head nods from its
// base.
MeshBuilder HeadMesh() {
    constexpr float r = 0.27f;
    MeshBuilder b;
    b.SetColor(kSkin).SetTransform({0.f, 0.22f, 0.f}).Sphere(r, 18, 12);
    // The hair is nearly the skull's own sphere pushed back. Its front ends at z -0.05 + 0.27 =
    // 0.22, inside the skull's 0.27, so the face stays bare while the back is covered.
    b.SetColor(kHair)
        .SetTransform({0.f, 0.25f, -0.05f}, glm::vec3(0.f), {1.04f, 0.9f, 1.f})
        .Sphere(r, 16, 10);
    b.SetColor(kNose).SetTransform({0.f, 0.18f, r}).Sphere(0.05f, 10, 8);
    for (float side : {-1.f, 1.f}) {
        b.SetColor(kEye)
            .SetTransform({0.09f * side, 0.26f, 0.245f}, glm::vec3(0.f), {1.f, 1.35f, 0.6f})
            .Sphere(0.038f, 10, 8);
        b.SetColor(kCheek)
            .SetTransform({0.16f * side, 0.16f, 0.205f}, glm::vec3(0.f), {1.f, 0.65f, 0.5f})
            .Sphere(0.05f, 10, 8);
        b.SetColor(kSkin).SetTransform({r * side, 0.2f, 0.f}).Sphere(0.055f, 10, 8);
    }
    // The straw hat, its brim turned up at the front so the face shows from above.
    b.SetColor(kStraw).SetTransform({0.f, 0.41f, 0.f}, {-12.f, 0.f, 0.f}).Cylinder(0.41f, 0.04f, 22);
    // The hat's crown spans y 0.41 to 0.59, and the flattened sphere centred on its top edge
    // rounds it off. The band's radius of 0.236 against 0.23 keeps it just outside the straw.
    b.SetColor(kStrawDark).SetTransform({0.f, 0.5f, 0.f}).Cylinder(0.23f, 0.18f, 18);
    b.SetColor(kStrawDark)
        .SetTransform({0.f, 0.59f, 0.f}, glm::vec3(0.f), {1.f, 0.35f, 1.f})
        .Sphere(0.23f, 18, 8);
    b.SetColor(kBand).SetTransform({0.f, 0.44f, 0.f}).Cylinder(0.236f, 0.055f, 18);
    return b;
}

// The origin is the shoulder. The fist is centred 0.41 below it, and the hand offset in Build
// relies on that to put the tools in its grip.
MeshBuilder ArmMesh() {
    MeshBuilder b;
    b.SetColor(kShirt).SetTransform({0.f, -0.02f, 0.f}).Sphere(0.09f, 12, 8);
    b.SetColor(kShirt).SetTransform({0.f, -0.12f, 0.f}).Capsule(0.08f, 0.26f, 12);
    b.SetColor(kSkin).SetTransform({0.f, -0.29f, 0.f}).Capsule(0.06f, 0.22f, 12);
    b.SetColor(kSkin).SetTransform({0.f, -0.41f, 0.f}).Sphere(0.075f, 12, 8);
    return b;
}

// A tied sack of seed with a sprout stitched on its front.
MeshBuilder SeedBagMesh() {
    // The origin is the fist, which grips the tied neck while the sack hangs below.
    MeshBuilder b;
    b.SetColor(kBurlap)
        .SetTransform({0.f, -0.17f, 0.f}, glm::vec3(0.f), {1.f, 1.15f, 0.85f})
        .Sphere(0.15f, 14, 10);
    b.SetColor(kBurlapDark).SetTransform({0.f, -0.02f, 0.f}).Cylinder(0.055f, 0.09f, 10);
    b.SetColor(kBand).SetTransform({0.f, -0.04f, 0.f}).Torus(0.062f, 0.016f, 14, 6);
    // The sack's front is at z 0.15 * 0.85 = 0.1275, so leaves centred at 0.125 are half sunk and
    // look attached to the cloth.
    b.SetColor(kLeaf)
        .SetTransform({-0.03f, -0.15f, 0.125f}, {0.f, 0.f, 35.f}, {1.f, 0.55f, 0.4f})
        .Sphere(0.045f, 8, 6);
    b.SetColor(kLeaf)
        .SetTransform({0.03f, -0.15f, 0.125f}, {0.f, 0.f, -35.f}, {1.f, 0.55f, 0.4f})
        .Sphere(0.045f, 8, 6);
    b.SetColor(kLeaf).SetTransform({0.f, -0.2f, 0.128f}).Box({0.014f, 0.08f, 0.02f});
    return b;
}

// A wooden handle out of the fist and a crescent blade that hooks up and back over it.
MeshBuilder SickleMesh() {
    MeshBuilder b;
    b.SetColor(kWood).SetTransform({0.f, 0.f, 0.1f}, {90.f, 0.f, 0.f}).Cylinder(0.04f, 0.3f, 10);
    b.SetColor(kIron).SetTransform({0.f, 0.f, 0.26f}, {90.f, 0.f, 0.f}).Cylinder(0.046f, 0.05f, 10);
    // The arc's lowest point is at y 0.22 - 0.22 = 0 and z 0.28, inside the iron collar, so the
    // blade grows out of the handle's end.
    const glm::vec3 centre{0.f, 0.22f, 0.28f};
    constexpr float kArc = 0.22f;
    constexpr int kSegments = 9;
    // Each box covers 240 / 9 = 26.7 degrees and sits at the middle of its share: the first at
    // -76.7 degrees, the last at 136.7. Width tapers from about 0.077 to 0.027 towards the tip.
    // The length is the chord of one share, about 0.101, plus 0.012 so that neighbours overlap and
    // leave no cracks on the outer edge.
    for (int i = 0; i < kSegments; ++i) {
        const float u = (float(i) + 0.5f) / float(kSegments);
        const float theta = glm::radians(-90.f + 240.f * u);
        const glm::vec3 at = centre + glm::vec3(0.f, kArc * std::sin(theta), kArc * std::cos(theta));
        const float width = 0.08f * (1.f - 0.7f * u);
        b.SetColor(kSteel)
            .SetTransform(at, {-(glm::degrees(theta) + 90.f), 0.f, 0.f})
            .Box({0.03f, width,
                  2.f * kArc * std::sin(glm::radians(240.f / float(kSegments)) * 0.5f) + 0.012f});
    }
    return b;
}

// Held by the loop of its handle; the spout points up and forward, so the can pours when the arm
// reaches out.
MeshBuilder WateringCanMesh() {
    // The upright handle loop tops out near y -0.08 + 0.075, just under the origin, so the fist
    // closes on it and the can hangs below.
    MeshBuilder b;
    b.SetColor(kCan).SetTransform({0.f, -0.22f, 0.f}).Cylinder(0.15f, 0.22f, 16);
    b.SetColor(kCanDark).SetTransform({0.f, -0.11f, 0.f}).Torus(0.15f, 0.018f, 16, 6);
    b.SetColor(kCanDark).SetTransform({0.f, -0.08f, 0.f}, {0.f, 0.f, 90.f}).Torus(0.075f, 0.02f, 14, 6);
    // The spout rises 40 degrees from +z. A cylinder stands along y, so it takes the other 50
    // degrees about x to lie along the same direction. Its centre is half its 0.3 length from the
    // base, which makes it start at the can's wall.
    const glm::vec3 dir{0.f, std::sin(glm::radians(40.f)), std::cos(glm::radians(40.f))};
    const glm::vec3 base{0.f, -0.28f, 0.11f};
    b.SetColor(kCan).SetTransform(base + dir * 0.15f, {50.f, 0.f, 0.f}).Cylinder(0.026f, 0.3f, 10);
    b.SetColor(kCanDark).SetTransform(base + dir * 0.31f, {50.f, 0.f, 0.f}).Cylinder(0.055f, 0.035f, 12);
    return b;
}

// A "Z" of three bars, leaning back so that it faces the camera above and behind the farmer.
std::shared_ptr<Mesh> SleepZMesh() {
    MeshBuilder b;
    constexpr float kSide = 0.34f, kBar = 0.085f;
    const glm::vec3 lean{50.f, 0.f, 0.f};
    // The tilt is applied to each bar's position as well as to its rotation, so the letter leans
    // as one flat piece. Tilting the bars alone would leave them stepped.
    const glm::mat4 tilt = glm::mat4_cast(Transform::EulerToQuat(lean));
    auto bar = [&](const glm::vec3& at, float angle, float length) {
        const glm::mat4 m = glm::translate(glm::mat4(1.f), glm::vec3(tilt * glm::vec4(at, 1.f))) * tilt *
                            glm::mat4_cast(Transform::EulerToQuat({0.f, 0.f, angle}));
        b.SetTransform(m).Box({length, kBar, kBar});
    };
    b.SetColor(glm::vec4(1.f));
    bar({0.f, kSide * 0.5f, 0.f}, 0.f, kSide);
    bar({0.f, -kSide * 0.5f, 0.f}, 0.f, kSide);
    // The diagonal is 0.442 long and rises 0.156 each way from the middle. That ends inside the
    // level bars, whose inner edges are at 0.17 - 0.0425 = 0.1275, so the strokes join without
    // poking through.
    bar({0.f, 0.f, 0.f}, 45.f, kSide * 1.3f);
    return b.Build();
}

// The burst lets out one "z" at the start instead of after a second's wait. At one a second and at
// most 2.6 seconds of life only a few are alive together, well under the cap of 8. Each one grows
// and fades to clear as it ages.
void AddSleepEffect(ParticleSystem& ps) {
    ps.main.looping = true;
    ps.main.duration = 3.f;
    ps.main.startLifetime = {2.2f, 2.6f};
    ps.main.startSpeed = {0.35f, 0.45f};
    ps.main.startSize = {0.75f, 0.9f};
    // In world space a "z" already released keeps its own path when the farmer turns or walks off.
    ps.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.main.maxParticles = 8;
    ps.emission.rateOverTime = 1.f;
    ps.emission.bursts = {{0.f, 1}};
    ps.shape.angle = 14.f;
    ps.shape.radius = 0.05f;
    ps.sizeOverLifetime.enabled = true;
    ps.sizeOverLifetime.start = 0.6f;
    ps.sizeOverLifetime.end = 1.4f;
    ps.colorOverLifetime.enabled = true;
    ps.colorOverLifetime.start = glm::vec4(1.f);
    ps.colorOverLifetime.end = {1.f, 1.f, 1.f, 0.f};
    ps.renderer.mode = ParticleSystem::RendererModule::Mode::Mesh;
    ps.renderer.mesh = SleepZMesh();
    auto material = Material::Create({0.78f, 0.89f, 1.f, 1.f}, true);
    material->unlit = true;
    ps.renderer.material = material;
}

// At 45 drops a second living at most 0.5 seconds, about 23 are in the air, so the cap of 60 does
// not cut the stream. World space lets drops fall from where they left the spout instead of
// swinging with the can.
void AddWaterSpray(ParticleSystem& ps) {
    ps.main.startLifetime = {0.35f, 0.5f};
    ps.main.startSpeed = {1.2f, 1.8f};
    ps.main.startSize = {0.05f, 0.08f};
    ps.main.startColor = {0.55f, 0.82f, 1.f, 0.9f};
    ps.main.gravityModifier = 0.8f;
    ps.main.simulationSpace = ParticleSystem::SimulationSpace::World;
    ps.main.maxParticles = 60;
    ps.emission.rateOverTime = 45.f;
    ps.shape.angle = 18.f;
    ps.shape.radius = 0.03f;
    ps.colorOverLifetime.enabled = true;
    ps.renderer.shape = BillboardShape::Circle;
}

// The walk cycle from "velocity" (legs and arms swing, the body bobs), a breath while standing,
// and a pose per work.
void AddAnimation(Animator& a, int model, int body, int head, int armL, int armR, int legL, int legR) {
    // The lambdas capture the bone indices by value because they run long after this function has
    // returned.
    a.AddMotion([=](float t, Animator& an) {
        // Squared, so the stride dies away quickly once the farmer stops rather than treading air.
        const float blend = std::clamp(an.GetFloat(PlayerController::kVelocity), 0.f, 1.f);
        // Half speed gives 0.5 * 0.5 = 0.25 of the full swing. The clamp keeps a velocity above 1
        // from overextending the limbs.
        const float v = blend * blend;
        // The phase follows time alone, and speed only scales the swing. One full cycle takes 2 *
        // pi / 10, about 0.63 seconds.
        const float s = std::sin(t * kStride);
        const bool working = an.IsInState("gieohat") || an.IsInState("thuhoach") || an.IsInState("tuoinuoc");
        // A negative pitch brings a hanging limb forward. The legs take opposite signs, and each
        // arm goes against the leg on its own side, as in a natural walk.
        an.Turn(legL, {-38.f * v * s, 0.f, 0.f});
        an.Turn(legR, {38.f * v * s, 0.f, 0.f});
        // The work poses turn both arms themselves, so the walk swing leaves them alone during
        // work.
        if (!working) {
            an.Turn(armL, {32.f * v * s, 0.f, 0.f});
            an.Turn(armR, {-32.f * v * s, 0.f, 0.f});
        }
        // The absolute cosine peaks when the sine is zero, so the body is highest as the legs pass
        // each other and bobs twice in each cycle.
        an.Move(model, {0.f, 0.07f * v * std::abs(std::cos(t * kStride)), 0.f});
        an.Turn(body, {6.f * v, 4.f * v * s, 0.f});
        // Breathing and looking around fade out exactly as the walk fades in.
        const float idle = 1.f - v;
        an.Scale(body, {1.f, 1.f + 0.02f * idle * std::sin(t * 2.2f), 1.f});
        an.Turn(head, {3.f * idle * std::sin(t * 1.1f), 5.f * idle * std::sin(t * 0.6f), 0.f});
    });
    // These two states add nothing, leaving the motion above to show by itself.
    a.AddPose("none", [](float, Animator&) {});
    a.AddPose("free", [](float, Animator&) {});
    // Sowing: the bag held out in front, the other hand flinging seed in a sweep.
    a.AddPose("gieohat", [=](float t, Animator& an) {
        // At fling 1 the arm is raised forward to -90 and out to -45; at fling -1 it drops to -20
        // and 5. The body twists with the same value, so the throw comes from the whole torso.
        const float fling = std::sin(t * 5.f);
        an.Turn(armR, {-40.f, 0.f, 8.f});
        an.Turn(armL, {-55.f - 35.f * fling, 0.f, -20.f - 25.f * fling});
        an.Turn(body, {5.f, 10.f * fling, 0.f});
    });
    // Harvesting: bent over, the sickle swinging low from side to side.
    a.AddPose("thuhoach", [=](float t, Animator& an) {
        // The right arm pitches between -75 and -35 while it yaws 30 degrees either way, which
        // gives a slanted cut. The head tips back 10 of the body's 16 degrees to keep the face up.
        const float swing = std::sin(t * 7.f);
        an.Turn(body, {16.f, 0.f, 0.f});
        an.Turn(head, {-10.f, 0.f, 0.f});
        an.Turn(armR, {-55.f + 20.f * swing, 30.f * swing, 10.f});
        an.Turn(armL, {-25.f, 0.f, -18.f});
    });
    // Watering: the can held out and tipped so it pours, rocking gently.
    a.AddPose("tuoinuoc", [=](float t, Animator& an) {
        // The right arm stays between -68 and -56 degrees, so the can remains tipped throughout
        // the rocking.
        an.Turn(armR, {-62.f + 6.f * std::sin(t * 3.f), 0.f, 6.f});
        an.Turn(armL, {-10.f, 0.f, -14.f});
        an.Turn(body, {6.f, 0.f, 0.f});
    });
}

}  // namespace

// The objects are created in the order the header gives for the children, so code that finds them
// by index depends on it. New children of the root belong after the existing ones.
GameObject* FarmerPrefab::Build(const Template& placement, Transform* parent) {
    const PlacementValues values(placement.values(), "farmer");
    GameObject* root = GameObject::Create(values.String("name", kName), parent);
    root->tag = PlayerController::kTag;
    root->transform()->SetLocalPosition(values.Vec3("position", glm::vec3(0.f)));

    auto* body = root->AddComponent<CharacterController>();
    body->radius = kRadius;
    body->height = kHeight;
    // Centred at half its height, the capsule has its foot at the root's origin, so "position" is
    // the point the farmer stands on.
    body->center = {0.f, kHeight * 0.5f, 0.f};
    auto* anim = root->AddComponent<Animator>();

    GameObject* model = GameObject::Create("Model", root->transform());
    model->AddComponent<SoundPlayer>();
    // The head and arms hang from the torso and follow its bends. The legs hang from the model
    // instead, so they share its bob but stay upright when the body leans.
    GameObject* torso = Part("Body", model->transform(), {0.f, kHip, 0.f}, BodyMesh());
    GameObject* head = Part("Head", torso->transform(), {0.f, 0.6f, 0.f}, HeadMesh());
    GameObject* armL = Part("ArmL", torso->transform(), {-0.33f, 0.52f, 0.f}, ArmMesh(), {0.f, 0.f, -7.f});
    GameObject* armR = Part("ArmR", torso->transform(), {0.33f, 0.52f, 0.f}, ArmMesh(), {0.f, 0.f, 7.f});
    GameObject* legL = Part("LegL", model->transform(), {-0.13f, kHip, 0.f}, LegMesh());
    GameObject* legR = Part("LegR", model->transform(), {0.13f, kHip, 0.f}, LegMesh());

    // In the arm's space, about the centre of ArmMesh's fist. The three tools share it because
    // each is modelled around its grip.
    const glm::vec3 hand{0.f, -0.42f, 0.02f};
    GameObject* seedBag = Part("SeedBag", armR->transform(), hand, SeedBagMesh());
    GameObject* sickle = Part("Sickle", armR->transform(), hand, SickleMesh());
    GameObject* can = Part("WateringCan", armR->transform(), hand, WateringCanMesh());
    // The spout's direction again, taken 0.33 along, just past the end of its rose at about
    // 0.3275, so drops start outside the metal. Keep it in step with WateringCanMesh.
    const glm::vec3 spout =
        glm::vec3(0.f, -0.27f, 0.09f) +
        glm::vec3(0.f, std::sin(glm::radians(40.f)), std::cos(glm::radians(40.f))) * 0.33f;
    // Turning -40 degrees about x points the emitter's +z up along the spout.
    GameObject* spray = Part("Water", can->transform(), spout, MeshBuilder(), {-40.f, 0.f, 0.f});
    AddWaterSpray(*spray->AddComponent<ParticleSystem>());

    GameObject* reach = GameObject::Create("colliderAction", root->transform());
    reach->tag = PlayerController::kTag;
    // With a radius of 0.5 the sphere spans z -0.05 to 0.95, so it reaches 0.55 beyond the front
    // of the 0.4 capsule.
    reach->transform()->SetLocalPosition({0.f, 0.4f, 0.45f});
    auto* reachCollider = reach->AddComponent<SphereCollider>();
    reachCollider->isTrigger = true;
    reachCollider->radius = 0.5f;
    reach->SetActive(false);

    GameObject* sleep = GameObject::Create("fxSleep", root->transform());
    sleep->transform()->SetLocalPosition({0.25f, 1.95f, 0.f});
    // Turned so that the emitter's +z points straight up, from a point above the 1.7 capsule and a
    // little to one side.
    sleep->transform()->SetLocalEulerAngles({-90.f, 0.f, 0.f});
    AddSleepEffect(*sleep->AddComponent<ParticleSystem>());
    sleep->SetActive(false);

    for (GameObject* tool : {seedBag, sickle, can}) tool->SetActive(false);

    // AddAnimation addresses the joints by these indices, so the bones have to be registered
    // before it is called.
    const int bModel = anim->AddBone(model->transform());
    const int bBody = anim->AddBone(torso->transform());
    const int bHead = anim->AddBone(head->transform());
    const int bArmL = anim->AddBone(armL->transform());
    const int bArmR = anim->AddBone(armR->transform());
    const int bLegL = anim->AddBone(legL->transform());
    const int bLegR = anim->AddBone(legR->transform());
    AddAnimation(*anim, bModel, bBody, bHead, bArmL, bArmR, bLegL, bLegR);

    auto* player = root->AddComponent<PlayerController>();
    player->controller = body;
    player->anim = anim;
    player->colliderAction = reach;
    // Listed in the same order as the work poses: sowing, harvesting, watering.
    player->FarmTools = {seedBag, sickle, can};
    player->fxSleep = sleep;
    // The component's own value is passed as the default, so a placement without the key leaves it
    // as it was. Gravity is bounded to zero or below, since it pulls along -y.
    player->speed = values.Float("speed", player->speed, 0.f, 100.f);
    player->gravity = values.Float("gravity", player->gravity, -1000.f, 0.f);
    player->timeSleep = values.Float("timeSleep", player->timeSleep, 0.f, 3600.f);
    return root;
}

}  // namespace hm

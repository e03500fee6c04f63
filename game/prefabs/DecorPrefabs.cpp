/*
 * Turns placements from the scene data into the farm's scenery. Apart from the bare marker, a
 * builder reads its values through PlacementValues, with defaults and limits and the object's name
 * for warnings, then creates the object under the parent, collects its shapes in a MeshBuilder and
 * hands them to Draw; those that should block also call Solid. Shapes are laid out around the
 * object's own origin, and no builder here moves the object itself. Scattered details take their
 * random numbers from a Scatter seeded with the object's name, so renaming a placement changes its
 * layout.
 */
#include "game/prefabs/DecorPrefabs.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include <glm/glm.hpp>
#include <glm/gtc/constants.hpp>
#include <glm/gtc/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>
#include <nlohmann/json.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Template.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/Material.h"
#include "engine/render/MeshBuilder.h"
#include "engine/render/MeshRenderer.h"
#include "engine/ui/WorldText.h"
#include "game/core/data/ColorText.h"
#include "game/prefabs/PlacementValues.h"
#include "game/presentation/LanguageManager.h"

namespace hm {

namespace {

using nlohmann::json;

// Also bounds the work: the largest ground, 1000 by 1000, gets 25000 tufts.
constexpr float kMaxSize = 1000.f;
// "Unlocks at level", on a gate's sign.
constexpr int kTextUnlocksAtLevel = 33;
// The side of one mesh of the woods, in metres.
constexpr float kWoodsChunk = 14.f;

// A small deterministic generator, so the same placement always scatters its stones and
// flowers the same way.
class Scatter {
public:
    // Multiplying by an odd number is one-to-one in 32 bits, so different seeds always give
    // different starting states.
    explicit Scatter(std::uint32_t seed) : state_(seed * 2654435761u + 1u) {}
    // Steps a linear congruential generator, relying on unsigned wrap-around, and scales the
    // result into the range. The low 8 bits are dropped because they repeat soonest, and the
    // remaining 24 fit a float exactly. Halfway, at 2^23, Next(0.4, 1.2) gives 0.8. Every call
    // moves the state on, so adding or removing one changes all the values after it.
    float Next(float lo, float hi) {
        state_ = state_ * 1664525u + 1013904223u;
        return lo + (hi - lo) * float(state_ >> 8) / float(1u << 24);
    }

private:
    std::uint32_t state_;
};

// FNV-1a over the bytes. Reading them as unsigned char keeps bytes above 127 from being
// sign-extended, which would make the hash depend on the platform's char.
std::uint32_t SeedOf(const std::string& text) {
    std::uint32_t h = 2166136261u;
    for (unsigned char ch : text) h = (h ^ ch) * 16777619u;
    return h;
}

// The material is plain white, so the colours come from the builder. Shadows are turned off for
// flat or tiny things such as ground, paths and flowers.
void Draw(GameObject* go, const MeshBuilder& b, bool castShadows = true) {
    auto* renderer = go->AddComponent<MeshRenderer>(b.Build(), Material::Create(glm::vec4(1.f)));
    renderer->castShadows = castShadows;
}

// The centre is relative to the object. Callers pass half the height as its y, so that the box
// stands on the ground.
void Solid(GameObject* go, const glm::vec3& size, const glm::vec3& center) {
    auto* box = go->AddComponent<BoxCollider>();
    box->size = size;
    box->center = center;
}

constexpr std::uint32_t kGrass = 0x8CCB5E;
constexpr std::uint32_t kGrassDark = 0x7BBF50;
constexpr std::uint32_t kPath = 0xE8CF98;
constexpr std::uint32_t kWood = 0xC98B4F;
constexpr std::uint32_t kWoodDark = 0xA86F3A;
constexpr std::uint32_t kTrunk = 0x8A5A32;
constexpr std::uint32_t kLeaf = 0x5FB041;
constexpr std::uint32_t kPine = 0x3F8F4A;
constexpr std::uint32_t kStone = 0xA7A9A3;
constexpr std::uint32_t kWater = 0x5DB9E6;

// Shared by AddTree and BuildTree, so the collider is as tall as the trunk that is drawn. At
// height 3.2 that is 0.96 for a pine and 1.34 for a round tree.
float TrunkHeight(float height, bool pine) {
    return height * (pine ? 0.3f : 0.42f);
}

// A low-poly tree standing at `at`: a pine of three tiers, or a round crown of three balls.
void AddTree(MeshBuilder& b, const glm::vec3& at, float yaw, float height, bool pine, std::uint32_t crown) {
    const float trunk = TrunkHeight(height, pine);
    const glm::vec3 y(0.f, yaw, 0.f);
    const glm::mat4 base = glm::translate(glm::mat4(1.f), at) * glm::mat4_cast(Transform::EulerToQuat(y));
    // Sets the transform for the next shape: the part's own turn, then its offset, then the tree's
    // yaw and position. The side balls of the crown thus swing round with the tree.
    auto place = [&](const glm::vec3& local, const glm::vec3& euler = glm::vec3(0.f)) {
        b.SetTransform(base * glm::translate(glm::mat4(1.f), local) *
                       glm::mat4_cast(Transform::EulerToQuat(euler)));
    };
    b.SetColor(Rgb(kTrunk));
    place({0.f, trunk * 0.5f, 0.f});
    b.Cylinder(height * 0.06f, trunk, 6, true);
    b.SetColor(Rgb(crown));
    if (pine) {
        // At height 5 the tiers start at 1.1, 2.1 and 3.1 and are 2.1, 1.75 and 1.4 tall, so each
        // overlaps the one below and no trunk shows between them. The tip ends at 4.5, or 0.9 of
        // the height.
        for (int i = 0; i < 3; ++i) {
            const float tier = height * (0.42f - 0.07f * float(i));
            place({0.f, trunk + height * 0.2f * float(i) + tier * 0.5f - height * 0.08f, 0.f},
                  {0.f, 20.f * float(i), 0.f});
            b.Cone(height * (0.3f - 0.07f * float(i)), tier, 7, true);
        }
    } else {
        // The main ball spans 0.36 to 0.96 of the height and so hides the trunk's top at 0.42; the
        // two smaller ones break its outline.
        const float r = height * 0.3f;
        place({0.f, trunk + r * 0.8f, 0.f});
        b.Sphere(r, 7, 5, true);
        place({r * 0.55f, trunk + r * 0.45f, r * 0.2f});
        b.Sphere(r * 0.7f, 6, 4, true);
        place({-r * 0.5f, trunk + r * 0.55f, -r * 0.25f});
        b.Sphere(r * 0.65f, 6, 4, true);
    }
}

}  // namespace

GameObject* DecorPrefabs::BuildGround(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), "Ground");
    const PlacementValues values(placement.values(), "'" + name + "'");
    const glm::vec2 size =
        glm::clamp(values.Vec2("size", glm::vec2(60.f)), glm::vec2(1.f), glm::vec2(kMaxSize));

    GameObject* go = GameObject::Create(name, parent);
    MeshBuilder grass;
    grass.SetColor(Rgb(kGrass)).Plane(size);
    // Darker tufts break up the plain green.
    Scatter scatter(SeedOf(name));
    grass.SetColor(Rgb(kGrassDark));
    // One tuft per 40 square metres: 90 on the default 60 by 60, none on ground smaller than 40.
    const int tufts = int(size.x * size.y / 40.f);
    for (int i = 0; i < tufts; ++i) {
        // Centres stay within 0.47 of the size: 28.2 on a 60 m ground, so even the widest tuft, of
        // radius 1.2, ends before the edge at 30. The small y keeps tufts from flickering against
        // the grass.
        const glm::vec3 at(scatter.Next(-0.47f, 0.47f) * size.x, 0.01f, scatter.Next(-0.47f, 0.47f) * size.y);
        const float r = scatter.Next(0.4f, 1.2f);
        grass.SetTransform(at, {0.f, scatter.Next(0.f, 90.f), 0.f}, {r, 1.f, r * scatter.Next(0.6f, 1.f)})
            .Disc(1.f, 7);
    }
    Draw(go, grass, false);

    if (const json* paths = values.Find("paths")) {
        MeshBuilder path;
        path.SetColor(Rgb(kPath));
        if (!paths->is_array()) values.Warn("paths", *paths, "a list of paths", "none");
        // A value that is not a list has been warned about and is replaced by an empty one, so the
        // ground still gets built. The conditional makes a temporary copy, which the loop keeps
        // alive while p refers into it.
        for (const json& p : paths->is_array() ? *paths : json::array()) {
            if (!p.is_object() || !p.contains("from") || !p.contains("to")) {
                values.Warn("paths", p, "{\"from\": [x, z], \"to\": [x, z], \"width\": w}", "no path there");
                continue;
            }
            const glm::vec2 from = values.Vec2(p["from"], "paths", glm::vec2(0.f));
            // Falls back to the start, so an unreadable end leaves a path of zero length that
            // shows just its round ends.
            const glm::vec2 to = values.Vec2(p["to"], "paths", from);
            // Keys are checked with contains first because operator[] on a const json requires the
            // key to exist. A width that is not a number becomes 1.6 without a warning.
            const float width = p.contains("width") && p["width"].is_number()
                                    ? std::clamp(p["width"].get<float>(), 0.2f, 20.f)
                                    : 1.6f;
            const glm::vec2 d = to - from;
            const float length = glm::length(d);
            const glm::vec2 mid = (from + to) * 0.5f;
            // The box is long in x, and a positive yaw turns +x towards -z, hence the minus. A
            // path from (0, 0) to (0, 10) gets -90 degrees and runs along +z.
            const float yaw = glm::degrees(std::atan2(-d.y, d.x));
            // Paths lie just over the grass and its tufts; round ends join the segments.
            path.SetTransform({mid.x, 0.02f, mid.y}, {0.f, yaw, 0.f}).Box({length, 0.02f, width});
            for (const glm::vec2& end : {from, to})
                path.SetTransform({end.x, 0.02f, end.y}).Cylinder(width * 0.5f, 0.02f, 12, true);
            // A walkable path (the road in from outside the farm) widens the navigation mesh by
            // the rectangle around it.
            if (p.contains("walkable") && p["walkable"] == true) {
                GameObject* road = GameObject::Create("Walkable", go->transform());
                auto* strip = road->AddComponent<NavMeshSurface>();
                strip->groundCenter = {mid.x, 0.f, mid.y};
                // An axis-aligned rectangle. From (0, -30) to (0, -40) with width 4 it is 4 by 14,
                // but a diagonal path opens its whole bounding rectangle, not merely the strip
                // that is drawn.
                strip->groundSize = glm::abs(d) + glm::vec2(width);
            }
        }
        // With no valid entry nothing was added, and no "Paths" object is made.
        if (!path.empty()) {
            GameObject* paths = GameObject::Create("Paths", go->transform());
            Draw(paths, path, false);
        }
    }

    // Defaults to the whole ground and cannot exceed it on either axis: 80 by 20 on a 60 by 60
    // ground becomes 60 by 20.
    const glm::vec2 walkable = glm::min(values.Vec2("walkable", size), size);
    auto* surface = go->AddComponent<NavMeshSurface>();
    surface->groundSize = walkable;
    return go;
}

GameObject* DecorPrefabs::BuildFence(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), "Fence");
    const PlacementValues values(placement.values(), "'" + name + "'");
    const float length = values.Float("length", 4.f, 0.5f, kMaxSize);
    constexpr float kPostGap = 1.3f;
    constexpr float kHeight = 0.9f;

    GameObject* go = GameObject::Create(name, parent);
    MeshBuilder b;
    // Rounding up keeps the gap at or below kPostGap with a post at both ends: length 4 gives 5
    // posts, 1 m apart. At least two posts are needed, as the spacing below divides by posts - 1.
    const int posts = std::max(2, int(std::ceil(length / kPostGap)) + 1);
    b.SetColor(Rgb(kWoodDark));
    for (int i = 0; i < posts; ++i) {
        const float x = -length * 0.5f + length * float(i) / float(posts - 1);
        b.SetTransform({x, kHeight * 0.5f, 0.f}).Box({0.14f, kHeight, 0.14f});
        b.SetTransform({x, kHeight + 0.04f, 0.f}, {0.f, 45.f, 0.f}).Cone(0.1f, 0.1f, 4, true);
    }
    b.SetColor(Rgb(kWood));
    for (float y : {0.35f, 0.7f}) b.SetTransform({0.f, y, 0.f}).Box({length, 0.1f, 0.06f});
    Draw(go, b);
    // Taller and deeper than the woodwork, which is 0.9 high with posts 0.14 deep.
    Solid(go, {length, 1.2f, 0.3f}, {0.f, 0.6f, 0.f});
    return go;
}

GameObject* DecorPrefabs::BuildTree(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), "Tree");
    const PlacementValues values(placement.values(), "'" + name + "'");
    const std::string style = values.String("style", "round");
    const float height = values.Float("height", 3.2f, 1.f, 20.f);
    const bool pine = style == "pine";
    // An unknown style is reported and then carries on as a round tree, because pine is already
    // false.
    if (!pine && style != "round") values.Warn("style", json(style), "\"round\" or \"pine\"", "\"round\"");
    const std::uint32_t crown = values.Color("color", pine ? kPine : kLeaf);

    GameObject* go = GameObject::Create(name, parent);
    MeshBuilder b;
    AddTree(b, glm::vec3(0.f), 0.f, height, pine, crown);
    Draw(go, b);
    const float trunk = TrunkHeight(height, pine);
    // Covers the trunk alone, leaving the space beneath the crown open. It is 0.2 of the height
    // wide, against a drawn trunk of 0.12.
    Solid(go, {height * 0.2f, trunk, height * 0.2f}, {0.f, trunk * 0.5f, 0.f});
    return go;
}

GameObject* DecorPrefabs::BuildWoods(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), "Woods");
    const PlacementValues values(placement.values(), "'" + name + "'");
    // The full size of the clearing; the belt starts at half of it and goes on outward for depth.
    const glm::vec2 inner = values.Vec2("inner", glm::vec2(60.f));
    const float depth = values.Float("depth", 16.f, 1.f, kMaxSize);
    const float spacing = values.Float("spacing", 4.5f, 1.f, 100.f);
    // Two x bounds, from and to, not a size. With (-3, 3) no tree stands between x = -4 and 4 on
    // the -z side.
    const glm::vec2 gap = values.Vec2("gap", glm::vec2(0.f));

    GameObject* go = GameObject::Create(name, parent);
    // The belt is cut into square chunks, each one mesh of a few dozen trees: few draws, and
    // the renderer leaves out the chunks outside a view (most of the belt is behind the camera
    // or outside the sun's shadow map).
    std::map<std::pair<int, int>, MeshBuilder> chunks;
    Scatter scatter(SeedOf(name));
    const glm::vec2 half = inner * 0.5f;
    const glm::vec2 outer = half + glm::vec2(depth);
    // Walks a grid over the whole outer rectangle and skips the clearing. The defaults run from
    // -46 to 46 in steps of 4.5, which is 21 by 21 cells.
    for (float z = -outer.y; z <= outer.y; z += spacing) {
        for (float x = -outer.x; x <= outer.x; x += spacing) {
            // Each tree strays at most 0.4 of the spacing from its grid point, so neighbours in a
            // row stay at least 0.2 of it apart: 0.9 m at 4.5.
            const glm::vec3 at(x + scatter.Next(-0.4f, 0.4f) * spacing, 0.f,
                               z + scatter.Next(-0.4f, 0.4f) * spacing);
            const bool pine = scatter.Next(0.f, 1.f) < 0.6f;
            const float height = scatter.Next(3.f, 5.5f);
            const float yaw = scatter.Next(0.f, 360.f);
            // Tested after all the random draws, so a skipped tree uses up as many numbers as a
            // planted one, and changing the gap leaves the other trees where they were.
            if (std::abs(at.x) < half.x + 1.f && std::abs(at.z) < half.y + 1.f) continue;
            // The road in, on the near side.
            if (at.z < 0.f && at.x > gap.x - 1.f && at.x < gap.y + 1.f) continue;
            // Floor, not a plain cast: x = -3 must fall in cell -1 and x = 3 in cell 0. Truncation
            // would put both in cell 0 and make the chunks around the origin twice as wide.
            const std::pair<int, int> cell{int(std::floor(at.x / kWoodsChunk)),
                                           int(std::floor(at.z / kWoodsChunk))};
            // The first tree in a cell creates its builder, so cells without trees produce no
            // mesh.
            AddTree(chunks[cell], at, yaw, height, pine, pine ? kPine : kLeaf);
        }
    }
    // One child object per chunk, so that each can be culled by itself. These trees get no
    // colliders.
    for (const auto& [cell, trees] : chunks) Draw(GameObject::Create("Trees", go->transform()), trees);
    return go;
}

GameObject* DecorPrefabs::BuildBush(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), "Bush");
    const PlacementValues values(placement.values(), "'" + name + "'");
    const float size = values.Float("size", 1.f, 0.2f, 10.f);
    const std::uint32_t color = values.Color("color", 0x6CBF4A);

    GameObject* go = GameObject::Create(name, parent);
    MeshBuilder b;
    b.SetColor(Rgb(color));
    // At size 1 the ball's centre is at 0.4 and its radius is 0.5, so it sinks 0.1 into the ground
    // instead of touching it at a point.
    b.SetTransform({0.f, size * 0.4f, 0.f}).Sphere(size * 0.5f, 7, 5, true);
    b.SetTransform({size * 0.45f, size * 0.28f, size * 0.1f}).Sphere(size * 0.35f, 6, 4, true);
    b.SetTransform({-size * 0.4f, size * 0.3f, -size * 0.12f}).Sphere(size * 0.38f, 6, 4, true);
    Draw(go, b);
    Solid(go, {size * 1.4f, size * 0.8f, size}, {0.f, size * 0.4f, 0.f});
    return go;
}

GameObject* DecorPrefabs::BuildRock(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), "Rock");
    const PlacementValues values(placement.values(), "'" + name + "'");
    const float size = values.Float("size", 1.f, 0.1f, 20.f);

    GameObject* go = GameObject::Create(name, parent);
    MeshBuilder b;
    // The scale flattens the sphere to 0.6 of its height, and the low centre sets its underside
    // slightly into the ground.
    b.SetColor(Rgb(kStone)).SetTransform({0.f, size * 0.25f, 0.f}, {0.f, 25.f, 8.f}, {1.f, 0.6f, 0.8f});
    b.Sphere(size * 0.5f, 6, 4, true);
    b.SetColor(Rgb(0x9A9C96))
        .SetTransform({size * 0.45f, size * 0.12f, size * 0.2f}, {0.f, 60.f, 0.f}, {1.f, 0.7f, 0.9f})
        .Sphere(size * 0.25f, 5, 3, true);
    Draw(go, b);
    Solid(go, {size, size * 0.6f, size * 0.8f}, {0.f, size * 0.3f, 0.f});
    return go;
}

GameObject* DecorPrefabs::BuildFlowers(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), "Flowers");
    const PlacementValues values(placement.values(), "'" + name + "'");
    const float size = values.Float("size", 1.6f, 0.2f, 20.f);
    const std::vector<std::uint32_t> colors =
        values.Colors("colors", {0xF26D7D, 0xFFD95A, 0xFFFFFF, 0xB38BE8});

    GameObject* go = GameObject::Create(name, parent);
    MeshBuilder b;
    Scatter scatter(SeedOf(name));
    // Five flowers per square metre, and never fewer than three: size 1.6 gives 12, size 0.2 gives
    // 3.
    const int count = std::max(3, int(size * size * 5.f));
    for (int i = 0; i < count; ++i) {
        const glm::vec3 at(scatter.Next(-0.5f, 0.5f) * size, 0.f, scatter.Next(-0.5f, 0.5f) * size);
        const float h = scatter.Next(0.18f, 0.32f);
        b.SetColor(Rgb(0x4E9A32))
            .SetTransform(at + glm::vec3(0.f, h * 0.5f, 0.f))
            .Cylinder(0.015f, h, 4, true);
        // Colours are dealt in turn, not drawn at random, so they stay evenly mixed; with the four
        // defaults, flowers 0 and 4 match. The list must not be empty, because its size is the
        // divisor.
        b.SetColor(Rgb(colors[size_t(i) % colors.size()]))
            .SetTransform(at + glm::vec3(0.f, h, 0.f), {0.f, scatter.Next(0.f, 72.f), 0.f}, {1.f, 0.45f, 1.f})
            .Sphere(0.07f, 5, 3, true);
    }
    // No collider follows, so flowers do not get in the way.
    Draw(go, b, false);
    return go;
}

GameObject* DecorPrefabs::BuildPond(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), "Pond");
    const PlacementValues values(placement.values(), "'" + name + "'");
    const float radius = values.Float("radius", 2.5f, 0.5f, 50.f);

    GameObject* go = GameObject::Create(name, parent);
    MeshBuilder b;
    // The layers rise in small steps: bank up to 0.02, water to 0.055, lily pads to 0.07. The
    // bank's wider radius leaves a green rim around the water.
    b.SetColor(Rgb(0x6FA33F)).SetTransform({0.f, 0.01f, 0.f}).Cylinder(radius * 1.08f, 0.02f, 16, true);
    b.SetColor(Rgb(kWater)).SetTransform({0.f, 0.04f, 0.f}).Cylinder(radius, 0.03f, 16, true);
    Scatter scatter(SeedOf(name));
    const int stones = std::max(8, int(radius * 6.f));
    for (int i = 0; i < stones; ++i) {
        // The jitter is at most a fifth of a step, so the stones keep their order round the rim
        // and neighbouring centres stay at least 0.6 of a step apart.
        const float a = glm::two_pi<float>() * (float(i) + scatter.Next(-0.2f, 0.2f)) / float(stones);
        const float s = scatter.Next(0.22f, 0.38f);
        // Every third stone, starting with the first, is the darker one.
        b.SetColor(Rgb(i % 3 ? kStone : 0x8F918B))
            .SetTransform({std::cos(a) * radius, s * 0.3f, std::sin(a) * radius},
                          {0.f, scatter.Next(0.f, 90.f), 0.f}, {1.f, 0.6f, 0.8f})
            .Sphere(s, 5, 3, true);
    }
    // Lily pads.
    b.SetColor(Rgb(0x4FA34A));
    // Even at the corner of this range a pad's outer edge lies about 0.81 of the radius from the
    // middle, so pads stay on the water.
    for (int i = 0; i < 3; ++i)
        b.SetTransform({scatter.Next(-0.5f, 0.5f) * radius, 0.065f, scatter.Next(-0.5f, 0.5f) * radius})
            .Cylinder(radius * 0.1f, 0.01f, 7, true);
    Draw(go, b, false);
    // A square standing in for the circle: its sides lie at 0.9 of the radius, while its corners
    // reach out to about 1.27.
    Solid(go, {radius * 1.8f, 1.f, radius * 1.8f}, {0.f, 0.5f, 0.f});
    return go;
}

GameObject* DecorPrefabs::BuildGate(const Template& placement, Transform* parent) {
    const std::string name = PlacementValues::NameOf(placement.values(), "Gate");
    const PlacementValues values(placement.values(), "'" + name + "'");
    const float width = values.Float("width", 5.f, 1.f, 50.f);
    // Used for the sign's text alone; nothing here unlocks the gate, and no collider is added.
    const int level = values.Int("level", 1, 1, 1000);
    constexpr float kBar = 1.f;

    GameObject* go = GameObject::Create(name, parent);
    MeshBuilder b;
    b.SetColor(Rgb(kWoodDark));
    for (float s : {-0.5f, 0.5f}) b.SetTransform({s * width, 0.6f, 0.f}).Box({0.25f, 1.2f, 0.25f});
    // A red and white boom across the way, with a padlock hanging in the middle.
    const int stripes = std::max(3, int(width / 0.6f)) | 1;
    // The count was made odd by the | 1, so the boom starts and ends in red. Width 5 gives 8,
    // raised to 9 stripes of about 0.56 each.
    for (int i = 0; i < stripes; ++i) {
        const float w = width / float(stripes);
        b.SetColor(Rgb(i % 2 ? 0xFFFFFF : 0xD63C3C))
            .SetTransform({-width * 0.5f + w * (float(i) + 0.5f), kBar, 0.f})
            .Box({w, 0.16f, 0.12f});
    }
    b.SetColor(Rgb(0xF2B632)).SetTransform({0.f, kBar - 0.35f, -0.1f}).Box({0.4f, 0.34f, 0.14f});
    b.SetColor(Rgb(0x9AA3AA)).SetTransform({0.f, kBar - 0.12f, -0.1f}).Torus(0.13f, 0.035f, 12, 4);
    Draw(go, b);
    GameObject* sign = GameObject::Create("Message", go->transform());
    sign->transform()->SetLocalPosition({0.f, kBar + 0.9f, 0.f});
    auto* text = sign->AddComponent<WorldText>();
    text->size = 0.55f;
    // May be null, in which case the sign shows the bare level number in the text's default font.
    // The text is put together once, when the gate is built.
    LanguageManager* language = LanguageManager::instance.Get();
    text->text = (language ? language->GetValueLanguage(kTextUnlocksAtLevel) + " " : std::string()) +
                 std::to_string(level);
    if (language) text->font = language->GetFontOutLine().font;
    return go;
}

// An empty named object, without mesh or collider; the placement's other values are not read.
GameObject* DecorPrefabs::BuildMarker(const Template& placement, Transform* parent) {
    return GameObject::Create(PlacementValues::NameOf(placement.values(), "Marker"), parent);
}

}  // namespace hm

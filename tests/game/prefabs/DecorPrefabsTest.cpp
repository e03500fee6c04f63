#include <gmock/gmock.h>
#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Template.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/render/Mesh.h"
#include "engine/render/MeshRenderer.h"
#include "engine/time/Time.h"
#include "game/prefabs/DecorPrefabs.h"
#include "game/prefabs/PrefabCatalogue.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

using nlohmann::json;

// Walks straight on at a steady speed, as the farmer does under a held joystick.
class Walker : public Component {
public:
    glm::vec3 velocity{0.f};
    void Update() override { GetComponent<CharacterController>()->Move(velocity * Time::deltaTime()); }
};

class DecorPrefabsTest : public test::WorldTest {
protected:
    DecorPrefabsTest() {
        RegisterScenePrefabs();
        previousSink = Log::SetSink([this](LogLevel, const std::string& m) { logged.push_back(m); });
    }
    ~DecorPrefabsTest() override { Log::SetSink(previousSink); }

    GameObject* Build(const std::string& prefab, json values, glm::vec3 at = glm::vec3(0.f),
                      float yaw = 0.f) {
        const Template t = Template::FromRegistry(prefab, std::move(values));
        EXPECT_TRUE(t.valid()) << prefab;
        return t.Instantiate(at, Transform::EulerToQuat({0.f, yaw, 0.f}));
    }
    // Every vertex of an object's meshes, in world space.
    static std::vector<glm::vec3> WorldVertices(GameObject* go) {
        std::vector<glm::vec3> out;
        for (MeshRenderer* r : go->GetComponentsInChildren<MeshRenderer>(true))
            for (const Vertex& v : r->mesh->vertices)
                out.push_back(r->transform()->TransformPoint(v.position));
        return out;
    }

    std::vector<std::string> logged;
    Log::Sink previousSink;
};

TEST_F(DecorPrefabsTest, SolidSceneryBlocksTheFarmerAndMarkersAreEmpty) {
    struct Case {
        const char* prefab;
        bool drawn;
        bool solid;
    };
    for (const Case& c : std::vector<Case>{{"Fence", true, true},
                                           {"Tree", true, true},
                                           {"Bush", true, true},
                                           {"Rock", true, true},
                                           {"Pond", true, true},
                                           {"Flowers", true, false},
                                           {"Woods", true, false},
                                           {"Marker", false, false}}) {
        GameObject* go = Build(c.prefab, {{"name", c.prefab}});
        ASSERT_NE(go, nullptr) << c.prefab;
        EXPECT_EQ(go->name, c.prefab);
        EXPECT_EQ(!WorldVertices(go).empty(), c.drawn) << c.prefab;
        const std::vector<Collider*> colliders = go->GetComponentsInChildren<Collider>(true);
        EXPECT_EQ(!colliders.empty(), c.solid) << c.prefab;
        for (const Collider* collider : colliders) EXPECT_FALSE(collider->isTrigger) << c.prefab;
        DestroyImmediate(go);
    }
    EXPECT_TRUE(logged.empty()) << logged[0];
}

// A fence turned a quarter runs along z and stops a farmer walking along x into it.
TEST_F(DecorPrefabsTest, ATurnedFenceStopsTheFarmerWhereItStands) {
    Build("Fence", {{"name", "Fence"}, {"length", 10}}, {3.f, 0.f, 0.f}, 90.f);
    GameObject* farmer = GameObject::Create("Farmer");
    farmer->AddComponent<CharacterController>()->radius = 0.4f;
    farmer->AddComponent<Walker>()->velocity = {4.f, 0.f, 0.f};
    RunFor(3.f);
    EXPECT_LT(farmer->transform()->position().x, 3.f - 0.4f);
    EXPECT_GT(farmer->transform()->position().x, 1.5f);

    // Past its end the way is free.
    farmer->transform()->SetPosition({0.f, 0.f, 6.f});
    RunFor(2.f);
    EXPECT_GT(farmer->transform()->position().x, 6.f);
}

TEST_F(DecorPrefabsTest, UnusableValuesAreReportedByObjectAndKeyAndTakeTheirDefault) {
    GameObject* fence = Build("Fence", {{"name", "NorthFence"}, {"length", "long"}});
    EXPECT_EQ(fence->GetComponent<BoxCollider>()->size.x, 4.f);
    Build("Tree", {{"name", "Oak"}, {"style", "palm"}, {"color", "green"}});
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0], R"('NorthFence': "length" is "long", not a number from 0.5 to 1000; using 4)");
    EXPECT_EQ(logged[1], R"('Oak': "style" is "palm", not "round" or "pine"; using "round")");
    EXPECT_EQ(logged[2], R"('Oak': "color" is "green", not a colour "#RRGGBB"; using its default)");
}

TEST_F(DecorPrefabsTest, TheGroundAsksForItsWalkableMiddleAndDrawsItsPaths) {
    GameObject* ground = Build("Ground", {{"name", "Ground"},
                                          {"size", {100, 80}},
                                          {"walkable", {60, 50}},
                                          {"paths", {{{"from", {0, -40}}, {"to", {0, 10}}, {"width", 2}}}}});
    const NavMeshSurface* surface = ground->GetComponent<NavMeshSurface>();
    ASSERT_NE(surface, nullptr);
    EXPECT_EQ(surface->groundSize, glm::vec2(60.f, 50.f));
    // The path lies over the grass, 2 wide, from z = -41 to 11 with its round ends.
    const Transform* paths = ground->transform()->Find("Paths");
    ASSERT_NE(paths, nullptr);
    glm::vec3 lo(1e9f), hi(-1e9f);
    for (const glm::vec3& v : WorldVertices(paths->gameObject())) {
        lo = glm::min(lo, v);
        hi = glm::max(hi, v);
    }
    EXPECT_NEAR(lo.x, -1.f, 1e-3f);
    EXPECT_NEAR(hi.x, 1.f, 1e-3f);
    EXPECT_NEAR(lo.z, -41.f, 1e-3f);
    EXPECT_NEAR(hi.z, 11.f, 1e-3f);
    EXPECT_GT(lo.y, 0.f);
}

TEST_F(DecorPrefabsTest, TheWoodsLeaveTheClearingAndTheRoadOpen) {
    GameObject* woods = Build(
        "Woods", {{"name", "Woods"}, {"inner", {40, 40}}, {"depth", 12}, {"spacing", 4}, {"gap", {-3, 3}}});
    const std::vector<glm::vec3> vertices = WorldVertices(woods);
    ASSERT_FALSE(vertices.empty());
    int farSide = 0;
    for (const glm::vec3& v : vertices) {
        // A crown may lean in a little, never a tree into the clearing.
        EXPECT_FALSE(std::abs(v.x) < 18.f && std::abs(v.z) < 18.f) << v.x << ", " << v.z;
        // Nothing stands on the road in, on the near side.
        EXPECT_FALSE(v.z < -20.f && std::abs(v.x) < 1.f) << v.x << ", " << v.z;
        if (v.z > 20.f && std::abs(v.x) < 1.f) ++farSide;
    }
    EXPECT_GT(farSide, 0);  // the far side is wooded right across

    // The belt comes in pieces small enough to leave out of a view that shows part of it: no
    // piece spans more than a chunk and a crown.
    const std::vector<MeshRenderer*> pieces = woods->GetComponentsInChildren<MeshRenderer>(true);
    EXPECT_GT(pieces.size(), 8u);
    for (const MeshRenderer* piece : pieces) {
        const glm::vec3 span = piece->mesh->boundsMax() - piece->mesh->boundsMin();
        EXPECT_LE(std::max(span.x, span.z), 20.f);
    }
}

}  // namespace
}  // namespace hm

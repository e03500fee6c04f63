/*
 * Walks navigation agents through a small farm scene and checks where they end up, how they turn
 * and when they count as being on the mesh. LoadFarm registers and loads the scene, Agent places a
 * walker in it, and WalkUntilArrived steps the world frame by frame while watching that the walker
 * keeps out of the building. Since paths and movement advance only with steps, the tests alternate
 * between giving an order, stepping, and reading the agent's state.
 */
#include <cmath>
#include <vector>

#include <glm/gtc/constants.hpp>

#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshAgent.h"
#include "engine/nav/NavMeshSurface.h"
#include "engine/nav/NavigationSystem.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CharacterController.h"
#include "engine/time/Time.h"
#include "tests/support/WorldTest.h"

namespace hm {
namespace {

// Sets the acceleration every frame from the angle to the next corner, as the farm's animals and
// customers do: hard when turning, barely when already facing the way.
class TurnAcceleration : public Component {
public:
    // Runs each frame, but leaves the acceleration at its last value when there is no path, when
    // less than 0.5 remains, or when the corner is practically underfoot. That last check also
    // keeps normalize from dividing by zero.
    void Update() override {
        auto* agent = GetComponent<NavMeshAgent>();
        if (!agent->hasPath() || agent->remainingDistance() < 0.5f) return;
        glm::vec3 to = agent->steeringTarget() - transform()->position();
        to.y = 0.f;
        if (glm::length(to) < 1e-4f) return;
        // Rounding can push the dot product of two unit vectors slightly past 1, where acos
        // returns NaN; the clamp prevents that.
        const float cosine = glm::clamp(glm::dot(transform()->forward(), glm::normalize(to)), -1.f, 1.f);
        const float degrees = glm::degrees(std::acos(cosine));
        // At speed 2, a corner 90 degrees to the side gives 180, and one straight ahead gives 0.
        agent->acceleration = agent->speed * degrees;
    }
};

// The centre lies as high as the half height, so the building stands on the ground and covers x
// from -1 to 1, z from -4 to 4 and y from 0 to 3.
const glm::vec3 kBoxCenter(0, 1.5f, 0);
const glm::vec3 kBoxHalf(1, 1.5f, 4);

class NavMeshAgentTest : public test::WorldTest {
protected:
    // A 40 × 40 ground with a 2 × 3 × 8 building in the middle, built from a farm-like scene.
    void LoadFarm() {
        world->RegisterScene(1, "farm", [](Scene&) {
            GameObject* ground = GameObject::Create("ground");
            ground->AddComponent<NavMeshSurface>()->groundSize = {40, 40};
            GameObject* building = GameObject::Create("building");
            building->transform()->SetPosition(kBoxCenter);
            // The collider takes full extents, hence the doubling of the half size.
            building->AddComponent<BoxCollider>()->size = kBoxHalf * 2.f;
            GameObject* zone = GameObject::Create("zone");
            zone->transform()->SetPosition({10, 1, 10});
            auto* trigger = zone->AddComponent<BoxCollider>();
            // Being a trigger is what should keep this box out of the mesh; it covers x and z from
            // 8 to 12, where the first test samples the mesh.
            trigger->isTrigger = true;
            trigger->size = {4, 2, 4};
            GameObject* farmer = GameObject::Create("farmer");
            farmer->transform()->SetPosition({-10, 0, 10});
            farmer->AddComponent<CharacterController>();
        });
        world->LoadSceneAsync(1);
        // The load is asynchronous; this one step has to finish it and build the mesh, as callers
        // query the mesh right after LoadFarm.
        Step();
    }
    NavMeshAgent* Agent(const glm::vec3& at, const char* name = "animal") {
        GameObject* go = GameObject::Create(name);
        // The position has to be set before the agent component is added, because the agent joins
        // the mesh at the transform's place as soon as it is enabled.
        go->transform()->SetPosition(at);
        auto* body = go->AddComponent<CapsuleCollider>();
        body->center = {0, 1, 0};
        return go->AddComponent<NavMeshAgent>();
    }
    // Compares x and z only, so height plays no part. With a margin of 0.3 a point counts as
    // inside when |x| < 1.3 and |z| < 4.3.
    static bool InBox(const glm::vec3& p, float margin) {
        return std::abs(p.x - kBoxCenter.x) < kBoxHalf.x + margin &&
               std::abs(p.z - kBoxCenter.z) < kBoxHalf.z + margin;
    }
    // Steps until the agent has arrived; checks it never cuts through the building on the way.
    bool WalkUntilArrived(NavMeshAgent* agent, float maxSeconds, float margin = 0.3f) {
        // Time here is simulated, kFrame per step, so the limit does not depend on how fast the
        // machine runs. Running out of time returns false without a failure of its own; callers
        // must check the result.
        for (float t = 0.f; t < maxSeconds; t += kFrame) {
            Step();
            if (InBox(agent->transform()->position(), margin)) {
                ADD_FAILURE() << "inside the building at t = " << t;
                return false;
            }
            // A request still being worked on has no path either, so testing hasPath alone could
            // take a fresh order for an arrival.
            if (!agent->pathPending() && !agent->hasPath()) return true;
        }
        return false;
    }
};

TEST_F(NavMeshAgentTest, TheFarmBuildsItsMeshWhenItLoads) {
    EXPECT_FALSE(NavMesh::IsBuilt());
    NavMeshAgent* early = Agent({-15, 0, -15});  // enabled before any mesh exists
    EXPECT_FALSE(early->isOnNavMesh());
    LoadFarm();
    ASSERT_TRUE(NavMesh::IsBuilt());
    EXPECT_TRUE(early->isOnNavMesh()) << "an agent waiting for a mesh joins the crowd";

    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 0.5f, 1, hit)) << "the building is cut out";
    EXPECT_TRUE(NavMesh::SamplePosition({10, 0, 10}, 0.5f, 1, hit)) << "trigger zones do not block";
    EXPECT_TRUE(NavMesh::SamplePosition({-10, 0, 10}, 0.5f, 1, hit)) << "the farmer does not block";
    EXPECT_TRUE(NavMesh::SamplePosition({-15, 0, -15}, 0.5f, 1, hit)) << "agents do not block";

    // The early agent was created outside the farm's loader, so it outlives the unloading and can
    // still be asked whether it is on a mesh.
    world->UnloadSceneAsync(1);
    Step();
    EXPECT_FALSE(NavMesh::IsBuilt());
    EXPECT_FALSE(early->isOnNavMesh());
}

TEST_F(NavMeshAgentTest, SamplePositionReportsFailureWithNoMeshPointInRange) {
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, 5.f, NavMesh::AllAreas, hit)) << "no mesh yet";
    LoadFarm();
    // The ground ends at x = 20, so this point is 10 away from it, twice the search range.
    EXPECT_FALSE(NavMesh::SamplePosition({30, 0, 0}, 5.f, NavMesh::AllAreas, hit));
    EXPECT_FALSE(hit.hit);
    ASSERT_TRUE(NavMesh::SamplePosition({18, 0, 0}, 5.f, NavMesh::AllAreas, hit));
    // The mesh stops an agent radius of 0.4 short of the ground's edge, so x may reach 19.6 at
    // most.
    EXPECT_LE(hit.position.x, 20.f - 0.4f + 1e-3f);
}

TEST_F(NavMeshAgentTest, WalksAroundTheBuildingToAReachableDestination) {
    LoadFarm();
    NavMeshAgent* agent = Agent({-6, 0, 0});
    Step();
    ASSERT_TRUE(agent->SetDestination({6, 0, 0}));
    // The order is accepted at once but the path is found in the next step; until then the
    // remaining distance is infinite, so that nobody mistakes it for an arrival.
    EXPECT_TRUE(agent->pathPending());
    EXPECT_FALSE(agent->hasPath());
    EXPECT_TRUE(std::isinf(agent->remainingDistance()));
    Step();
    ASSERT_TRUE(agent->hasPath());
    // Around an 8-long wall: from (-6, 0) to (6, 0) past a corner at z ≈ 4.5.
    EXPECT_GT(agent->remainingDistance(), 2.f * std::sqrt(36.f + 16.f));
    const glm::vec3 corner = agent->steeringTarget();
    // Both ends of the building are equally far, so the sign of z is left open; |z| may lie
    // between 4 and 5.
    EXPECT_NEAR(std::abs(corner.z), 4.f + 0.5f, 0.5f) << "the next corner is at the building's end";

    ASSERT_TRUE(WalkUntilArrived(agent, 15.f));
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(6, 0, 0)), 0.1f);
    EXPECT_EQ(agent->remainingDistance(), 0.f);
    EXPECT_LT(glm::length(agent->velocity()), 1e-4f);
    // Arrived agents stand still.
    const glm::vec3 stood = agent->transform()->position();
    RunFor(1.f);
    EXPECT_LT(glm::length(agent->transform()->position() - stood), 1e-4f);
}

TEST_F(NavMeshAgentTest, ADestinationInsideTheBuildingIsSnappedToItsEdge) {
    LoadFarm();
    NavMeshAgent* agent = Agent({-6, 0, 1});
    Step();
    // This point lies 0.5 inside the -x wall, 1.5 from the +x wall and at least 3 from either end,
    // so the nearest way out is clear.
    ASSERT_TRUE(agent->SetDestination({-0.5f, 0, 1}));
    const glm::vec3 d = agent->destination();
    EXPECT_FALSE(InBox(d, 0.3f)) << d.x << " " << d.y << " " << d.z;
    EXPECT_NEAR(d.x, -1.f - 0.4f, 0.5f) << "the nearest edge is the -x wall";
    ASSERT_TRUE(WalkUntilArrived(agent, 10.f));
    // The crowd keeps an agent its radius away from the mesh's border, where this point lies.
    EXPECT_LT(glm::length(agent->transform()->position() - d), agent->radius + 0.1f);
    // The nearest ground corner is (20, 20), 80 away on both axes, so nothing is found to snap to.
    EXPECT_FALSE(agent->SetDestination({100, 0, 100})) << "no mesh anywhere near";
}

TEST_F(NavMeshAgentTest, WarpThenWalkOn) {
    LoadFarm();
    NavMeshAgent* agent = Agent({-6, 0, 0});
    Step();
    agent->SetDestination({6, 0, 0});
    RunFor(0.5f);
    ASSERT_TRUE(agent->Warp({10, 0, 10}));
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(10, 0, 10)), 0.05f);
    EXPECT_FALSE(agent->hasPath()) << "a warp forgets the path";
    // A step after the warp shows that the simulation moved along with the transform and does not
    // pull the agent back to its old place.
    Step();
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(10, 0, 10)), 0.05f) << "and stands";

    ASSERT_TRUE(agent->SetDestination({10, 0, -10}));
    ASSERT_TRUE(WalkUntilArrived(agent, 15.f));
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(10, 0, -10)), 0.1f);

    // A failed warp must leave the agent where it stood.
    EXPECT_FALSE(agent->Warp({100, 0, 100}));
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(10, 0, -10)), 0.1f);
}

TEST_F(NavMeshAgentTest, AgentsTurnTowardTheirMotionAtTheirAngularSpeed) {
    LoadFarm();
    NavMeshAgent* agent = Agent({-10, 0, -10});
    agent->angularSpeed = 90.f;
    Step();
    ASSERT_NEAR(agent->transform()->forward().z, 1.f, 1e-4f);
    agent->SetDestination({-10, 0, -18});  // straight behind it
    // Zero matches the starting direction +z checked above, since atan2(0, 1) is 0.
    float previousYaw = 0.f;
    for (int i = 0; i < 30; ++i) {
        Step();
        const glm::vec3 f = agent->transform()->forward();
        const float yaw = std::atan2(f.x, f.z);
        // The remainder brings the difference into -pi to pi. Going from a yaw of 3.1 to -3.1 is a
        // turn of about 0.08, not 6.2, and would otherwise break the limit.
        EXPECT_LE(std::abs(std::remainder(yaw - previousYaw, glm::two_pi<float>())),
                  glm::radians(90.f) * kFrame + 1e-4f);
        previousYaw = yaw;
    }
    // Half a turn at 90 degrees per second takes 2 s, so this run on top of the 30 frames is long
    // enough to finish it.
    RunFor(2.f);
    EXPECT_LT(agent->transform()->forward().z, -0.9f);
}

TEST_F(NavMeshAgentTest, AccelerationSetFromTheTurnAngleStillArrives) {
    LoadFarm();
    NavMeshAgent* agent = Agent({-6, 0, 2});
    agent->gameObject()->AddComponent<TurnAcceleration>();
    Step();
    // Facing +x, exactly toward the first leg: the angle, and so the acceleration, starts at zero.
    agent->transform()->SetRotation(glm::angleAxis(glm::radians(90.f), glm::vec3(0, 1, 0)));
    // The way leads straight along +x, so TurnAcceleration computes about 0; the agent has to set
    // off and arrive all the same.
    ASSERT_TRUE(agent->SetDestination({-2, 0, 2}));
    ASSERT_TRUE(WalkUntilArrived(agent, 15.f));
    // This goal lies behind the building, so the way has bends and the computed acceleration
    // changes along it.
    ASSERT_TRUE(agent->SetDestination({6, 0, -1}));
    ASSERT_TRUE(WalkUntilArrived(agent, 20.f));
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(6, 0, -1)), 0.1f);
}

TEST_F(NavMeshAgentTest, StoppingDistanceAndIsStopped) {
    LoadFarm();
    NavMeshAgent* agent = Agent({-10, 0, 8});
    agent->stoppingDistance = 1.5f;
    Step();
    agent->SetDestination({0, 0, 8});
    ASSERT_TRUE(WalkUntilArrived(agent, 10.f));
    const float left = glm::length(agent->transform()->position() - glm::vec3(0, 0, 8));
    EXPECT_LE(left, 1.5f + 0.1f);
    // The lower bound shows that the agent halted because of its stopping distance and did not
    // walk on to the point itself.
    EXPECT_GT(left, 1.f);

    agent->stoppingDistance = 0.f;
    agent->SetDestination({8, 0, 8});
    RunFor(0.5f);
    agent->isStopped = true;
    // One step lets the stop take effect before the position to compare with is recorded.
    Step();
    const glm::vec3 held = agent->transform()->position();
    RunFor(1.f);
    EXPECT_LT(glm::length(agent->transform()->position() - held), 1e-3f);
    agent->isStopped = false;
    ASSERT_TRUE(WalkUntilArrived(agent, 10.f)) << "the destination was kept";
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(8, 0, 8)), 0.1f);
}

TEST_F(NavMeshAgentTest, DeactivatingLeavesTheCrowdAndMovingTheTransformPlacesTheAgent) {
    LoadFarm();
    NavMeshAgent* agent = Agent({-10, 0, -10}, "customer");
    Step();
    agent->gameObject()->SetActive(false);
    EXPECT_FALSE(agent->isOnNavMesh());
    // Back from the pool at a spawn point, then sent to a waiting spot.
    agent->transform()->SetPosition({10, 0, -10});
    // Activation reads the transform again, so the agent joins at the spawn point set while it was
    // inactive, without any step.
    agent->gameObject()->SetActive(true);
    EXPECT_TRUE(agent->isOnNavMesh());
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(10, 0, -10)), 0.05f);

    agent->SetDestination({10, 0, 5});
    RunFor(0.5f);
    agent->transform()->SetPosition({-10, 0, 5});  // placed by hand while walking
    Step();
    // The tolerance is wider than elsewhere because the agent keeps its destination and may
    // already walk on during this step.
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(-10, 0, 5)), 0.2f);
    ASSERT_TRUE(WalkUntilArrived(agent, 15.f));
    EXPECT_LT(glm::length(agent->transform()->position() - glm::vec3(10, 0, 5)), 0.1f);
}

TEST_F(NavMeshAgentTest, RandomPointsInAPenStayInThePen) {
    LoadFarm();
    for (int i = 0; i < 100; ++i) {
        glm::vec3 p;
        // The circle spans x from 0.5 to 4.5 and so reaches into the building, whose wall is at x
        // = 1; points from that part must not come back.
        ASSERT_TRUE(NavMesh::RandomPointInCircle({2.5f, 0, 0}, 2.f, p));
        EXPECT_LE(glm::length(glm::vec2(p.x - 2.5f, p.z)), 2.f + 1e-3f);
        EXPECT_FALSE(InBox(p, 0.3f));
    }
}

TEST_F(NavMeshAgentTest, TheCrowdHasAHardLimit) {
    LoadFarm();
    std::vector<NavMeshAgent*> agents;
    // The <= makes one agent more than the limit. They stand in rows of 12, 3 apart in x and 1.5
    // in z; number 13, for example, goes to (-15, 0, -16.5).
    for (int i = 0; i <= NavigationSystem::kMaxAgents; ++i)
        agents.push_back(Agent({-18.f + float(i % 12) * 3.f, 0, -18.f + float(i / 12) * 1.5f}));
    EXPECT_TRUE(agents.front()->isOnNavMesh());
    // The last agent finds no place in the crowd, and that alone makes it report being off the
    // mesh and refuse destinations.
    EXPECT_FALSE(agents.back()->isOnNavMesh());
    EXPECT_FALSE(agents.back()->SetDestination({0, 0, 10}));
    agents.front()->gameObject()->SetActive(false);
    // Joining is tried on activation, so the last agent has to be switched off and on again after
    // the first one has given up its place.
    agents.back()->gameObject()->SetActive(false);
    agents.back()->gameObject()->SetActive(true);
    EXPECT_TRUE(agents.back()->isOnNavMesh()) << "a freed place is taken";
}

}  // namespace
}  // namespace hm

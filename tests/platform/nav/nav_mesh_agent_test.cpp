/*
 * Drives NavMeshAgent components over the yard mesh and checks where they end up. The fixture
 * builds the mesh before each test, and a helper places an object and gives it an agent. From
 * there SetDestination starts a walk, h.Step moves the crowd on, and the tests read back position,
 * path state and distance. Other tests take control away from the agent by disabling, stopping,
 * warping or moving its transform directly.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "platform/core/game_object.h"
#include "platform/nav/nav_mesh_agent.h"
#include "tests/platform/nav/nav_fixtures.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

NavMeshAgent* Agent(glm::vec3 at, const char* name = "Agent") {
    auto* go = GameObject::Create(name);
    // The position has to be set before the component is added, because the agent snaps onto the
    // mesh from where it stands at that moment.
    go->transform()->SetPosition(at);
    auto* a = go->AddComponent<NavMeshAgent>();
    a->SetSpeed(5.0f);
    // At 20 m/s² the speed of 5 m/s is reached after 0.25 s, or 15 frames, so the short step
    // counts below still give visible movement.
    a->SetAcceleration(20.0f);
    return a;
}

struct AgentTest : ::testing::Test {
    testsupport::EngineHarness h;
    // A failed assertion in SetUp keeps the test body from running without a mesh.
    void SetUp() override { ASSERT_TRUE(NavMesh::Build(navtest::Yard())); }
};

TEST_F(AgentTest, WalksAroundTheBuildingAndStopsWithinStoppingDistance) {
    auto* a = Agent({-12, 0.3f, 0});
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.15f);  // snapped onto the mesh
    a->SetStoppingDistance(1.5f);
    ASSERT_TRUE(a->SetDestination({12, 0, 0}));
    EXPECT_NEAR(a->destination().x, 12.0f, 0.05f);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathComplete);
    h.Step();
    EXPECT_GT(a->remainingDistance(), 24.5f);  // the way round, not the straight line

    bool insideBuilding = false;
    ASSERT_TRUE(h.StepUntil(
        [&] {
            glm::vec3 p = a->transform()->position();
            // The predicate also gathers evidence: it runs as the walk goes on, and one position
            // inside the 10 m footprint leaves the flag set.
            insideBuilding |= std::abs(p.x) < 5.0f && std::abs(p.z) < 5.0f;
            return !a->hasPath();
        },
        900));
    EXPECT_FALSE(insideBuilding);
    float left = glm::distance(a->transform()->position(), glm::vec3(12, 0, 0));
    EXPECT_LE(left, 1.5f + 0.1f);
    // The lower bound shows that the stopping distance took effect and the agent did not walk
    // right up to the goal.
    EXPECT_GT(left, 0.5f);
    glm::vec3 stoppedAt = a->transform()->position();
    h.Step(30);
    EXPECT_LT(glm::distance(a->transform()->position(), stoppedAt), 0.05f);
    EXPECT_NEAR(a->destination().x, 12.0f, 0.05f);  // still reads back
    // On arrival the path is dropped and the distance reads 0, even though the agent stands about
    // 1.5 m short and the destination is kept.
    EXPECT_EQ(a->remainingDistance(), 0.0f);
}

TEST_F(AgentTest, DisablingStopsInPlaceAndEnablingSnapsOntoTheMesh) {
    auto* a = Agent({-12, 0, -12});
    a->SetDestination({12, 0, 12});
    h.Step(30);
    glm::vec3 p = a->transform()->position();
    EXPECT_GT(glm::distance(p, glm::vec3(-12, 0, -12)), 1.0f);
    a->SetEnabled(false);
    h.Step(30);
    // Exact equality is meant: a disabled agent must not touch the transform at all.
    EXPECT_EQ(a->transform()->position(), p);
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({0, 0, 12}));

    a->transform()->SetPosition({-8, 1.0f, 12});  // a little above the floor
    a->SetEnabled(true);
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_NEAR(a->transform()->position().y, 0.0f, 0.15f);
    // Enabling does not take up the old destination again, so the agent stays at x = -8.
    EXPECT_FALSE(a->hasPath());
    h.Step(10);
    EXPECT_NEAR(a->transform()->position().x, -8.0f, 0.01f);
}

TEST_F(AgentTest, IsStoppedHoldsItAndReleasingResumes) {
    auto* a = Agent({-12, 0, 12});
    a->SetDestination({12, 0, 12});
    h.Step(20);
    a->SetStopped(true);
    h.Step(30);  // brakes at once: the crowd target is dropped
    glm::vec3 held = a->transform()->position();
    h.Step(30);
    EXPECT_LT(glm::distance(a->transform()->position(), held), 0.01f);
    // No new SetDestination is needed, as the goal outlives the stop.
    a->SetStopped(false);
    h.Step(30);
    EXPECT_GT(a->transform()->position().x, held.x + 1.0f);
}

TEST_F(AgentTest, CopyMovedByTheNetworkIsNotMovedByItsAgent) {
    // This agent never gets a destination. The test plays the network and writes the position
    // before each step, and the agent must accept it and not pull it back.
    auto* copy = Agent({-12, 0, 0}, "Copy");
    h.Step();
    for (int i = 1; i <= 30; ++i) {
        glm::vec3 streamed(-12.0f + 0.1f * i, 0.0f, 0.0f);
        copy->transform()->SetPosition(streamed);
        h.Step();
        EXPECT_NEAR(copy->transform()->position().x, streamed.x, 1e-4f);
    }
    // It still counts in the crowd where the stream put it: a driven agent
    // crossing its spot steps round it.
    auto* walker = Agent({-18, 0, 0}, "Walker");
    walker->SetDestination({0, 0, 15});
    h.Step(10);
    EXPECT_NEAR(copy->transform()->position().x, -9.0f, 1e-4f);
}

TEST_F(AgentTest, WarpMovesAtOnceAndDropsThePath) {
    auto* a = Agent({-12, 0, 0});
    a->SetDestination({12, 0, 0});
    h.Step(5);
    ASSERT_TRUE(a->Warp({-10, 0, 15}));
    EXPECT_NEAR(a->transform()->position().z, 15.0f, 0.01f);
    EXPECT_FALSE(a->hasPath());
    // If the old goal were still in force, these frames would carry the agent away from z = 15.
    h.Step(20);
    EXPECT_NEAR(a->transform()->position().z, 15.0f, 0.01f);
    // No mesh lies near this point, so the warp is refused and the position stays as it was.
    EXPECT_FALSE(a->Warp({100, 0, 100}));
    EXPECT_NEAR(a->transform()->position().z, 15.0f, 0.01f);
}

TEST_F(AgentTest, TurnsTowardsItsWayUnlessRotationIsTheGames) {
    auto* turner = Agent({-12, 0, -15}, "Turner");
    auto* fighter = Agent({-12, 0, 15}, "Fighter");
    fighter->SetUpdateRotation(false);
    fighter->transform()->SetRotation(glm::angleAxis(glm::radians(180.0f), glm::vec3(0, 1, 0)));
    // 720 degrees a second is 12 per frame, so the quarter turn from +z to +x fits well within the
    // 40 frames.
    turner->SetAngularSpeed(720.0f);
    turner->SetDestination({12, 0, -15});  // due +x: yaw 90
    fighter->SetDestination({12, 0, 15});
    h.Step(40);
    EXPECT_GT(turner->transform()->forward().x, 0.95f);
    // Set to yaw 180, the fighter faces -z and must go on doing so while it walks towards +x.
    EXPECT_LT(fighter->transform()->forward().z, -0.99f);
    EXPECT_GT(fighter->transform()->position().x, -10.0f);  // it moved all the same
}

TEST_F(AgentTest, UnreachableDestinationIsPartial) {
    auto* a = Agent({-12, 0, 0});
    // The island's top at y = 3 has mesh of its own, so the goal is accepted although no route
    // leads there.
    ASSERT_TRUE(a->SetDestination({30, 3, 0}));
    h.Step(2);
    EXPECT_EQ(a->pathStatus(), NavMeshPathStatus::PathPartial);
}

TEST_F(AgentTest, SixtyFourAgentsStepWithoutLeavingTheMesh) {
    std::vector<NavMeshAgent*> agents;
    std::vector<glm::vec3> starts;
    for (int i = 0; i < 64; ++i) {
        // An 8 by 8 grid with 1.2 m spacing, from -18 to -9.6 on both axes.
        float x = -18.0f + static_cast<float>(i % 8) * 1.2f;
        float z = -18.0f + static_cast<float>(i / 8) * 1.2f;
        agents.push_back(Agent({x, 0, z}));
        starts.push_back(agents.back()->transform()->position());
    }
    for (size_t i = 0; i < agents.size(); ++i) {
        ASSERT_TRUE(agents[i]->isOnNavMesh()) << i;
        // Neighbours in a row head for opposite corners, so the two streams have to cross.
        agents[i]->SetDestination(i % 2 ? glm::vec3(15, 0, 15) : glm::vec3(15, 0, -15));
    }
    for (int frame = 0; frame < 240; ++frame) {
        h.Step();
        if (frame % 20 != 0) continue;
        for (auto* a : agents) {
            NavMeshHit hit;
            // A 0.2 m search radius means the agent is on the mesh or very close to it; checking
            // every 20th frame keeps the test quick.
            ASSERT_TRUE(NavMesh::SamplePosition(a->transform()->position(), hit, 0.2f)) << frame;
        }
    }
    int progressed = 0;
    for (size_t i = 0; i < agents.size(); ++i)
        progressed += glm::distance(agents[i]->transform()->position(), starts[i]) > 5.0f;
    EXPECT_GE(progressed, 60);  // a few may still queue behind the others
}

TEST_F(AgentTest, AgentsFollowAMeshBuiltAfterThem) {
    // SetUp has already built a mesh, so it has to be cleared to get an agent that starts without
    // one.
    NavMesh::Clear();
    auto* a = Agent({-12, 0.2f, 0});
    EXPECT_FALSE(a->isOnNavMesh());
    EXPECT_FALSE(a->SetDestination({12, 0, 0}));
    ASSERT_TRUE(NavMesh::Build(navtest::Yard()));
    // No step comes between the build and this check: building the mesh itself puts waiting agents
    // onto it.
    EXPECT_TRUE(a->isOnNavMesh());
    EXPECT_TRUE(a->SetDestination({12, 0, 0}));
}

}  // namespace

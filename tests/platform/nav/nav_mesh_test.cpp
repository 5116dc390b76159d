/*
 * Tests the static NavMesh calls directly, without agents. Each test builds a mesh from the yard
 * geometry, then asks for the nearest walkable point or for a path and compares the answer with
 * the known layout. The yard has a floor out to 20 m, a 10 m building in its middle and an island
 * without a ramp, which gives the detour, blocked and unreachable cases. The last test feeds in
 * bad geometry and checks that the earlier mesh survives.
 */
#include <gtest/gtest.h>

#include "platform/nav/nav_mesh.h"
#include "tests/platform/nav/nav_fixtures.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

TEST(NavMesh, SamplePositionFindsTheFloorAndNotTheBuilding) {
    testsupport::EngineHarness h;
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({5, 0, 15}, hit, 1.0f));  // nothing built yet
    std::string error;
    ASSERT_TRUE(NavMesh::Build(navtest::Yard(), {}, &error)) << error;
    ASSERT_TRUE(NavMesh::SamplePosition({5, 1, 15}, hit, 2.0f));
    EXPECT_NEAR(hit.position.y, 0.0f, 0.15f);
    EXPECT_NEAR(hit.position.x, 5.0f, 0.05f);
    // The query point is 1 m above the floor, so the distance is almost wholly vertical.
    EXPECT_NEAR(hit.distance, 1.0f, 0.15f);
    EXPECT_FALSE(NavMesh::SamplePosition({5, 3, 15}, hit, 1.0f));  // too far above
    // Inside the building is not walkable.
    EXPECT_FALSE(NavMesh::SamplePosition({0, 0, 0}, hit, 1.0f));
    // Off the floor's edge, eroded by the agent radius.
    EXPECT_FALSE(NavMesh::SamplePosition({25, 0, 0}, hit, 1.0f));
}

TEST(NavMesh, PathGoesAroundTheBuilding) {
    testsupport::EngineHarness h;
    ASSERT_TRUE(NavMesh::Build(navtest::Yard()));
    NavMeshPath path;
    ASSERT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {12, 0, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathComplete);
    // Start and goal make two corners, so a third proves a turn. The straight line would be 24 m
    // long.
    ASSERT_GE(path.corners.size(), 3u);  // it has to turn round a corner
    EXPECT_GT(path.Length(), 24.5f);
    for (const auto& c : path.corners) EXPECT_FALSE(std::abs(c.x) < 5.0f && std::abs(c.z) < 5.0f);
    EXPECT_NEAR(path.corners.back().x, 12.0f, 0.1f);
}

TEST(NavMesh, UnreachableGoalGivesAPartialPath) {
    testsupport::EngineHarness h;
    ASSERT_TRUE(NavMesh::Build(navtest::Yard()));
    NavMeshPath path;
    // A partial path still counts as success, so callers have to read the status too. False is
    // kept for a goal with no mesh near it.
    ASSERT_TRUE(NavMesh::CalculatePath({-12, 0, 0}, {30, 3, 0}, path));
    EXPECT_EQ(path.status, NavMeshPathStatus::PathPartial);
    EXPECT_FALSE(
        NavMesh::CalculatePath({-12, 0, 0}, {100, 0, 100}, path));  // nowhere near the mesh
}

TEST(NavMesh, BlockedBoxesAreCutOut) {
    testsupport::EngineHarness h;
    auto src = navtest::Yard();
    // The box spans -15 to -9 on both axes, so a 1 m search from its centre cannot reach walkable
    // floor 3 m away.
    src.blocked.push_back({{-12, 0, -12}, {6, 2, 6}});  // a pond
    ASSERT_TRUE(NavMesh::Build(src));
    NavMeshHit hit;
    EXPECT_FALSE(NavMesh::SamplePosition({-12, 0, -12}, hit, 1.0f));
    EXPECT_TRUE(NavMesh::SamplePosition({-12, 0, 12}, hit, 1.0f));
}

TEST(NavMesh, BadGeometryIsRefusedAndTheOldMeshStays) {
    testsupport::EngineHarness h;
    ASSERT_TRUE(NavMesh::Build(navtest::Yard()));
    std::string error;
    EXPECT_FALSE(NavMesh::Build(NavMeshSource{}, {}, &error));
    EXPECT_EQ(error, "no walkable geometry");
    NavMeshSource broken;
    broken.geometry.vertices = {{0, 0, 0}};
    // Indices 1 and 2 point past the single vertex and must be caught before the triangle is read.
    broken.geometry.indices = {0, 1, 2};
    EXPECT_FALSE(NavMesh::Build(broken, {}, &error));
    EXPECT_EQ(error, "walkable geometry has broken triangle indices");
    NavMeshSource wall;  // only a vertical face: nothing to walk on
    // All three points have z = 0, so the face stands upright and its normal is level.
    wall.geometry.vertices = {{0, 0, 0}, {0, 3, 0}, {3, 3, 0}};
    wall.geometry.indices = {0, 1, 2};
    EXPECT_FALSE(NavMesh::Build(wall, {}, &error));
    NavMeshHit hit;
    // None of the three refused builds may have replaced or cleared the first mesh.
    EXPECT_TRUE(NavMesh::SamplePosition({-12, 0, 0}, hit, 1.0f));
}

}  // namespace

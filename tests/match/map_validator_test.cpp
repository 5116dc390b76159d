/*
 * Checks the map validator by starting from one sound map and breaking a single piece of it per
 * case. CheckContents looks at the map data alone, so its cases need neither a harness nor a
 * build. CheckOnNavMesh judges positions against the navigation mesh, so its tests first start a
 * harness and build the map with MapBuilder, after the breaking edit and before the check. The
 * cases compare the reported text, which makes the wording of the messages part of what is tested.
 */
#include <gtest/gtest.h>

#include <functional>

#include "match/map_validator.h"

#include "platform/nav/map/map_builder.h"
#include "tests/support/engine_harness.h"

using engine::MapBuilder;
using engine::MapInstance;
using engine::MapNode;

namespace {

// A 40 m yard fit for every scene's needs, to break one piece at a time.
MatchMap Yard(const std::string& scene) {
    MatchMap mm;
    engine::MapData& m = mm.map;
    m.name = "yard";
    m.scene = scene;
    // A slab 1 m thick centred at y -0.5 has its top at y 0, the height at which the spawn points
    // stand.
    m.ground.push_back({"Ground", {0, -0.5f, 0}, {40, 1, 40}, 0});
    // The hut fills 8 to 12 in both x and z, so the hiding point at (10, 0, 13) stands 1 m behind
    // its wall.
    m.statics.push_back({"Hut", {10, 1.5f, 10}, {4, 3, 4}, 0});
    m.water.push_back({"Pond", {-12, -0.4f, -12}, {6, 1, 6}, 0});
    // The cases below address these by index, so the order matters: 0 and 1 are open ALL points, 2
    // is the hiding one, 3 is WAIT, 4 and 5 are the TEAM points of teams 1 and 2, and 6 is
    // CHICKEN.
    mm.spawnPoints = {
        {SpawnKind::ALL, 0, false, {0, 0, 0}, 0},     {SpawnKind::ALL, 0, false, {-8, 0, 8}, 0},
        {SpawnKind::ALL, 0, true, {10, 0, 13}, 0},    {SpawnKind::WAIT, 0, false, {0, 0, 12}, 0},
        {SpawnKind::TEAM, 1, false, {-14, 0, 0}, 0},  {SpawnKind::TEAM, 2, false, {14, 0, 0}, 0},
        {SpawnKind::CHICKEN, 0, false, {0, 0, -8}, 0}};
    mm.chickenZones = {{1, {-14, 0, 8}}, {2, {14, 0, -8}}};
    // Point_start must be a direct child of the zone, while LookatPos may sit deeper, here under
    // Ship. The cases rely on Point_start being child 0 and Ship child 1.
    MapNode dock{"Dock",
                 {0, 0, 16},
                 0,
                 {{"Point_start", {0, 5, 30}, 0, {}},
                  {"Ship", {0, 0, 4}, 0, {{"LookatPos", {0, 3, 0}, 0, {}}}}}};
    m.leaveZones.push_back(dock);
    m.waypoints = {{5, 0, -5}};
    m.itemBoxes = {{"Bandage", {2, 0, 2}}};
    return mm;
}

TEST(MapValidator, SoundMapsPassForEveryScene) {
    for (const char* scene : {"PlayScene", "TeamPlayScene", "TrainingScene"}) {
        testsupport::EngineHarness h;
        MatchMap m = Yard(scene);
        // The streamed message is evaluated only when the expectation fails, so element 0 is read
        // only from a list that has one.
        EXPECT_TRUE(MapValidator::CheckContents(m).empty())
            << scene << ": " << MapValidator::CheckContents(m)[0];
        MapInstance inst;
        std::string error;
        // The check below receives the map but not the built instance, so the build has to come
        // first, within the same harness.
        ASSERT_TRUE(MapBuilder::Build(m.map, inst, &error)) << error;
        auto problems = MapValidator::CheckOnNavMesh(m);
        EXPECT_TRUE(problems.empty()) << scene << ": " << problems[0];
    }
}

TEST(MapValidator, MissingRequiredElementsAreNamed) {
    struct Case {
        const char* scene;
        std::function<void(MatchMap&)> breakIt;
        std::string message;
    } cases[] = {
        {"PlayScene", [](MatchMap& m) { m.map.ground.clear(); },
         "map 'yard' (PlayScene): no ground"},
        {"TrainingScene",
         [](MatchMap& m) {
             // The hiding point is also of kind ALL and stays in the list, which shows that it
             // does not count as an ordinary spawn point.
             std::erase_if(m.spawnPoints,
                           [](auto& p) { return p.kind == SpawnKind::ALL && !p.hide; });
         },
         "no spawn point of kind ALL"},
        {"PlayScene", [](MatchMap& m) { m.map.leaveZones.clear(); }, "no leave zone"},
        {"PlayScene",
         [](MatchMap& m) {
             m.map.leaveZones[0].children.erase(m.map.leaveZones[0].children.begin());
         },
         "leave zone 'Dock' has no child \"Point_start\""},
        {"PlayScene", [](MatchMap& m) { m.map.leaveZones[0].children[1].children.clear(); },
         "leave zone 'Dock' has no descendant \"LookatPos\""},
        {"PlayScene",
         [](MatchMap& m) {
             for (auto& p : m.spawnPoints) p.hide = false;
         },
         "no hiding point"},
        {"PlayScene", [](MatchMap& m) { m.map.water.clear(); }, "no water"},
        {"TeamPlayScene", [](MatchMap& m) { m.chickenZones.pop_back(); },
         "no chicken zone of team 2"},
        {"TeamPlayScene", [](MatchMap& m) { m.spawnPoints[4].team = 2; },
         "no TEAM spawn point of team 1"},
        {"TeamPlayScene", [](MatchMap& m) { m.spawnPoints[3].kind = SpawnKind::ALL; },
         "no spawn point of kind WAIT"},
        {"TeamPlayScene", [](MatchMap& m) { m.spawnPoints[6].kind = SpawnKind::ALL; },
         "no spawn point of kind CHICKEN"},
        {"Lobby", [](MatchMap&) {}, "unknown scene 'Lobby'"},
    };
    for (const auto& c : cases) {
        MatchMap m = Yard(c.scene);
        c.breakIt(m);
        auto problems = MapValidator::CheckContents(m);
        // Exactly one problem is expected, so a broken piece must not set off a second message
        // about something else.
        ASSERT_EQ(problems.size(), 1u) << c.message;
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
    }
}

TEST(MapValidator, PlacementOnTheNavigationMesh) {
    struct Case {
        std::function<void(MatchMap&)> breakIt;
        std::string message;
    } cases[] = {
        {[](MatchMap& m) {
             // This is the centre of the hut, where the mesh has a hole.
             m.spawnPoints[1].position = {10, 0, 10};
         },
         "spawn point 1 (ALL) at (10, 0, 10) is off the navigation mesh"},
        {[](MatchMap& m) {
             m.map.waypoints[0] = {-12, 0, -12};
         },
         "waypoint at (-12, 0, -12) is off the navigation mesh"},
        {[](MatchMap& m) {
             // The ground below is walkable, but the box hangs 2 m above it, so height counts as
             // well as x and z.
             m.map.itemBoxes[0].position = {0, 2, 0};
         },
         "item box 'Bandage' at (0, 2, 0) is off"},
        {[](MatchMap& m) {
             // The point is on the mesh, yet only 1.5 m from the hut's wall at z 8.
             m.spawnPoints[1].position = {8, 0, 6.5f};
         },
         "has no flat walkable room 3 m around it"},
        {[](MatchMap& m) {
             // The pond's corner at (-15, -9) is about 1.4 m away, while the edge of the ground at
             // x -20 is 4 m off, so it is the water that takes the room.
             m.spawnPoints[6].position = {-16, 0, -8};
         },
         "spawn point 6 (CHICKEN) at (-16, 0, -8) has no flat walkable room"},
        {[](MatchMap& m) {
             // A walled-off yard: the dock stands on the mesh but nobody gets there.
             m.map.statics.push_back({"WallW", {-3, 1.5f, 16}, {0.5f, 3, 6}, 0});
             m.map.statics.push_back({"WallE", {3, 1.5f, 16}, {0.5f, 3, 6}, 0});
             m.map.statics.push_back({"WallS", {0, 1.5f, 13}, {6.5f, 3, 0.5f}, 0});
             m.map.statics.push_back({"WallN", {0, 1.5f, 19}, {6.5f, 3, 0.5f}, 0});
             // The south wall's outer face is at z 12.75, just 0.75 m from the WAIT point's usual
             // place at z 12. Moving the point away keeps the dock as the first problem reported.
             m.spawnPoints[3].position = {0, 0, 10};
         },
         "leave zone 'Dock' at (0, 0, 16) cannot be reached"},
    };
    for (const auto& c : cases) {
        testsupport::EngineHarness h;
        MatchMap m = Yard("PlayScene");
        c.breakIt(m);
        MapInstance inst;
        std::string error;
        ASSERT_TRUE(MapBuilder::Build(m.map, inst, &error)) << error;
        auto problems = MapValidator::CheckOnNavMesh(m);
        // One misplaced piece may cause several messages here, so only the first is compared.
        ASSERT_FALSE(problems.empty()) << c.message;
        EXPECT_NE(problems[0].find(c.message), std::string::npos) << problems[0];
    }
}

TEST(MapValidator, TrainingNeedsTheOriginWalkable) {
    testsupport::EngineHarness h;
    MatchMap m = Yard("TrainingScene");
    m.map.statics.push_back({"Block", {0, 1, 0}, {2, 2, 2}, 0});
    // Spawn point 0 normally stands at the origin, which the block now covers. It is moved so that
    // the origin rule is the only one broken.
    m.spawnPoints[0].position = {-8, 0, -2};
    MapInstance inst;
    ASSERT_TRUE(MapBuilder::Build(m.map, inst));
    auto problems = MapValidator::CheckOnNavMesh(m);
    ASSERT_EQ(problems.size(), 1u);
    EXPECT_EQ(problems[0], "map 'yard': the origin is not walkable");
}

}  // namespace

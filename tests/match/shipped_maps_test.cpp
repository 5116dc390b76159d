/*
 * Puts the map files from the project's data folder through the same path as a match: the XML is
 * copied into a test harness, loaded, checked, built into a scene, and then walked on by agents
 * and a character controller. Loading comes first because both the checks and the build work on
 * the loaded map, and the checks against the navigation mesh wait until the build has run. The
 * harness is a local object in each test or loop round, so it must outlive the map instance and
 * the objects created after it.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "match/map_validator.h"
#include "match/match_map.h"
#include "platform/core/game_object.h"
#include "platform/nav/map/map_builder.h"
#include "platform/nav/nav_mesh_agent.h"
#include "platform/physics/character_controller.h"
#include "platform/physics/physics.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

// Reads the real file and writes it into the harness under the same relative path, where
// LoadMatchMap can find it. A fatal assertion leaves only this helper, not the calling test, so
// after a missing file the caller goes on to its own check of the load result.
void Ship(testsupport::EngineHarness& h, const std::string& name) {
    std::ifstream in(std::string(ASHFALLOW_SOURCE_DIR) + "/data/Map/" + name + ".xml");
    ASSERT_TRUE(in) << name;
    std::stringstream text;
    text << in.rdbuf();
    h.WriteData("Map/" + name + ".xml", text.str());
}

// Counts points whose hide flag equals the argument, so passing true gives the hidden points alone
// and not the total. Each comparison adds 0 or 1.
int Count(const MatchMap& m, SpawnKind kind, bool hide = false) {
    int n = 0;
    for (const auto& p : m.spawnPoints) n += p.kind == kind && p.hide == hide;
    return n;
}

TEST(ShippedMaps, EachLoadsBuildsAndValidates) {
    struct Case {
        const char* name;
        const char* scene;
    } cases[] = {{"field", "PlayScene"}, {"arena", "TeamPlayScene"}, {"training", "TrainingScene"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        testsupport::EngineHarness h;
        Ship(h, c.name);
        auto r = LoadMatchMap(c.name);
        ASSERT_TRUE(r) << r.error;
        EXPECT_EQ(r.map->map.scene, c.scene);
        // Each problem found becomes its own failure and the loop goes on, so one run lists
        // everything wrong with a map.
        for (const auto& p : MapValidator::CheckContents(*r.map)) ADD_FAILURE() << p;
        MapInstance inst;
        std::string error;
        ASSERT_TRUE(MapBuilder::Build(r.map->map, inst, &error)) << error;
        for (const auto& p : MapValidator::CheckOnNavMesh(*r.map)) ADD_FAILURE() << p;
        EXPECT_EQ(inst.markers.size(), r.map->map.markers.size());
    }
}

TEST(ShippedMaps, FieldHasRoomForAFullMatch) {
    testsupport::EngineHarness h;
    Ship(h, "field");
    auto r = LoadMatchMap("field");
    ASSERT_TRUE(r) << r.error;
    EXPECT_GE(Count(*r.map, SpawnKind::ALL), 20);
    EXPECT_GE(Count(*r.map, SpawnKind::ALL, true), 4);
    EXPECT_GE(r.map->map.leaveZones.size(), 1u);
    MapInstance inst;
    ASSERT_TRUE(MapBuilder::Build(r.map->map, inst));
    GameObject* zone = inst.leaveZones.at(0).get();
    ASSERT_NE(zone, nullptr);
    EXPECT_NE(zone->transform()->FindDeep("Point_start"), nullptr);
    EXPECT_NE(zone->transform()->FindDeep("LookatPos"), nullptr);

    // 40 zombies and 3 bots spread over the ALL points walk on its mesh.
    std::vector<NavMeshAgent*> agents;
    for (int i = 0; i < 43; ++i) {
        // The index wraps round the whole list, and rounds that land on another kind or on a
        // hidden point are skipped below.
        const auto& p = r.map->spawnPoints[static_cast<size_t>(i) % r.map->spawnPoints.size()];
        if (p.kind != SpawnKind::ALL || p.hide) continue;
        auto* go = GameObject::Create("Zombie");
        // Shifts the agent by -1, 0 or +1 along x, so i = 3 gives -1 and i = 4 gives 0.
        go->transform()->SetPosition(p.position +
                                     glm::vec3(static_cast<float>(i % 3) - 1.0f, 0, 0));
        agents.push_back(go->AddComponent<NavMeshAgent>());
        EXPECT_TRUE(agents.back()->isOnNavMesh());
        // Steps of 7 modulo 20 visit all of the first twenty entries before repeating: i = 1 heads
        // for entry 7 and i = 3 for entry 1.
        EXPECT_TRUE(agents.back()->SetDestination(
            r.map->spawnPoints[(static_cast<size_t>(i) * 7) % 20].position));
    }
    h.Step(120);
    for (auto* a : agents) {
        NavMeshHit hit;
        EXPECT_TRUE(NavMesh::SamplePosition(a->transform()->position(), hit, 0.3f));
    }
}

TEST(ShippedMaps, FieldWaterDrownsAWalkerOnceAndIsSeenFromAbove) {
    testsupport::EngineHarness h;
    Ship(h, "field");
    auto r = LoadMatchMap("field");
    ASSERT_TRUE(r) << r.error;
    MapInstance inst;
    ASSERT_TRUE(MapBuilder::Build(r.map->map, inst));
    const MapBox& lake = r.map->map.water.at(0);

    struct Swimmer : Behaviour {
        int waterContacts = 0;
        glm::vec3 speed{0.0f};
        void Update() override { GetComponent<CharacterController>()->SimpleMove(speed); }
        void OnTriggerEnter(Collider& other) override {
            if (other.gameObject()->layer() == LayerMask::kWater) ++waterContacts;
        }
    };
    auto* go = GameObject::Create("Player");
    go->SetLayer(LayerMask::kUnit);
    // Starts 3 units outside the lake's +z edge: a lake 10 deep has its edge at 5 from the centre
    // and the walker at 8, so a speed along -z leads him in.
    go->transform()->SetPosition(lake.center +
                                 glm::vec3(0, 0, lake.size.z * 0.5f + 3.0f) * glm::vec3(1, 0, 1));
    auto* cc = go->AddComponent<CharacterController>();
    cc->SetRadius(0.4f);
    auto* swimmer = go->AddComponent<Swimmer>();
    h.Step(10);
    ASSERT_TRUE(cc->isGrounded());
    swimmer->speed = {0, 0, -4};  // walk into the lake
    h.Step(90);
    // The count must stay at 1 while he goes on through the water, so the enter event may not
    // repeat on later frames.
    EXPECT_EQ(swimmer->waterContacts, 1);

    // Standing over the water: a ray straight down meets the water first.
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(lake.center + glm::vec3(0, 5, 0), {0, -1, 0}, hit));
    EXPECT_EQ(hit.gameObject()->layer(), LayerMask::kWater);
}

}  // namespace

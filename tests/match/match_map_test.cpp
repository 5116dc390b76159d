/*
 * Follows map text through the two steps that turn it into a match map. MapLoader parses the XML
 * and keeps game-specific elements as markers, then ReadMatchMap turns those markers into spawn
 * points and chicken zones or returns an error. The last test takes the whole path by name through
 * LoadMatchMap, with a map file written to the harness's data.
 */
#include "match/match_map.h"

#include <gtest/gtest.h>

#include "platform/nav/map/map_loader.h"
#include "tests/support/engine_harness.h"

namespace {

MatchMapResult Read(const std::string& body) {
    engine::MapLoadResult loaded = engine::MapLoader::Parse(
        "<Map name='x' scene='TeamPlayScene'>\n" + body + "</Map>", "Map/x");
    EXPECT_TRUE(loaded) << loaded.error;
    return ReadMatchMap(std::move(*loaded.map), "Map/x");
}

TEST(MatchMap, MarkersBecomeSpawnPointsAndChickenZones) {
    MatchMapResult r = Read(R"(<SpawnPoint kind="ALL" position="0 0 0" yaw="90"/>
<SpawnPoint kind="WAIT" hide="true" position="1 0 0"/>
<SpawnPoint kind="TEAM" team="2" position="2 0 0"/>
<ChickenZone team="1" position="3 0 4"/>
<SpawnPoint kind="CHICKEN" position="5 0 0"/>
)");
    ASSERT_TRUE(r) << r.error;
    // Five markers split into four points and one zone. Points keep the order of the text, so the
    // CHICKEN point written after the zone has index 3.
    ASSERT_EQ(r.map->spawnPoints.size(), 4u);
    EXPECT_EQ(r.map->spawnPoints[0].kind, SpawnKind::ALL);
    EXPECT_FLOAT_EQ(r.map->spawnPoints[0].yaw, 90.0f);
    EXPECT_EQ(r.map->spawnPoints[1].kind, SpawnKind::WAIT);
    EXPECT_TRUE(r.map->spawnPoints[1].hide);
    EXPECT_EQ(r.map->spawnPoints[2].kind, SpawnKind::TEAM);
    EXPECT_EQ(r.map->spawnPoints[2].team, 2);
    EXPECT_EQ(r.map->spawnPoints[3].kind, SpawnKind::CHICKEN);
    ASSERT_EQ(r.map->chickenZones.size(), 1u);
    EXPECT_EQ(r.map->chickenZones[0].team, 1);
    EXPECT_EQ(r.map->chickenZones[0].position, glm::vec3(3, 0, 4));
    EXPECT_EQ(r.map->map.markers.size(), 5u);  // the markers stay for the builder
}

TEST(MatchMap, MarkersTheGameDoesNotKnowGiveOneClearMessage) {
    struct Case {
        std::string body;
        std::string message;
    } cases[] = {
        {"<SpawnPoint kind='ANY' position='0 0 0'/>",
         "Map/x: <SpawnPoint> (line 2): unknown spawn kind 'ANY' (ALL, WAIT, TEAM or CHICKEN)"},
        {"<SpawnPoint position='0 0 0'/>", "unknown spawn kind ''"},
        {"<SpawnPoint kind='TEAM' position='0 0 0'/>", "a TEAM point needs a team above 0"},
        {"<ChickenZone position='0 0 0'/>", "a chicken zone needs a team above 0"},
        {"<Tree position='0 0 0'/>", "<Tree> (line 2): unknown element"},
    };
    for (const auto& c : cases) {
        MatchMapResult r = Read(c.body);
        EXPECT_FALSE(r) << c.body;
        // Only part of the error is compared, so most cases can leave out the map name and line
        // that the first one spells out.
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(MatchMap, LoadsByNameAndPassesTheLoadersMessageOn) {
    testsupport::EngineHarness h;
    h.WriteData("Map/pen.xml", R"(<Map name="pen" scene="TeamPlayScene">
  <Ground center="0 -0.5 0" size="10 1 10"/>
  <SpawnPoint kind="WAIT" position="0 0 0"/>
</Map>)");
    MatchMapResult r = LoadMatchMap("pen");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.map->spawnPoints.size(), 1u);
    // The loader's own message comes back, naming the path without its extension.
    EXPECT_EQ(LoadMatchMap("nowhere").error, "Map/nowhere: no such map");
}

}  // namespace

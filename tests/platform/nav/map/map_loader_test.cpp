/*
 * Checks that map XML turns into MapData and that a broken map yields a message saying what is
 * wrong. Most tests call Parse on text in memory, which needs no engine; the second argument is
 * the label that error messages begin with. The last test goes through Load, which finds the file
 * by map name in the harness's data folder. A result converts to true when a map was read, and
 * otherwise its error text is filled.
 */
#include <gtest/gtest.h>

#include "platform/nav/map/map_loader.h"
#include "tests/support/engine_harness.h"

using namespace engine;

namespace {

constexpr const char* kSmall = R"(<Map name="small" scene="PlayScene">
  <Ground center="0 -0.5 0" size="40 1 40"/>
  <Static name="Hut" center="10 1.5 10" size="4 3 4" yaw="30"/>
  <Water name="Pond" center="-10 -0.5 -10" size="4 1 4"/>
  <SpawnPoint kind="ALL" position="0 0 0" yaw="90"/>
  <SpawnPoint kind="TEAM" team="2" position="5 0 0"/>
  <SpawnPoint kind="ALL" hide="true" position="6 0 10"/>
  <ChickenZone team="1" position="-5 0 5"/>
  <LeaveZone name="Dock" position="0 0 15">
    <Child name="Point_start" position="0 5 30"/>
    <Child name="Ship" position="0 0 4"><Child name="LookatPos" position="0 3 0"/></Child>
  </LeaveZone>
  <Waypoint position="3 0 3"/>
  <ItemBox item="Bandage" position="1 0 1"/>
</Map>)";

TEST(MapLoader, ReadsEveryKindOfElement) {
    auto r = MapLoader::Parse(kSmall, "Map/small");
    ASSERT_TRUE(r) << r.error;
    const MapData& m = *r.map;
    EXPECT_EQ(m.name, "small");
    EXPECT_EQ(m.scene, "PlayScene");
    ASSERT_EQ(m.statics.size(), 1u);
    EXPECT_EQ(m.statics[0].name, "Hut");
    EXPECT_FLOAT_EQ(m.statics[0].yaw, 30.0f);
    EXPECT_EQ(m.water.size(), 1u);
    // Markers keep their element and kind text; what they mean is the game's.
    ASSERT_EQ(m.markers.size(), 4u);
    EXPECT_EQ(m.markers[1].element, "SpawnPoint");
    EXPECT_EQ(m.markers[1].kind, "TEAM");
    EXPECT_EQ(m.markers[1].team, 2);
    EXPECT_EQ(m.markers[1].line, 6u);
    EXPECT_TRUE(m.markers[2].hide);
    EXPECT_FLOAT_EQ(m.markers[0].yaw, 90.0f);
    EXPECT_EQ(m.markers[3].element, "ChickenZone");
    EXPECT_EQ(m.markers[3].kind, "");
    EXPECT_EQ(m.markers[3].position, glm::vec3(-5, 0, 5));
    ASSERT_EQ(m.leaveZones.size(), 1u);
    // LookatPos sits two levels down, under Ship, so a search of the direct children alone would
    // miss it.
    const MapNode* look = m.leaveZones[0].FindDeep("LookatPos");
    ASSERT_NE(look, nullptr);
    EXPECT_FLOAT_EQ(look->position.y, 3.0f);
    EXPECT_EQ(m.waypoints.size(), 1u);
    EXPECT_EQ(m.itemBoxes[0].item, "Bandage");
}

TEST(MapLoader, BrokenMapsGiveOneClearMessage) {
    // Each message is only a fragment that must occur in the error, so the text around it may
    // change freely. The XML uses single quotes to spare escapes in the C++ strings.
    struct Case {
        std::string xml;
        std::string message;
    } cases[] = {
        {"<Map name='x' scene='PlayScene'>", "Map/x: not readable XML"},
        {"<Level/>", "the root element must be <Map>"},
        {"<Map scene='PlayScene'/>", "<Map> (line 1): missing \"name\""},
        {"<Map name='x' scene='PlayScene'>\n<Tree/></Map>",
         "<Tree> (line 2): missing \"position\""},
        {"<Map name='x' scene='PlayScene'><Ground center='0 0' size='1 1 1'/></Map>",
         "\"center\" needs three numbers: '0 0'"},
        {"<Map name='x' scene='PlayScene'><Ground center='0 a 0' size='1 1 1'/></Map>",
         "\"center\" is not a number: 'a'"},
        {"<Map name='x' scene='PlayScene'><Static center='0 0 0' size='1 0 1'/></Map>",
         "every side of \"size\" must be above 0"},
        {"<Map name='x' scene='PlayScene'><SpawnPoint kind='ALL' team='1.5' position='0 0 "
         "0'/></Map>",
         "\"team\" is not a whole number"},
        {"<Map name='x' scene='PlayScene'><SpawnPoint kind='ALL' hide='yes' position='0 0 "
         "0'/></Map>",
         "must be true or false"},
        {"<Map name='x' scene='PlayScene'><LeaveZone name='A' position='0 0 "
         "0'><Ship/></LeaveZone></Map>",
         "only <Child> may stand inside a node"},
        {"<Map name='x' scene='PlayScene'><ItemBox position='0 0 0'/></Map>", "missing \"item\""},
    };
    for (const auto& c : cases) {
        // The label "Map/x" shows up in the first case's expected message. The newline in the
        // <Tree> case is there to prove that the line number is counted, and <Tree> is faulted for
        // its lack of a position, not for its name.
        auto r = MapLoader::Parse(c.xml, "Map/x");
        EXPECT_FALSE(r) << c.xml;
        EXPECT_NE(r.error.find(c.message), std::string::npos) << r.error;
    }
}

TEST(MapLoader, LoadsFromTheDataFolderAndNamesAMissingMap) {
    testsupport::EngineHarness h;
    // Load is given the bare name "small" and has to add the folder and the extension itself.
    h.WriteData("Map/small.xml", kSmall);
    auto r = MapLoader::Load("small");
    ASSERT_TRUE(r) << r.error;
    EXPECT_EQ(r.map->markers.size(), 4u);
    auto missing = MapLoader::Load("nowhere");
    EXPECT_FALSE(missing);
    // The whole text is compared here, so the label must be built from the name even though no
    // file was read.
    EXPECT_EQ(missing.error, "Map/nowhere: no such map");
}

}  // namespace

/*
 * Runs the mine rules on plain values, without a match. Spawn data is first read from hand-built
 * arrays, then written and read back, so writer and reader must agree on order and kinds. The
 * trigger check runs over variations of one walking zombie. The last test steps one HoneyHolds
 * through entering, leaving and ending areas, where each step relies on what the earlier ones left
 * behind.
 */
#include "combat/mine_rules.h"

#include <gtest/gtest.h>

#include <limits>

namespace {

using V = relay::Value;

TEST(MineRules, SpawnDataIsCheckedBeforeItIsRead) {
    // NaN has the right kind, a float, so a check of kinds alone would let it through; the value
    // itself has to be tested.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case {
        const char* what;
        relay::ValueArray data;
        bool teamMode;
        bool ok;
    };
    const Case cases[] = {
        {"solo", {V(40.0f), V(4.0f), V(1001)}, false, true},
        {"two-team with the team", {V(40.0f), V(4.0f), V(1001), V(2)}, true, true},
        {"two-team without the team", {V(40.0f), V(4.0f), V(1001)}, true, false},
        {"too short", {V(40.0f), V(4.0f)}, false, false},
        {"empty", {}, false, false},
        {"power of the wrong kind", {V(40), V(4.0f), V(1001)}, false, false},
        {"view id of the wrong kind", {V(40.0f), V(4.0f), V(1001.0f)}, false, false},
        {"team of the wrong kind",
         {V(40.0f), V(4.0f), V(1001), V(std::string("red"))},
         true,
         false},
        {"power that is no number", {V(nan), V(4.0f), V(1001)}, false, false},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MineRules::ReadSpawn(c.data, c.teamMode).has_value(), c.ok) << c.what;

    const MineRules::Spawn spawn{.power = 35, .radius = 5, .placerViewID = 3001, .teamNumber = 1};
    auto back = MineRules::ReadSpawn(MineRules::WriteSpawn(spawn, true), true);
    ASSERT_TRUE(back);
    EXPECT_EQ(back->power, 35);
    EXPECT_EQ(back->radius, 5);
    EXPECT_EQ(back->placerViewID, 3001);
    EXPECT_EQ(back->teamNumber, 1);
    // Outside the team mode the team is left out, which gives the three values that the solo case
    // above accepts.
    EXPECT_EQ(MineRules::WriteSpawn(spawn, false).size(), 3u);
}

TEST(MineRules, WhoSetsAMineOff) {
    const glm::vec3 mine{10, 0, 10};
    const int placer = 1001;
    const MineRules::Candidate zombie{
        .hasView = true, .viewID = 5001, .live = true, .active = true, .position = {11, 0, 11}};
    struct Case {
        const char* what;
        MineRules::Candidate unit;
        bool teamMode;
        bool goesOff;
    };
    // Works on a copy, so each case differs from the zombie only in the fields its lambda sets.
    auto with = [&](auto change) {
        MineRules::Candidate c = zombie;
        change(c);
        return c;
    };
    const Case cases[] = {
        {"a zombie walking by", zombie, false, true},
        {"the placer itself", with([](auto& c) { c.viewID = 1001; }), false, false},
        {"a dead unit", with([](auto& c) { c.live = false; }), false, false},
        {"a hidden unit", with([](auto& c) { c.active = false; }), false, false},
        {"a unit without a view", with([](auto& c) { c.hasView = false; }), false, false},
        {"a team-mate in the two-team mode", with([](auto& c) {
             // Both fields matter: the team equals the 2 passed as the mine's team below, but it
             // only shields a player or bot.
             c.playerOrBot = true;
             c.teamNumber = 2;
         }),
         true, false},
        {"an enemy in the two-team mode", with([](auto& c) {
             c.playerOrBot = true;
             c.teamNumber = 1;
         }),
         true, true},
        {"a zombie never counts as a team-mate", with([](auto& c) { c.teamNumber = 2; }), true,
         true},
        {"just outside 2.2", with([](auto& c) {
             c.position = {12.21f, 0, 10};
         }),
         false, false},
        {"at 2.2", with([](auto& c) {
             c.position = {12.2f, 0, 10};
         }),
         false, true},
        {"on a raised floor right above", with([](auto& c) {
             // Three units up is beyond 2.2, yet the mine goes off, so height does not count
             // towards the distance.
             c.position = {10, 3, 10};
         }),
         false, true},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MineRules::SetsOff(c.unit, mine, placer, c.teamMode, 2), c.goesOff) << c.what;
}

TEST(HoneyHolds, OverlappingAreas) {
    HoneyHolds holds;
    // Units and areas share one key type, so swapped arguments would still compile: the unit comes
    // first.
    const HoneyHolds::Key unit = 7, a = 100, b = 200;
    holds.Enter(unit, a);
    holds.Enter(unit, b);
    // Stepping out of one area keeps the unit slowed by the other.
    EXPECT_TRUE(holds.Leave(unit, a));
    EXPECT_TRUE(holds.Held(unit));
    EXPECT_FALSE(holds.Leave(unit, b));
    EXPECT_FALSE(holds.Held(unit));
    EXPECT_FALSE(holds.Leave(unit, b));  // leaving twice is harmless

    // An area that ends lets go of exactly the units only it held.
    const HoneyHolds::Key other = 8, third = 9;
    // Now unit is held by a alone, third by b alone, and other by both.
    holds.Enter(unit, a);
    holds.Enter(other, a);
    holds.Enter(other, b);
    holds.Enter(third, b);
    EXPECT_EQ(holds.EndArea(a), (std::vector<HoneyHolds::Key>{unit}));
    EXPECT_FALSE(holds.Held(unit));
    EXPECT_TRUE(holds.Held(other));
    // A forgotten unit is not reported when its area ends, so ending b names only other.
    holds.Forget(third);
    EXPECT_EQ(holds.EndArea(b), (std::vector<HoneyHolds::Key>{other}));
    EXPECT_TRUE(holds.EndArea(b).empty());
}

}  // namespace

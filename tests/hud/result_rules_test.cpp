#include "hud/result_rules.h"

#include <gtest/gtest.h>

#include "foundation/data/records/weapon_data.h"

namespace {

struct LeagueRow {
    MAIN_MODE mode;
    int old;
    int score;
    bool escaped;  // left on the ship in a leave-type mode
    float ranker;
    int added;
};

TEST(ResultRules, LeaguePointsByModeScoreEscapeAndRankerCut) {
    const LeagueRow rows[] = {
        // SOLO: truncate(0.05 (score + 1000) + 0.95 old) + 1.
        {MAIN_MODE::SOLO, 1000, 0, false, 0, +1},
        {MAIN_MODE::SOLO, 1200, 0, false, 0, -9},
        {MAIN_MODE::SOLO, 1200, 500, false, 0, +16},
        // In double precision 1001 and 1003 result: single precision gives
        // 1002 both times (1001.0f exactly, then 1001.99994f).
        {MAIN_MODE::SOLO, 1001, 1, false, 0, +1},
        {MAIN_MODE::SOLO, 1002, 2, false, 0, 0},
        // Never below the floor, however low the old points were.
        {MAIN_MODE::SOLO, 0, 0, false, 0, +1000},
        // TEAM and ZOMBIE: old + score, held at 1000.
        {MAIN_MODE::TEAM, 1000, -300, false, 0, 0},
        {MAIN_MODE::TEAM, 1100, -300, false, 0, -100},
        {MAIN_MODE::TEAM, 1100, 250, false, 0, +250},
        {MAIN_MODE::ZOMBIE, 1500, 40, false, 0, +40},
        // A loss after escaping is dropped; after dying RANKER cuts it.
        {MAIN_MODE::SOLO, 1200, 0, true, 50, 0},
        {MAIN_MODE::TEAM, 1100, -50, false, 10, -45},
        {MAIN_MODE::TEAM, 1100, -37, false, 10, -34},  // -37 - truncate(-3.7)
        {MAIN_MODE::SOLO, 1200, 0, false, 50, -5},     // -9 - truncate(-4.5)
        // Gains are never cut, escaped or not.
        {MAIN_MODE::SOLO, 1200, 500, true, 50, +16},
    };
    for (const LeagueRow& r : rows) {
        SCOPED_TRACE(testing::Message() << "mode " << static_cast<int>(r.mode) << " old " << r.old
                                        << " score " << r.score);
        EXPECT_EQ(ResultRules::AddedLeaguePoints(r.mode, r.old, r.score, r.escaped, r.ranker),
                  r.added);
    }
}

TEST(ResultRules, CoinsOfAResultTakeTheBonusOnTheWholeBase) {
    struct Row {
        int64_t defaultFood, collected;
        float bonus;
        int64_t food;
    } rows[] = {
        {0, 0, 0, 0},       {20, 0, 0, 20},     {20, 130, 0, 150},
        {20, 130, 10, 165}, {20, 133, 15, 175},  // 153 + truncate(22.95)
        {0, 7, 50, 10},                          // 7 + truncate(3.5)
    };
    for (const Row& r : rows)
        EXPECT_EQ(ResultRules::Food(r.defaultFood, r.collected, r.bonus), r.food)
            << r.defaultFood << " + " << r.collected << " at " << r.bonus << "%";
}

TEST(ResultRules, RevivePriceDoublesAndInsuranceTakesItsShare) {
    struct Row {
        float base;
        int used;
        float insurance;
        int64_t price;
    } rows[] = {
        {200, 0, 0, 200},         {200, 1, 0, 400},  {200, 2, 0, 800},  {200, 3, 0, 1600},
        {200, 2, 10, 720},        {200, 1, 25, 300}, {200, 0, 33, 133},  // 200 * 0.67f = 133.99998
        {199.9f, 1, 0, 398},       // the base is truncated first
        {200, 200, 0, INT64_MAX},  // no wrap past 62 doublings
    };
    for (const Row& r : rows)
        EXPECT_EQ(ResultRules::RebirthCost(r.base, r.used, r.insurance), r.price)
            << r.base << " after " << r.used << " revives, " << r.insurance << "% insured";
}

TEST(ResultRules, ARevivesOnlyAfterADeathThatEndedTheLife) {
    EXPECT_TRUE(ResultRules::ReviveOffered(PLAY_MODE::DEFAULT, true));
    EXPECT_TRUE(ResultRules::ReviveOffered(PLAY_MODE::AI, true));
    EXPECT_FALSE(ResultRules::ReviveOffered(PLAY_MODE::DEFAULT, false));
    EXPECT_FALSE(ResultRules::ReviveOffered(PLAY_MODE::TIMELIMIT, true));  // the time ran out
    EXPECT_FALSE(ResultRules::ReviveOffered(PLAY_MODE::TIMELIMIT, false));
    EXPECT_FALSE(ResultRules::ReviveOffered(PLAY_MODE::TEAM_POINT, true));
}

TEST(ResultRules, ZombieReviveOnlyAfterAZombieOrNoKiller) {
    WeaponData hand;
    hand._name = "ZombieHand";
    WeaponData gun;
    gun._name = "Default_Pistol";
    EXPECT_TRUE(ResultRules::ZombieReviveOffered(false, false, false, 0, nullptr));
    EXPECT_TRUE(ResultRules::ZombieReviveOffered(false, false, false, 7, &hand));
    EXPECT_FALSE(ResultRules::ZombieReviveOffered(false, false, false, 7, &gun));
    EXPECT_FALSE(ResultRules::ZombieReviveOffered(false, false, false, 7, nullptr));
    EXPECT_FALSE(ResultRules::ZombieReviveOffered(false, true, false, 0, nullptr));  // drowned
    EXPECT_FALSE(ResultRules::ZombieReviveOffered(false, false, true, 7, &hand));    // suicide
    EXPECT_FALSE(ResultRules::ZombieReviveOffered(true, false, false, 0, nullptr));  // a zombie
}

}  // namespace

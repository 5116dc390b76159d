/*
 * Checks the tuning values of the "etc" table and the score, price and revive formulas built on
 * them. A test writes the tables through the harness, initialises DataManager and then asks its
 * static getters, which read what was loaded last. Names the game cannot do without make loading
 * fail, while other names fall back to a built-in number. The score formula also depends on the
 * mode held by PlayManager, so tests that care about the mode set it before asking.
 */
#include <gtest/gtest.h>

#include <limits>

#include "foundation/data/data_manager.h"
#include "match/play_manager.h"
#include "tests/foundation/data/design_fixture.h"

namespace {

// GoogleTest builds a new fixture object for each test, so every test here gets its own harness.
class Tuning : public ::testing::Test {
protected:
    // Adds rows to the standard table, so the required names are present and a test states just
    // what it changes. The assert leaves this helper alone, not the calling test, which carries on
    // after a failed load.
    void Load(const std::string& extraRows) {
        designtest::WriteTables(h, {{"etc", designtest::EtcWith(extraRows)}});
        ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
    }
    // Takes the complete table text, for tests in which names of the standard table have to be
    // absent or hold no value.
    void LoadEtc(const std::string& wholeTable) {
        designtest::WriteTables(h, {{"etc", wholeTable}});
        ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
    }
    testsupport::EngineHarness h;
};

TEST_F(Tuning, LookupAndRepeatedNames) {
    Load(R"(<etc name="ship_delay" val_1="200" val_2="150"/><etc name="blank"/>)");
    const EtcData* ship = DataManager::GetEtcData("ship_delay");
    ASSERT_NE(ship, nullptr);
    EXPECT_EQ(ship->_val1, 200.0f);  // the later record replaces the earlier
    EXPECT_EQ(ship->_val2, 150.0f);
    EXPECT_EQ(DataManager::GetEtcData("blank")->_val1, 0.0f);
    EXPECT_EQ(DataManager::GetEtcData("Ship_delay"), nullptr);
}

TEST_F(Tuning, MatchScoreOutsideAndInsideTheTwoTeamMode) {
    Load(R"(<etc name="player_kill_point" val_1="10"/><etc name="zombie_kill_point" val_1="2"/>
            <etc name="special_kill_point" val_1="5"/>)");
    // Outside TEAM_POINT a chicken counts 1.
    PlayManager::Initialize();
    PlayManager::SetMode(PLAY_MODE::TIMELIMIT);
    // Three players at 10, four zombies at 2, one special at 5 and two chickens at 1 make 45.
    EXPECT_EQ(DataManager::CalcPoint(3, 4, 1, 2), 30 + 8 + 5 + 2);
    // TEAM_POINT reads the team names (100, 10, 50) and the carry point (300).
    PlayManager::SetMode(PLAY_MODE::TEAM_POINT);
    // The same counts now use the team values: 3 * 100 + 4 * 10 + 1 * 50 + 2 * 300 = 990. The rows
    // loaded above play no part in this mode.
    EXPECT_EQ(DataManager::CalcPoint(3, 4, 1, 2), 300 + 40 + 50 + 600);
    EXPECT_EQ(DataManager::GetCarryPoint(), 300);
}

TEST_F(Tuning, PointsFallBackToZeroAndTruncate) {
    // These are the twelve names that loading insists on, several without a value, plus
    // player_kill_point. A required name has to exist, but its number may be left out and then
    // reads as 0.
    LoadEtc(R"(<etc>
  <etc name="ad_level_bonus" val_1="5"/><etc name="bot_level_exp" val_1="1"/><etc name="player_hp" val_1="100"/>
  <etc name="reposition_coin" val_1="50.9" val_2="2.9"/><etc name="ship_delay" val_1="300"/>
  <etc name="team_carry_point"/><etc name="team_player_kill_point"/><etc name="team_special_kill_point"/>
  <etc name="team_zombie_kill_point"/><etc name="today_reward"/><etc name="today_reward_add"/>
  <etc name="treasure_zombie_time"/><etc name="player_kill_point" val_1="2.9"/>
</etc>)");
    EXPECT_EQ(DataManager::GetPlayerKillPoint(), 2);
    EXPECT_EQ(DataManager::GetZombieKillPoint(), 0);
    EXPECT_EQ(DataManager::GetSpeicalZombieKillPoint(), 0);
    // One player kill at 2.9 cut to 2, plus three chickens at 1. The zombie and special rows are
    // absent, so those ten kills add nothing.
    EXPECT_EQ(DataManager::CalcPoint(1, 5, 5, 3), 2 + 3);
    // Without the zombie-play names a zombie player who did nothing scores -20.
    EXPECT_EQ(DataManager::CalcZombieModePoint(0, 0), -20);
    EXPECT_EQ(DataManager::CalcZombieModePoint(4, 4), -20);
    // Both reposition numbers are truncated: 50 then times 2.
    EXPECT_EQ(DataManager::CalcReposCoin(0), 50);
    EXPECT_EQ(DataManager::CalcReposCoin(2), 200);
}

TEST_F(Tuning, ZombiePlayScore) {
    Load(
        R"(<etc name="zombie_mode_player_kill_point" val_1="30"/><etc name="zombie_mode_taming_point" val_1="7.5"/>)");
    EXPECT_EQ(DataManager::GetZombieModeTamingPoint(), 7);
    // Two player kills at 30 give 60, three tamings at 7.5 cut to 7 give 21, and the fixed 20 is
    // taken off, leaving 61. Cutting after multiplying would give 22 for the tamings.
    EXPECT_EQ(DataManager::CalcZombieModePoint(2, 3), 21 + 60 - 20);
}

TEST_F(Tuning, RepositionPrice) {
    Load("");  // 50, factor 2
    struct Case {
        int count;
        int64_t price;
    };
    // The price doubles with each earlier use: 50 * 2^10 = 51200 for a count of 10. A negative
    // count is priced like 0.
    for (Case c : {Case{-1, 50}, Case{0, 50}, Case{1, 100}, Case{2, 200}, Case{10, 51200}})
        EXPECT_EQ(DataManager::CalcReposCoin(c.count), c.price) << c.count;
    // Far past the 32-bit range it saturates instead of wrapping.
    EXPECT_EQ(DataManager::CalcReposCoin(40), int64_t{50} << 40);
    EXPECT_EQ(DataManager::CalcReposCoin(100), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(DataManager::CalcReposCoin(std::numeric_limits<int>::max()),
              std::numeric_limits<int64_t>::max());
}

TEST_F(Tuning, RevivesAndTimeLimitsWithAndWithoutTheirRows) {
    // The extra rows are left out here, so these are the values a table without them gives. The
    // revive cost and count match what the getters answer with no data loaded at all.
    Load("");
    EXPECT_EQ(DataManager::GetTimeLimitMaxPlayTime(), 600.0f);
    EXPECT_EQ(DataManager::GetTimeLimitRebirthTime(), 5.0f);
    EXPECT_EQ(DataManager::GetTeamPointRebirthTime(), 5.0f);
    EXPECT_EQ(DataManager::GetReibirthCost(), 200.0f);
    EXPECT_EQ(DataManager::GetMaxRebirthCount(), 7);
}

TEST_F(Tuning, RevivesAndTimeLimitsFromTheTable) {
    Load(R"(<etc name="timelimit_time" val_1="420"/><etc name="timelimit_rebirth_time" val_1="8"/>
            <etc name="team_point_rebirth_time" val_1="3"/><etc name="rebirth_cost" val_1="150.5"/>
            <etc name="max_rebirth_count" val_1="3.7"/>)");
    EXPECT_EQ(DataManager::GetTimeLimitMaxPlayTime(), 420.0f);
    EXPECT_EQ(DataManager::GetTimeLimitRebirthTime(), 8.0f);
    EXPECT_EQ(DataManager::GetTeamPointRebirthTime(), 3.0f);
    // The cost keeps its fraction, while the revive count is a whole number and 3.7 is cut to 3.
    EXPECT_EQ(DataManager::GetReibirthCost(), 150.5f);
    EXPECT_EQ(DataManager::GetMaxRebirthCount(), 3);
}

TEST(TuningRequired, EachRequiredNameIsChecked) {
    for (std::string_view name :
         {"ad_level_bonus", "bot_level_exp", "player_hp", "reposition_coin", "ship_delay",
          "team_carry_point", "team_player_kill_point", "team_special_kill_point",
          "team_zombie_kill_point", "today_reward", "today_reward_add", "treasure_zombie_time"}) {
        // A fresh harness for each name keeps the tables written for one pass out of the next.
        testsupport::EngineHarness h;
        testsupport::LogCapture log;
        std::string etc = designtest::kRequiredEtc;
        // The closing quote is part of the search text; without it "today_reward" could also match
        // the start of "today_reward_add".
        size_t at = etc.find("name=\"" + std::string(name) + "\"");
        ASSERT_NE(at, std::string::npos) << name;
        // The six characters replaced are the attribute name, the equals sign and the opening
        // quote. The row stays well-formed but is now called x_ and the old name, so the required
        // one is missing.
        etc.replace(at, 6, "name=\"x_");
        designtest::WriteTables(h, {{"etc", etc}});
        EXPECT_FALSE(DataManager::Initialize()) << name;
        EXPECT_EQ(DataManager::GetLoadError(), "Data/etc.xml: the required tuning value \"" +
                                                   std::string(name) + "\" is missing");
    }
}

TEST(TuningWithoutData, FormulasAnswerTheirFallbacks) {
    testsupport::EngineHarness h;
    EXPECT_EQ(DataManager::GetEtcData("player_hp"), nullptr);
    // With no table loaded the kill values are 0, and the single point comes from the one chicken.
    EXPECT_EQ(DataManager::CalcPoint(1, 1, 1, 1), 1);
    EXPECT_EQ(DataManager::CalcReposCoin(3), 0);
    EXPECT_EQ(DataManager::GetMaxRebirthCount(), 7);
    EXPECT_EQ(DataManager::GetReibirthCost(), 200.0f);
}

}  // namespace

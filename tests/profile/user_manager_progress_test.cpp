/*
 * Checks the numbers a profile keeps between matches: league points and levels, rewards,
 * currencies, totals and bests, the daily reward, and when the profile is saved or loaded. Most
 * tests use the fixture's new profile and change it only through UserManager's own calls. The last
 * two start UserManager themselves, because they test Initialize. Expected values rest on the
 * fixture's tables and on the start values that ANewProfile checks.
 */
#include <gtest/gtest.h>

#include <regex>

#include "foundation/options/option_manager.h"
#include "online/backend_manager.h"
#include "platform/services/platform_services.h"
#include "profile/user_manager.h"
#include "tests/profile/profile_fixture.h"

namespace {

using profiletest::ProfileTest;

class UserProgress : public ProfileTest {
protected:
    // Sets the points exactly, using only AddExp. The total never goes below 0, so the large
    // subtraction empties whatever was there (a new profile has 1000) and the second call adds to
    // 0. It holds for totals up to 1,000,000.
    void SetExp(MAIN_MODE mode, int points) {
        UserManager::AddExp(mode, -1'000'000);
        UserManager::AddExp(mode, points);
    }
};

TEST_F(UserProgress, LevelAndRateFollowTheLeaguePoints) {
    struct Row {
        int points;
        int level;
        float rate;
    };
    // A level is 100 points wide and level 1 starts at 1000: 2899 is 1899 above that, so level 19
    // with 99 of 100 points. Below 1000 the level stays 1 and the rate is the signed remainder:
    // 950 gives -50 / 100 = -0.5, while 900 gives -100, whose remainder is 0. Level 20 is the
    // last, and from 3000 on its rate stays at 1.
    const Row rows[] = {{0, 1, 0.0f},     {900, 1, 0.0f},    {901, 1, -0.99f}, {950, 1, -0.5f},
                        {999, 1, -0.01f}, {1000, 1, 0.0f},   {1050, 1, 0.5f},  {1099, 1, 0.99f},
                        {1100, 2, 0.0f},  {2899, 19, 0.99f}, {2900, 20, 0.0f}, {2999, 20, 0.99f},
                        {3000, 20, 1.0f}, {5000, 20, 1.0f}};
    for (const Row& row : rows) {
        for (MAIN_MODE mode : {MAIN_MODE::SOLO, MAIN_MODE::TEAM, MAIN_MODE::ZOMBIE}) {
            SetExp(mode, row.points);
            EXPECT_EQ(UserManager::GetLevel(mode), row.level) << row.points;
            EXPECT_FLOAT_EQ(UserManager::GetExpRate(mode), row.rate) << row.points;
        }
    }
}

TEST_F(UserProgress, LeaguePointsAfterAMatch) {
    struct Row {
        MAIN_MODE mode;
        int current;
        int point;
        int expected;
    };
    // The match points are weighed against the current total, not simply added. In SOLO a player
    // at 1000 gains 101 for 3000 points and 1 for an equal 1000, while one at 1500 loses 14 for
    // 1200. The TEAM row gains 50 although its points are below the total.
    const Row rows[] = {
        {MAIN_MODE::SOLO, 1000, 3000, 1101}, {MAIN_MODE::SOLO, 1000, 1000, 1001},
        {MAIN_MODE::SOLO, 1500, 1200, 1486}, {MAIN_MODE::TEAM, 1200, 1050, 1250},
        {MAIN_MODE::ZOMBIE, 1000, 900, 900},
    };
    for (const Row& row : rows) {
        SetExp(row.mode, row.current);
        EXPECT_EQ(UserManager::CalcExp(row.mode, row.point), row.expected)
            << row.current << " " << row.point;
    }
    // 30 - 50 would be -20; the total stops at 0. SetExp depends on this.
    SetExp(MAIN_MODE::TEAM, 30);
    UserManager::AddExp(MAIN_MODE::TEAM, -50);
    EXPECT_EQ(UserManager::GetExp(MAIN_MODE::TEAM), 0);
}

TEST_F(UserProgress, AdRewardAddsTheAbilityBonusPercent) {
    // AD_BONUS of the test table: 10 at level 1, +5 per level.
    struct Row {
        int reward;
        int adLevel;
        int abilityLevel;
        int expected;
    };
    // The reward is multiplied by the ad level, then raised by the bonus percent, and the fraction
    // is dropped: 33 * 2 = 66, plus 15% is 75.9, so 75. Ability level 0 gives no bonus at all, not
    // the table's start value.
    const Row rows[] = {{100, 3, 1, 330}, {33, 2, 2, 75}, {100, 1, 0, 100}, {7, 1, 1, 7}};
    for (const Row& row : rows) {
        UserManager::SetADLevel(row.adLevel);
        AbilityManager::SetLevel(PLAY_TYPE::HUMAN, ABILITY::AD_BONUS, row.abilityLevel);
        EXPECT_EQ(UserManager::GetADReward(row.reward), row.expected) << row.reward;
    }
}

TEST_F(UserProgress, CurrenciesArePaidOnlyWhenCovered) {
    UserManager::AddFood(100);
    // A refused payment must leave the balance as it was, so the amount is read again after each
    // refusal. A price equal to the balance is accepted.
    EXPECT_FALSE(UserManager::UseFood(101));
    EXPECT_EQ(UserManager::GetFood(), 100);
    EXPECT_FALSE(UserManager::UseFood(-50));  // a negative price would pay the player
    EXPECT_EQ(UserManager::GetFood(), 100);
    EXPECT_TRUE(UserManager::UseFood(100));
    EXPECT_EQ(UserManager::GetFood(), 0);

    UserManager::AddZombieFood(40);
    EXPECT_FALSE(UserManager::UseZombieFood(-1));
    EXPECT_FALSE(UserManager::UseZombieFood(41));
    // Paying the full 40 also shows that the two refusals above took nothing.
    EXPECT_TRUE(UserManager::UseZombieFood(40));
    EXPECT_EQ(UserManager::GetZombieFood(), 0);
}

TEST_F(UserProgress, EachMatchValueCountsToTheTotalAndCompetesForTheBest) {
    // The total adds up every value (5 + 3 + 7 = 15), while the best is the largest single one, so
    // the 3 leaves it at 5.
    UserManager::AddKillCount(5);
    UserManager::AddKillCount(3);
    EXPECT_EQ(UserManager::GetBestKillCount(), 5);
    UserManager::AddKillCount(7);
    EXPECT_EQ(UserManager::GetBestKillCount(), 7);
    EXPECT_EQ(UserManager::GetKillCount(), 15);

    // The result tells whether this value is a new best. The total grows either way: 90.5 + 30 +
    // 90.5 = 211.
    EXPECT_TRUE(UserManager::AddPlayTime(90.5f));
    EXPECT_FALSE(UserManager::AddPlayTime(30.0f));
    EXPECT_FALSE(UserManager::AddPlayTime(90.5f));  // equal is no new best
    EXPECT_EQ(UserManager::GetPlayTime(), 211);
    EXPECT_FLOAT_EQ(UserManager::GetBestPlayTime(), 90.5f);

    EXPECT_TRUE(UserManager::AddZombieKillCount(4));
    EXPECT_FALSE(UserManager::AddZombieKillCount(2));
    EXPECT_EQ(UserManager::GetZombieKillCount(), 6);
    EXPECT_TRUE(UserManager::AddZombieModeKillCount(2));
    EXPECT_TRUE(UserManager::AddZombieModeTamingCount(3));
    EXPECT_TRUE(UserManager::AddZombieModePlayTime(12.5f));
    EXPECT_EQ(UserManager::GetZombieModeBestTamingCount(), 3);

    UserManager::AddWeaponKillCount(WEAPON_DETAIL::SR, 4);
    // A negative value lowers the total, 4 - 1 = 3, but the best stays at 4.
    UserManager::AddWeaponKillCount(WEAPON_DETAIL::SR, -1);  // a correction
    EXPECT_EQ(UserManager::GetWeaponKillCount(WEAPON_DETAIL::SR), 3);
    EXPECT_EQ(UserManager::GetBestWeaponKillCount(WEAPON_DETAIL::SR), 4);

    EXPECT_TRUE(UserManager::SetStageScore(10));
    EXPECT_FALSE(UserManager::SetStageScore(10));
    EXPECT_TRUE(UserManager::SetTeamStageScore(1));
    EXPECT_TRUE(UserManager::SetZombieModeStageScore(12345678));
    EXPECT_FALSE(UserManager::SetZombieModeStageScore(12345677));

    // The rate is total kills divided by plays: 15 / 2 = 7.5. Without plays it is 0 instead of a
    // division by zero. The zombie kills added above are not part of it.
    EXPECT_FLOAT_EQ(UserManager::GetKillDeathRate(), 0.0f);  // no plays yet
    UserManager::AddPlayCount();
    UserManager::AddPlayCount();
    EXPECT_FLOAT_EQ(UserManager::GetKillDeathRate(), 7.5f);
}

TEST_F(UserProgress, DailyRewardRunsOnServerTime) {
    // The server time is the device clock when the backend client started;
    // then the device clock moves on by 100 s.
    const int64_t server = BackendManager::GetNetworkTime(false);
    h.wallClock().AdvanceSeconds(100);
    EXPECT_EQ(BackendManager::GetNetworkTime(false), server);
    EXPECT_EQ(BackendManager::GetNetworkTime(true), server + 100);

    // This call is more than a question: the first one of a day also claims it, setting the
    // connect count and the reward time. The second call therefore returns true and leaves the
    // count at 1.
    EXPECT_FALSE(UserManager::IsTodayPlay());  // a new profile claims day one
    EXPECT_EQ(UserManager::GetConnectCount(), 1);
    EXPECT_EQ(UserManager::GetRewardTime(), server);  // the server's time, not the device's
    EXPECT_TRUE(UserManager::IsTodayPlay());
    EXPECT_EQ(UserManager::GetConnectCount(), 1);
    // The wait is 82800 s, 23 hours, from the reward time. Counting the 100 s that have passed
    // leaves 82700.
    EXPECT_EQ(UserManager::GetTodayGapTime(false), 82800);
    EXPECT_EQ(UserManager::GetTodayGapTime(true), 82700);
}

TEST_F(UserProgress, ANewProfile) {
    EXPECT_TRUE(std::regex_match(UserManager::GetNickname(), std::regex("PLAYER_[0-9]{1,5}")));
    // The id is copied, because Clear below replaces the one in BackendManager.
    const std::string id = BackendManager::_uniqueID;
    EXPECT_TRUE(std::regex_match(id, std::regex("[0-9a-f]{32}"))) << id;
    UserManager::Clear();
    EXPECT_NE(BackendManager::_uniqueID, id);
    for (MAIN_MODE mode : {MAIN_MODE::SOLO, MAIN_MODE::TEAM, MAIN_MODE::ZOMBIE})
        EXPECT_EQ(UserManager::GetExp(mode), 1000);
    EXPECT_EQ(UserManager::GetADLevel(), 1);
    EXPECT_TRUE(UserManager::_firstRun);
    EXPECT_EQ(UserManager::_saveCount, 0);
}

TEST_F(UserProgress, SetRoomNameSavesAndOtherChangesDoNot) {
    // These two change the profile in memory only. The one save counted at the end comes from
    // SetRoomName.
    UserManager::AddFood(5);
    UserManager::SetNickname("Ann");
    EXPECT_FALSE(SaveFileExists(UserManager::SAVE_FILE));
    UserManager::SetRoomName("den");
    EXPECT_TRUE(SaveFileExists(UserManager::SAVE_FILE));
    EXPECT_EQ(UserManager::_saveCount, 1);
}

TEST(UserManagerInitialize, LoadsOnceAndALaterCallChangesNothing) {
    testsupport::EngineHarness h;
    profiletest::LoadTables(h);
    profiletest::StartManagers();
    UserManager::Initialize(true);  // no file: a new profile
    UserManager::AddFood(77);
    UserManager::Save();
    // This coin is added after the save, so the file holds 77 and memory 78. If the second
    // Initialize read the file again, the result would be 77.
    UserManager::AddFood(1);
    UserManager::Initialize(true);
    EXPECT_EQ(UserManager::GetFood(), 78);
    EXPECT_EQ(engine::FindObjectsOfType<UserManager>().size(), 1u);
}

TEST(UserManagerInitialize, SchedulesTheDailyNoticeOrCancelsItByThePushOption) {
    testsupport::EngineHarness h;
    profiletest::LoadTables(h);
    profiletest::StartManagers();
    UserManager::Initialize(false);
    auto& notices = services::PlatformServices::Get().notifications();
    // Stops the test here when nothing is scheduled, since the lines below index the first entry.
    // The texts are push_title and push_message from kStrings, and 86400 s is one day.
    ASSERT_EQ(notices.scheduled().size(), 1u);
    EXPECT_EQ(notices.scheduled()[0].title, "Ashfallow");
    EXPECT_EQ(notices.scheduled()[0].body, "Come back and play!");
    EXPECT_EQ(notices.scheduled()[0].repeatSeconds, 86400);
    OptionManager::EnablePush(false);
    // ResetPush applies the option as it now stands; with push off the list ends up empty.
    UserManager::ResetPush();
    EXPECT_TRUE(notices.scheduled().empty());
}

}  // namespace

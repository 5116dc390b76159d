/*
 * Walks the chain of achievements, of which one at a time is current. Add counts only towards the
 * current one's type, either summing the values or keeping the highest, and NextAchievement moves
 * on with the count back at 0. Past the last one there is no current achievement, and the saved
 * state must not let its reward be taken again.
 */
#include "profile/achievement_manager.h"

#include <gtest/gtest.h>

#include "foundation/data/data_manager.h"
#include "tests/profile/profile_fixture.h"

namespace {

using profiletest::ProfileTest;

class Achievements : public ProfileTest {};

TEST_F(Achievements, OnlyTheCurrentTypeCountsByItsCountingKind) {
    ASSERT_EQ(AchievementManager::GetCurrentData()->_id, 1);  // COUNT of zombie kills
    EXPECT_FALSE(AchievementManager::IsRecevedReward());
    // A summing achievement gives 5 + 3 + 7 = 15, and the 100 of FOOD is left out because its type
    // is not the current one.
    for (int v : {5, 3, 7}) AchievementManager::Add(ACHIEVEMENT_TYPE::ZOMBIE_KILL, v);
    AchievementManager::Add(ACHIEVEMENT_TYPE::FOOD, 100);
    EXPECT_EQ(AchievementManager::GetCount(), 15);
    EXPECT_TRUE(AchievementManager::IsCompleteAchievement());

    AchievementManager::NextAchievement();  // HIGH of the solo points
    EXPECT_EQ(AchievementManager::GetCurrentData()->_id, 2);
    EXPECT_EQ(AchievementManager::GetCount(), 0);  // progress never carries over
    EXPECT_FALSE(AchievementManager::IsRecevedReward());
    // The same three values now keep their highest, 7, where a sum would give 15.
    for (int v : {5, 3, 7}) AchievementManager::Add(ACHIEVEMENT_TYPE::SINGLE_HIGH_POINT, v);
    EXPECT_EQ(AchievementManager::GetCount(), 7);
    EXPECT_FALSE(AchievementManager::IsCompleteAchievement());
}

TEST_F(Achievements, AfterTheLastOneTheChainIsEmptyAndReloadsAsTaken) {
    // Two steps lead from id 1 through 2 to 5: the chain follows the table's entries, not
    // consecutive ids.
    AchievementManager::NextAchievement();
    AchievementManager::NextAchievement();
    ASSERT_EQ(AchievementManager::GetCurrentData()->_id, 5);
    testsupport::LogCapture log;
    AchievementManager::NextAchievement();
    EXPECT_TRUE(log.Contains("All achievement complete"));
    EXPECT_EQ(AchievementManager::GetCurrentData(), nullptr);
    EXPECT_TRUE(AchievementManager::IsRecevedReward());
    AchievementManager::Add(ACHIEVEMENT_TYPE::FOOD, 10);
    EXPECT_EQ(AchievementManager::GetCount(), 0);

    UserManager::Save();
    ASSERT_TRUE(UserManager::Load());
    // The last achievement comes back as current but already rewarded, with a count of 0, so the
    // end of the chain survives a reload.
    EXPECT_EQ(AchievementManager::GetCurrentData()->_id, 5);
    EXPECT_TRUE(AchievementManager::IsRecevedReward());
    EXPECT_EQ(AchievementManager::GetCount(), 0);
    EXPECT_TRUE(log.Contains("Achievement load success (5/0/True)"));
}

TEST_F(Achievements, AStoredIdTheTableLacksLeavesNoneCurrent) {
    ASSERT_TRUE(Util::WriteStringToFile(R"(<save><info/><achievement id="4" count="3"/></save>)",
                                        "save_v1.dat"));
    ASSERT_TRUE(UserManager::Load());
    // Id 4 is not in the table, so nothing is current, but the stored count of 3 is still loaded
    // and Add leaves it as it is.
    EXPECT_EQ(AchievementManager::GetCurrentData(), nullptr);
    AchievementManager::Add(ACHIEVEMENT_TYPE::ZOMBIE_KILL, 1);
    EXPECT_EQ(AchievementManager::GetCount(), 3);
}

}  // namespace

/*
 * Checks that a match result is booked into the player's saved figures once, even when the player
 * revives and dies again. Commit adds coins, kills, time, league points and achievement progress;
 * Revive takes that same result back before it charges its price. One ResultCommit object has to
 * live through the whole sequence, since it remembers what there is to undo. The figures
 * themselves sit in the static managers, which the fixture resets before each test.
 */
#include "hud/result_commit.h"

#include <gtest/gtest.h>

#include "hud/result_rules.h"
#include "tests/profile/profile_fixture.h"

namespace {

// The food achievement comes first, so the chain counts coins.
constexpr const char* kFoodFirst = R"(<achievements>
  <achievement id="1" name="food" count_t="count" value="100000" reward="100"/>
  <achievement id="2" name="play_time" count_t="count" value="100000" reward="100"/>
</achievements>)";

class ResultCommitTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The tables must be on disk before DataManager reads them, and the managers start after
        // the data is loaded. Clear comes before SetFood, so each test begins with 1000 coins and
        // no counts.
        RegisterPopupTemplates();
        designtest::WriteTables(h, {{"achievement", kFoodFirst}});
        h.WriteData("Data/string.xml", "<strings/>");
        ASSERT_TRUE(DataManager::Initialize()) << DataManager::GetLoadError();
        ASSERT_TRUE(StringManager::Initialize());
        profiletest::StartManagers();
        UserManager::Initialize(false);
        UserManager::Clear();
        UserManager::SetFood(1000);
    }

    // A solo result of the life so far, as the screen opens it.
    ResultContext Solo(const MatchTotals& t, int64_t food) {
        ResultContext c;
        c.mainMode = MAIN_MODE::SOLO;
        // The added points depend on the points the user has now, so the context must be built
        // before its commit and, after a revive, only once the old points are back.
        c.addedLeaguePoint = ResultRules::AddedLeaguePoints(
            MAIN_MODE::SOLO, UserManager::GetExp(MAIN_MODE::SOLO), t.score, false, 0);
        c.food = food;
        return c;
    }

    static MatchTotals Totals(int kills, int zombies, float time, int hgKills, int score) {
        MatchTotals t;
        t.playerKills = kills;
        t.zombieKills = zombies;
        t.time = time;
        t.score = score;
        // The kills by weapon are indexed by the enum's value. Only HG is filled, so its count
        // alone shows whether weapon kills are booked and undone.
        t.weaponKills[static_cast<size_t>(WEAPON_DETAIL::HG)] = hgKills;
        return t;
    }

    testsupport::EngineHarness h;
    ResultCommit commit;
};

TEST_F(ResultCommitTest, CommitReviveCommitCountsTheMatchOnce) {
    const int startExp = UserManager::GetExp(MAIN_MODE::SOLO);
    const MatchTotals first = Totals(2, 5, 100.0f, 2, 300);
    commit.Commit(Solo(first, 150), first);
    EXPECT_EQ(UserManager::GetPlayCount(), 1);
    EXPECT_EQ(UserManager::GetKillCount(), 2);
    EXPECT_EQ(UserManager::GetFood(), 1150);
    EXPECT_EQ(AchievementManager::GetCount(), 150);

    // The coin revive takes the whole result back, then charges 200.
    ASSERT_EQ(commit.Revive(false, 200, 0, 3), ResultCommit::ReviveOutcome::REVIVED);
    // 1150 less the result's 150 is 1000, and the price of 200 leaves 800.
    EXPECT_EQ(UserManager::GetFood(), 800);
    EXPECT_EQ(UserManager::GetPlayCount(), 0);
    EXPECT_EQ(UserManager::GetKillCount(), 0);
    EXPECT_EQ(UserManager::GetZombieKillCount(), 0);
    EXPECT_EQ(UserManager::GetWeaponKillCount(WEAPON_DETAIL::HG), 0);
    EXPECT_EQ(UserManager::GetPlayTime(), 0);
    EXPECT_EQ(UserManager::GetExp(MAIN_MODE::SOLO), startExp);
    // The achievement counts the coins earned, so it goes back to 0 with them; the 200 paid does
    // not make it negative.
    EXPECT_EQ(AchievementManager::GetCount(), 0);

    // The next death commits the match's totals, once.
    const MatchTotals second = Totals(3, 7, 250.0f, 3, 500);
    // The second totals cover the whole match, the first life included: 3 kills means one more
    // than before, not three more. Without the undo the user would end up with 5.
    const ResultContext context = Solo(second, 180);
    CommitMarks marks = commit.Commit(context, second);
    EXPECT_EQ(UserManager::GetPlayCount(), 1);
    EXPECT_EQ(UserManager::GetKillCount(), 3);
    EXPECT_EQ(UserManager::GetBestKillCount(), 3);
    EXPECT_EQ(UserManager::GetZombieKillCount(), 7);
    EXPECT_EQ(UserManager::GetBestZombieKill(), 7);
    EXPECT_EQ(UserManager::GetWeaponKillCount(WEAPON_DETAIL::HG), 3);
    EXPECT_EQ(UserManager::GetPlayTime(), 250);
    EXPECT_EQ(UserManager::GetStageScore(), 500);
    EXPECT_EQ(UserManager::GetExp(MAIN_MODE::SOLO), startExp + context.addedLeaguePoint);
    // 800 left after the revive plus 180 makes 980. The achievement shows 180 and not 330, because
    // the first 150 was taken back.
    EXPECT_EQ(UserManager::GetFood(), 980);
    EXPECT_EQ(AchievementManager::GetCount(), 180);
    EXPECT_TRUE(marks.time && marks.zombieKill && marks.stagePoint);
}

TEST_F(ResultCommitTest, ARevivePaidOnlyWithThisMatchsCoinsIsRefusedAndChangesNothing) {
    UserManager::SetFood(100);
    const MatchTotals t = Totals(1, 0, 60.0f, 1, 100);
    commit.Commit(Solo(t, 150), t);
    ASSERT_EQ(UserManager::GetFood(), 250);
    const int exp = UserManager::GetExp(MAIN_MODE::SOLO);

    // 250 would cover 200, but 150 of it is the result's and goes back first.
    EXPECT_EQ(commit.Revive(false, 200, 0, 3), ResultCommit::ReviveOutcome::NO_COIN);
    EXPECT_EQ(UserManager::GetFood(), 250);
    EXPECT_EQ(UserManager::GetKillCount(), 1);
    EXPECT_EQ(UserManager::GetPlayCount(), 1);
    EXPECT_EQ(UserManager::GetExp(MAIN_MODE::SOLO), exp);
    // A refusal must leave the commit in place, or the revive that follows would have nothing to
    // give back.
    EXPECT_TRUE(commit.HasCommit());

    // A zombie revive costs nothing but still gives the result's coins back.
    EXPECT_EQ(commit.Revive(true, 200, 0, 3), ResultCommit::ReviveOutcome::REVIVED);
    // 250 less the result's 150 is 100. The price of 200 passed in is not charged to a zombie.
    EXPECT_EQ(UserManager::GetFood(), 100);
    EXPECT_EQ(UserManager::GetKillCount(), 0);
}

TEST_F(ResultCommitTest, ZombieReviveStopsAtTheLimit) {
    const MatchTotals t = Totals(0, 3, 30.0f, 0, 0);
    commit.Commit(Solo(t, 20), t);
    // Three revives used against a limit of three is refused even though it is free, and the
    // result stays booked: 3 kills and 1000 + 20 coins.
    EXPECT_EQ(commit.Revive(true, 0, 3, 3), ResultCommit::ReviveOutcome::NO_REVIVE_LEFT);
    EXPECT_EQ(UserManager::GetZombieKillCount(), 3);
    EXPECT_EQ(UserManager::GetFood(), 1020);
}

TEST_F(ResultCommitTest, CoinOnlyModesCommitCoinsAndTheirAchievementAlone) {
    const MatchTotals t = Totals(4, 9, 200.0f, 4, 800);
    ResultContext c;
    c.coinOnly = true;
    // The totals and these points are filled in on purpose, so that the zeros below show they were
    // left out and not merely absent.
    c.addedLeaguePoint = 50;  // ignored
    c.food = 70;
    commit.Commit(c, t);
    EXPECT_EQ(UserManager::GetFood(), 1070);
    EXPECT_EQ(AchievementManager::GetCount(), 70);
    EXPECT_EQ(UserManager::GetPlayCount(), 0);
    EXPECT_EQ(UserManager::GetKillCount(), 0);
    EXPECT_EQ(UserManager::GetPlayTime(), 0);
    // 1000 is the user's starting figure, so the 50 points did not arrive.
    EXPECT_EQ(UserManager::GetExp(MAIN_MODE::SOLO), 1000);
    ASSERT_EQ(commit.Revive(false, 200, 0, 3), ResultCommit::ReviveOutcome::REVIVED);
    // The undo follows the same narrow set: 1070 - 70 - 200 = 800, with no kills or plays
    // subtracted that were never added.
    EXPECT_EQ(UserManager::GetFood(), 800);
    EXPECT_EQ(AchievementManager::GetCount(), 0);
}

TEST_F(ResultCommitTest, AnEscapeCountsNoPlayAndTheCommitReachesTheSaveFile) {
    const MatchTotals t = Totals(1, 2, 90.0f, 0, 200);
    ResultContext c = Solo(t, 40);
    // Escaping leaves out the play count alone; the kill and the coins are still booked.
    c.escaped = true;
    commit.Commit(c, t);
    EXPECT_EQ(UserManager::GetPlayCount(), 0);
    EXPECT_EQ(UserManager::GetKillCount(), 1);
    // What was saved loads back.
    UserManager::Load();
    // The test itself never saves. Loading replaces the figures in memory, so 1 kill and 1000 + 40
    // coins can be here only if Commit wrote them.
    EXPECT_EQ(UserManager::GetKillCount(), 1);
    EXPECT_EQ(UserManager::GetFood(), 1040);
}

}  // namespace

/*
 * Books a match result into the profile and can undo it. Commit adds the counters, achievements
 * and coins, and remembers in _committed what it added. A second Commit, or a successful Revive,
 * uses that record to subtract the same amounts, so a life that goes on is not counted twice. Both
 * save the profile after their changes.
 */
#include "hud/result_commit.h"

#include <cmath>
#include <string>

#include "platform/core/log.h"
#include "profile/achievement_manager.h"
#include "profile/saturating.h"
#include "profile/user_manager.h"

namespace {

// Achievements count in whole numbers; a value past int stops at its limit.
int AchievementValue(int64_t v) {
    return saturating::ToInt(v);
}

}  // namespace

CommitMarks ResultCommit::Commit(const ResultContext& context, const MatchTotals& totals) {
    if (_committed) {
        // Taken back before the new commit, coins included, so the
        // profile holds one commit of this life at a time.
        const Committed last = *_committed;
        // Copied out first, because the reset destroys the stored record.
        _committed.reset();
        TakeBackCounters(last);
        if (last.coins > 0) UserManager::UseFood(last.coins);
    }
    Committed c;
    c.context = context;
    c.totals = totals;
    CommitMarks marks;
    // A coin-only result skips every counter and books just the food below.
    if (!context.coinOnly) {
        if (!context.escaped) {
            UserManager::AddPlayCount();
            // Remembered so that the take-back removes a play only if one was counted; an escaped
            // result counts none.
            c.playCounted = true;
        }
        UserManager::AddKillCount(totals.playerKills);
        UserManager::AddExp(context.mainMode, context.addedLeaguePoint);
        // The index in weaponKills is the WEAPON_DETAIL value.
        for (int kind = 0; kind < static_cast<int>(totals.weaponKills.size()); ++kind)
            UserManager::AddWeaponKillCount(static_cast<WEAPON_DETAIL>(kind),
                                            totals.weaponKills[static_cast<size_t>(kind)]);
        marks.time = UserManager::AddPlayTime(totals.time);
        marks.zombieKill = UserManager::AddZombieKillCount(totals.zombieKills);
        marks.stagePoint = UserManager::SetStageScore(totals.score);
        AchievementManager::Add(ACHIEVEMENT_TYPE::SINGLE_HIGH_POINT,
                                UserManager::GetExp(MAIN_MODE::SOLO));
        // The seconds this result adds: the counter adds every report, so
        // reporting the running total would count earlier matches again.
        c.playSeconds = saturating::Truncate(totals.time);
        AchievementManager::Add(ACHIEVEMENT_TYPE::PLAY_TIME, c.playSeconds);
    }
    engine::Log::Debug("result save coint! : " + std::to_string(context.food));
    AchievementManager::Add(ACHIEVEMENT_TYPE::FOOD, AchievementValue(context.food));
    UserManager::AddFood(context.food);
    // A negative food amount is remembered as 0 coins, so a later take-back never tries to spend
    // it.
    c.coins = context.food > 0 ? context.food : 0;
    _committed = c;
    UserManager::Save();
    return marks;
}

// Undoes the counters only; the callers return the coins themselves, since Revive must do so
// before it knows whether the price can be paid.
void ResultCommit::TakeBackCounters(const Committed& c) {
    AchievementManager::Add(ACHIEVEMENT_TYPE::FOOD, -AchievementValue(c.context.food));
    if (c.context.coinOnly) return;
    if (c.playCounted) UserManager::RemovePlayCount();
    UserManager::AddKillCount(-c.totals.playerKills);
    UserManager::AddExp(c.context.mainMode, -c.context.addedLeaguePoint);
    for (int kind = 0; kind < static_cast<int>(c.totals.weaponKills.size()); ++kind) {
        const int n = c.totals.weaponKills[static_cast<size_t>(kind)];
        if (n != 0) UserManager::AddWeaponKillCount(static_cast<WEAPON_DETAIL>(kind), -n);
    }
    UserManager::AddPlayTime(-c.totals.time);
    UserManager::AddZombieKillCount(-c.totals.zombieKills);
    // Uses the stored whole seconds, so exactly the amount reported earlier is subtracted.
    AchievementManager::Add(ACHIEVEMENT_TYPE::PLAY_TIME, -c.playSeconds);
}

ResultCommit::ReviveOutcome ResultCommit::Revive(bool zombie, int64_t price, int revivesUsed,
                                                 int maxRevives) {
    // Zombies revive free of charge but only up to maxRevives; others pay the price and are not
    // held to that limit here.
    if (zombie && revivesUsed >= maxRevives) return ReviveOutcome::NO_REVIVE_LEFT;
    const int64_t coins = _committed ? _committed->coins : 0;
    // The result's coins go back first; the price is paid from the rest.
    const bool coinsBack = coins > 0 && UserManager::UseFood(coins);
    // With 120 coins, 30 of them from this result, a price of 100 has to be met from the remaining
    // 90.
    if (!zombie && !UserManager::UseFood(price)) {
        // On a refused payment the coins return only if they were really taken, and the commit
        // stays in force.
        if (coinsBack) UserManager::AddFood(coins);
        return ReviveOutcome::NO_COIN;
    }
    // Done only once the payment is settled, so a failed revive leaves the counters alone.
    if (_committed) {
        TakeBackCounters(*_committed);
        _committed.reset();
    }
    UserManager::Save();
    return ReviveOutcome::REVIVED;
}

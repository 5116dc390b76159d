/*
 * Computes league points, coins, revive prices and revive offers from its arguments alone. Sums
 * and conversions go through saturating helpers, so extreme scores or prices stop at a limit
 * instead of wrapping. AddedLeaguePoints builds on NewLeaguePoints and then softens a loss.
 */
#include "hud/result_rules.h"

#include <cmath>
#include <limits>

#include "foundation/data/records/weapon_data.h"
#include "profile/saturating.h"

namespace {

// A cast of a double outside the int64_t range is undefined, so the limits are applied just inside
// 2^63 (about 9.22e18) and NaN becomes 0.
int64_t Truncate64(double v) {
    if (std::isnan(v)) return 0;
    if (v >= 9.2e18) return std::numeric_limits<int64_t>::max();
    if (v <= -9.2e18) return std::numeric_limits<int64_t>::min();
    return static_cast<int64_t>(v);
}

}  // namespace

int ResultRules::NewLeaguePoints(MAIN_MODE mode, int oldPoints, int score) {
    const int point = saturating::Add(score, LEAGUE_FLOOR);
    int result;
    if (mode == MAIN_MODE::SOLO) {
        // Two single-precision products, each rounded, then their sum.
        const float weighted = static_cast<float>(point) * 0.05f;
        const float kept = static_cast<float>(oldPoints) * 0.95f;
        // With 2000 points and a score of 500: 1500 * 0.05 = 75, 2000 * 0.95 = 1900, together
        // 1975, plus 1 gives 1976.
        result = saturating::Add(saturating::Truncate(weighted + kept), 1);
    } else {
        // The floor added to the score above is taken out again: 1200 points and a score of 150
        // give 1150 + 1200 - 1000 = 1350.
        result = saturating::ToInt(int64_t{point} + oldPoints - LEAGUE_FLOOR);
    }
    return result <= LEAGUE_FLOOR ? LEAGUE_FLOOR : result;
}

int ResultRules::AddedLeaguePoints(MAIN_MODE mode, int oldPoints, int score, bool escapedLeaveMode,
                                   float rankerValue) {
    // Points below the floor count as a gain up to it: 0 points and a score of 0 give +1000.
    const int added =
        saturating::ToInt(int64_t{NewLeaguePoints(mode, oldPoints, score)} - oldPoints);
    if (added >= 0) return added;
    if (escapedLeaveMode) return 0;
    const float cut = static_cast<float>(added) * rankerValue / 100.0f;
    // The cut is negative like the loss, so subtracting it moves the loss towards 0: -24 at 50
    // percent has a cut of -12 and leaves -12.
    return saturating::Sub(added, saturating::Truncate(cut));
}

int64_t ResultRules::Food(int64_t defaultFood, int64_t collected, float bonusPercent) {
    const int64_t base = saturating::Add(defaultFood, collected);
    // 100 default and 50 collected coins at 10 percent give a bonus of 15, 165 in all.
    const float bonus = bonusPercent * static_cast<float>(base) / 100.0f;
    return saturating::Add(base, Truncate64(bonus));
}

int64_t ResultRules::RebirthCost(float baseCost, int revivesUsed, float insurancePercent) {
    const int64_t base = saturating::Truncate(baseCost);
    // 2^n as a whole number; past 62 doublings the price is beyond any purse.
    const int n = revivesUsed < 0 ? 0 : revivesUsed;
    const int64_t factor = n >= 62 ? std::numeric_limits<int64_t>::max() : int64_t{1} << n;
    int64_t product;
    // A product too large for 64 bits becomes the highest price. Normally a base of 100 after two
    // revives is 400, and 25 percent insurance makes it 300.
    if (__builtin_mul_overflow(base, factor, &product))
        product = std::numeric_limits<int64_t>::max();
    const float price = static_cast<float>(product) * (1.0f - insurancePercent / 100.0f);
    return Truncate64(price);
}

bool ResultRules::ReviveOffered(PLAY_MODE mode, bool dead) {
    return dead && mode != PLAY_MODE::TIMELIMIT && mode != PLAY_MODE::TEAM_POINT;
}

bool ResultRules::ZombieReviveOffered(bool playsAsZombie, bool drowned, bool suicide, int killerID,
                                      const WeaponData* killerWeapon) {
    if (playsAsZombie || drowned || suicide) return false;
    // Id 0 means no killer, so no weapon is needed; with a killer, a missing weapon refuses the
    // offer.
    if (killerID == 0) return true;
    return killerWeapon && killerWeapon->_name == ZOMBIE_HAND;
}

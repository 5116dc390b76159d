/*
 * Reads named tuning values from the etc table and computes scores and prices from them.
 * GetEtcData is the common entry; the helpers above it turn a record's _val1 into an integer or a
 * float and settle what a missing name yields. Kill points depend on the current play mode, which
 * is asked again on each call, so a result is valid only for the mode at that moment. Integer
 * results are clamped at the limits of their type.
 */
#include <cmath>
#include <limits>

#include "foundation/data/data_manager.h"
#include "match/play_manager.h"

namespace {

// Truncation toward zero that cannot overflow: out-of-range values clamp and
// NaN gives 0.
template <typename Int>
Int Truncate(float v) {
    // NaN must be handled first: it fails both comparisons below, and converting it to an integer
    // is undefined.
    if (std::isnan(v)) return 0;
    // The largest int has no exact float and rounds up to 2147483648, so the test has to be >=;
    // any float below that bound converts safely. Ordinary values lose their fraction: 7.9 gives 7
    // and -7.9 gives -7.
    if (v >= static_cast<float>(std::numeric_limits<Int>::max()))
        return std::numeric_limits<Int>::max();
    if (v <= static_cast<float>(std::numeric_limits<Int>::min()))
        return std::numeric_limits<Int>::min();
    return static_cast<Int>(v);
}

int Saturate(int64_t v) {
    if (v > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (v < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(v);
}

int64_t SaturatingMultiply(int64_t a, int64_t b) {
    int64_t out = 0;
    if (!__builtin_mul_overflow(a, b, &out)) return out;
    // An overflow implies that neither factor is 0, so comparing the signs is enough to tell which
    // limit the true product passed.
    return (a < 0) != (b < 0) ? std::numeric_limits<int64_t>::min()
                              : std::numeric_limits<int64_t>::max();
}

// val_1 of the name truncated, or 0 when the name is absent.
int WholeVal1(std::string_view name) {
    const EtcData* e = DataManager::GetEtcData(name);
    return e ? Truncate<int>(e->_val1) : 0;
}

float Val1Or(std::string_view name, float fallback) {
    const EtcData* e = DataManager::GetEtcData(name);
    return e ? e->_val1 : fallback;
}

bool TeamPoint() {
    return PlayManager::GetMode() == PLAY_MODE::TEAM_POINT;
}

}  // namespace

const EtcData* DataManager::GetEtcData(std::string_view name) {
    const DesignTables* t = Tables();
    return t ? t->_etcDic.Find(name) : nullptr;
}

int DataManager::CalcPoint(int killPlayer, int killZombie, int killSpecial, int carryCount) {
    // Outside TEAM_POINT each carried unit counts 1. With kill points 10, 1 and 5, the counts 2,
    // 3, 1 and 4 give 20 + 3 + 5 + 4 = 32.
    const int64_t carry = TeamPoint() ? GetCarryPoint() : 1;
    return Saturate(
        int64_t{killPlayer} * GetPlayerKillPoint() + int64_t{killZombie} * GetZombieKillPoint() +
        int64_t{killSpecial} * GetSpeicalZombieKillPoint() + int64_t{carryCount} * carry);
}

int DataManager::GetPlayerKillPoint() {
    return WholeVal1(TeamPoint() ? "team_player_kill_point" : "player_kill_point");
}

int DataManager::GetZombieKillPoint() {
    return WholeVal1(TeamPoint() ? "team_zombie_kill_point" : "zombie_kill_point");
}

int DataManager::GetSpeicalZombieKillPoint() {
    return WholeVal1(TeamPoint() ? "team_special_kill_point" : "special_kill_point");
}

int DataManager::GetCarryPoint() {
    return WholeVal1("team_carry_point");
}

int DataManager::CalcZombieModePoint(int killPlayer, int tamingZombie) {
    // The fixed 20 comes off even when nothing was scored, so the result can be negative: no kills
    // and no tamings give -20. Three tamings at 10 and one kill at 5 give 15.
    return Saturate(int64_t{tamingZombie} * GetZombieModeTamingPoint() +
                    int64_t{killPlayer} * GetZombieModePlayerKillPoint() - 20);
}

int DataManager::GetZombieModePlayerKillPoint() {
    return WholeVal1("zombie_mode_player_kill_point");
}

int DataManager::GetZombieModeTamingPoint() {
    return WholeVal1("zombie_mode_taming_point");
}

// With _val1 100 and _val2 2, a count of 3 gives 100, 200, 400, 800. A count of 0 or less returns
// the starting price, and a missing record makes the price 0.
int64_t DataManager::CalcReposCoin(int count) {
    const EtcData* e = GetEtcData("reposition_coin");
    if (!e) return 0;
    int64_t coin = Truncate<int>(e->_val1);
    // Truncation comes before multiplying, so a factor of 1.5 acts as 1 and the price never rises.
    const int64_t factor = Truncate<int>(e->_val2);
    for (int i = 0; i < count; ++i) {
        // Once the value cannot change any more the rest of the loop is moot.
        if (coin == 0 || factor == 1 || coin == std::numeric_limits<int64_t>::max() ||
            coin == std::numeric_limits<int64_t>::min())
            break;
        coin = SaturatingMultiply(coin, factor);
    }
    return coin;
}

float DataManager::GetTimeLimitMaxPlayTime() {
    // The fallback applies only when the record is missing; a stored 0 is returned as 0.
    return Val1Or("timelimit_time", TIMELIMIT_PLAYTIME);
}

float DataManager::GetTimeLimitRebirthTime() {
    return Val1Or("timelimit_rebirth_time", TIMELIMIT_REBIRTH_TIME);
}

float DataManager::GetTeamPointRebirthTime() {
    return Val1Or("team_point_rebirth_time", TIMELIMIT_REBIRTH_TIME);
}

float DataManager::GetReibirthCost() {
    return Val1Or("rebirth_cost", REBIRTH_COST);
}

int DataManager::GetMaxRebirthCount() {
    // WholeVal1 is not used because it would turn a missing record into 0 instead of
    // MAX_REBIRTH_COUNT.
    const EtcData* e = GetEtcData("max_rebirth_count");
    return e ? Truncate<int>(e->_val1) : MAX_REBIRTH_COUNT;
}

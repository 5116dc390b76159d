/*
 * Works on the profile in memory: resets it for a new player, pays from the currencies, turns
 * league points into levels and folds match results into totals and bests. Clear also resets the
 * other profile managers, so that the whole profile starts over together. Most match adders go
 * through AddWithBest, which updates a total and its best in one step. Values may come from a file
 * and lie at their type's limits, so sums saturate or are computed in 64 bits.
 */
#include "profile/user_manager.h"

#include <algorithm>
#include <cstdint>
#include <type_traits>

#include "foundation/options/option_manager.h"
#include "foundation/popups/popup_manager.h"
#include "foundation/resources/resource_manager.h"
#include "foundation/strings/string_manager.h"
#include "foundation/util/enum_values.h"
#include "online/backend_manager.h"
#include "online/platform_manager.h"
#include "platform/core/random.h"
#include "profile/ability_manager.h"
#include "profile/achievement_manager.h"
#include "profile/emoticon_manager.h"
#include "profile/login_id.h"
#include "profile/manager_holder.h"
#include "profile/skin_manager.h"
#include "profile/weapon_manager.h"

// --- lifecycle ---

void UserManager::Initialize(bool load) {
    if (_instance) return;
    _instance = FindOrCreateHolder<UserManager>("UserManager");
    // Without load neither Load nor Clear runs, and the fields keep their initial values, such as
    // advertisement level 0 instead of the 1 that Clear sets.
    if (load && !Load()) Clear();
    if (!_fileReadFailure->empty()) PopupManager::OKPopup(-1, "profile_read_failure", nullptr);
    ResetPush();
}

void UserManager::Clear() {
    BackendManager::_uniqueID = MakeLoginId();
    *_exp = {1000, 1000, 1000};
    _killCount = 0;
    _playTime = 0;
    _zombieKillCount = 0;
    _bestKillCount = 0;
    _bestPlayTime = 0;
    _bestStageScore = 0;
    _bestTeamStageScore = 0;
    _bestZombieKill = 0;
    _seasonEvent = false;
    _saveCount = 0;
    // Gives every weapon class an entry of 0, overwriting counts of the previous profile.
    for (WEAPON_DETAIL type : EnumValuesOf<WEAPON_DETAIL>()) {
        _weaponKillCount->InsertOrAssign(type, 0);
        _bestWeaponKillCount->InsertOrAssign(type, 0);
    }
    _tutorialFinish = false;
    _reviewFinish = false;
    _playCount = 0;
    _food = 0;
    _firstRun = true;
    _nickname =
        std::string(DEFAULT_NICKNAME) + "_" + std::to_string(engine::Random::Range(0, 100000));
    _roomName->clear();
    *_adTime = {};
    // Starts at 1 because GetADReward multiplies by it; level 0 would make every reward 0.
    _adLevel = 1;
    _adExp = 0;
    // With 0 the first daily reward is due at any server time from 82800 on.
    _rewardTime = 0;
    _connectCount = 0;
    _removeAD = false;
    _zombieFood = 0;
    _zombiePlayCount = 0;
    _zombieModeKillCount = _zombieModeBestKillCount = 0;
    _zombieModeTamingCount = _zombieModeBesTamingCount = 0;
    _zombieModePlayTime = _zombieModeBestPlayTime = _zombieModeBestStageScore = 0;

    EmoticonManager::Clear();
    AbilityManager::Clear();
    SkinManager::Clear();
    WeaponManager::Clear();
    AchievementManager::Clear();
}

// The option and the texts are read at the time of the call, so a change to either takes effect
// only with another call.
void UserManager::ResetPush() {
    if (!OptionManager::GetEnablePush()) {
        PlatformManager::ResetLocalPush();
        return;
    }
    PlatformManager::SetLocalPush(StringManager::GetString("push_title"),
                                  StringManager::GetString("push_message"));
}

// --- currencies ---

bool UserManager::UseFood(int64_t v) {
    // A negative amount would add food when subtracted. After this test v lies between 0 and the
    // balance, so the subtraction cannot overflow; paying the exact balance leaves 0.
    if (v < 0 || _food < v) return false;
    _food -= v;
    return true;
}

bool UserManager::UseZombieFood(int64_t v) {
    if (v < 0 || _zombieFood < v) return false;
    _zombieFood -= v;
    return true;
}

// --- league points ---

int UserManager::GetExp(MAIN_MODE mode) {
    // The mode is the index into the three-element array, so its value must be 0 to 2.
    return _exp[static_cast<size_t>(mode)];
}

void UserManager::AddExp(MAIN_MODE mode, int gap) {
    int& exp = _exp[static_cast<size_t>(mode)];
    // Saturates first, then applies the floor: 30 points with a gap of -50 give -20, stored as 0.
    exp = std::max(saturating::Add(exp, gap), 0);
}

int UserManager::GetLevel(MAIN_MODE mode) {
    // In 64 bits, since subtracting 1000 from a very low int would overflow. 1250 points give 250
    // / 100 + 1 = 3; 900 give 0, raised to 1; 2900 reach level 20.
    int64_t level = (int64_t{GetExp(mode)} - 1000) / 100 + 1;
    return static_cast<int>(std::clamp<int64_t>(level, 1, 20));
}

float UserManager::GetExpRate(MAIN_MODE mode) {
    // 1250 points give 250 % 100 = 50, so 0.5; 950 give -0.5, as the remainder keeps the sign; 900
    // give 0 and 3000 give 1.
    int64_t a = int64_t{GetExp(mode)} - 1000;
    if (a < -99) return 0.0f;
    if (a >= 2000) return 1.0f;
    return static_cast<float>(a % 100) / 100.0f;
}

int UserManager::CalcExp(MAIN_MODE mode, int point) {
    // Returns the new total, not the gap that AddExp takes, and stores nothing. SOLO moves 5% of
    // the way towards the point value: 1000 with point 1400 gives 70 + 950 + 1 = 1021. In another
    // mode 1200 with point 1400 gives 1600.
    if (mode == MAIN_MODE::SOLO)
        return saturating::Add(
            saturating::Truncate(static_cast<float>(point) * 0.05f +
                                 static_cast<float>(GetExp(MAIN_MODE::SOLO)) * 0.95f),
            1);
    return saturating::ToInt(int64_t{point} + GetExp(mode) - 1000);
}

engine::Sprite* UserManager::GetLevelIcon(MAIN_MODE mode) {
    // Needs sprites symbol_1 to symbol_20, the range of GetLevel.
    return ResourceManager::LoadSprite("Icon/Symbol/symbol_" + std::to_string(GetLevel(mode)));
}

int UserManager::GetADReward(int reward) {
    // In 64 bits and clamped: the level comes from the profile file.
    int64_t r = static_cast<int64_t>(reward) * _adLevel;
    float bonus = AbilityManager::GetValue(ABILITY::AD_BONUS);
    // Clamped before the cast, because converting a float beyond the integer's range is undefined.
    // Reward 50 at level 3 with a bonus of 10 gives 150 + 15 = 165.
    float extra = std::clamp(static_cast<float>(r) * bonus / 100.0f, -2.0e9f, 2.0e9f);
    return saturating::ToInt(saturating::Add(r, static_cast<int64_t>(extra)));
}

// --- statistics ---

void UserManager::AddKillCount(int kill) {
    _killCount = saturating::Add(*_killCount, kill);
    if (_bestKillCount < kill) _bestKillCount = kill;
}

namespace {
// Adds one match's value to the total; true when it is the new best.
template <typename T>
bool AddWithBest(T& total, T& best, T value) {
    // Must be decided at compile time: saturating::Add accepts integral types only, so a plain if
    // would not compile for float.
    if constexpr (std::is_integral_v<T>)
        total = saturating::Add(total, value);
    else
        total += value;  // a float total stops at infinity, which reads back
    // An equal value still counts in the total but is no new best.
    if (best >= value) return false;
    best = value;
    return true;
}
}  // namespace

bool UserManager::AddZombieKillCount(int kill) {
    return AddWithBest(*_zombieKillCount, *_bestZombieKill, kill);
}

bool UserManager::AddPlayTime(float time) {
    return AddWithBest(*_playTime, *_bestPlayTime, time);
}

void UserManager::AddWeaponKillCount(WEAPON_DETAIL weapon, int kill) {
    // Makes sure both maps have an entry, since the results of Find are dereferenced below.
    _weaponKillCount->TryInsert(weapon, 0);
    _bestWeaponKillCount->TryInsert(weapon, 0);
    AddWithBest(*_weaponKillCount->Find(weapon), *_bestWeaponKillCount->Find(weapon), kill);
}

bool UserManager::SetStageScore(int score) {
    if (_bestStageScore >= score) return false;
    _bestStageScore = score;
    return true;
}

bool UserManager::SetTeamStageScore(int score) {
    if (_bestTeamStageScore >= score) return false;
    _bestTeamStageScore = score;
    return true;
}

bool UserManager::SetZombieModeStageScore(int score) {
    // Converted before comparing, so both sides carry the same rounding; above 16777216
    // neighbouring scores can become equal as floats.
    auto value = static_cast<float>(score);
    if (_zombieModeBestStageScore >= value) return false;
    _zombieModeBestStageScore = value;
    return true;
}

bool UserManager::AddZombieModeKillCount(int kill) {
    return AddWithBest(*_zombieModeKillCount, *_zombieModeBestKillCount, kill);
}

bool UserManager::AddZombieModeTamingCount(int count) {
    return AddWithBest(*_zombieModeTamingCount, *_zombieModeBesTamingCount, count);
}

bool UserManager::AddZombieModePlayTime(float time) {
    return AddWithBest(*_zombieModePlayTime, *_zombieModeBestPlayTime, time);
}

float UserManager::GetKillDeathRate() {
    if (_playCount == 0) return 0.0f;
    return static_cast<float>(_killCount) / static_cast<float>(_playCount);
}

// The limits lie just inside the int64_t range of about 9.22e18. The negated comparison also
// catches NaN, which then fails the test below 0 and returns 0.
int64_t UserManager::GetPlayTime() {
    // Saturating, so a huge value read from a file cannot overflow.
    if (!(_playTime > -9.2e18f)) return _playTime < 0 ? INT64_MIN : 0;
    if (_playTime > 9.2e18f) return INT64_MAX;
    return static_cast<int64_t>(_playTime);
}

int UserManager::GetWeaponKillCount(WEAPON_DETAIL weapon) {
    const int* v = _weaponKillCount->Find(weapon);
    return v ? *v : 0;
}

int UserManager::GetBestWeaponKillCount(WEAPON_DETAIL weapon) {
    const int* v = _bestWeaponKillCount->Find(weapon);
    return v ? *v : 0;
}

// --- identity, room and daily reward ---

void UserManager::SetRoomName(const std::string& roomname) {
    _roomName = roomname;
    // Writes the whole profile, so other unsaved changes go to disk as well.
    Save();
}

int64_t UserManager::GetTodayGapTime(bool addDeviceTime) {
    // Reward time 1000000 and server time 1050000 leave 32800 seconds; 0 or less means the reward
    // is due.
    return saturating::Sub(saturating::Add(*_rewardTime, kDailyRewardGap),
                           BackendManager::GetNetworkTime(addDeviceTime));
}

bool UserManager::IsTodayPlay() {
    if (GetTodayGapTime(false) > 0) return true;
    // The next wait counts from this claim, not from when the reward fell due, so missed days do
    // not add up. A second call right after returns true.
    _rewardTime = BackendManager::GetNetworkTime(false);
    _connectCount = saturating::Add(*_connectCount, 1);
    return false;
}

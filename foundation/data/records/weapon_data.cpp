/*
 * Derives weapon power, upgrade values and prices from table numbers, clamping power and prices
 * that would leave their integer range.
 */
#include "foundation/data/records/weapon_data.h"

#include <cmath>
#include <limits>

#include "foundation/util/util.h"

int WeaponData::GetPower(int level) const {
    // Each float is truncated before the 64-bit arithmetic: 10.9 with 2.9 per level gives 10 + 2 *
    // 2 = 14 at level 3.
    int64_t power = static_cast<int64_t>(_power) +
                    (static_cast<int64_t>(level) - 1) * static_cast<int64_t>(_powerUp);
    if (power > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
    if (power < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
    return static_cast<int>(power);
}

float WeaponUpgradeData::GetValue(int lv) const {
    if (lv <= 0) return 0.0f;
    return _start + static_cast<float>(lv - 1) * _add;
}

int64_t WeaponUpgradeData::GetCost(int lv) const {
    return LevelCost(lv, _cost, _costVal1, _costVal2);
}

int64_t LevelCost(int lv, int32_t cost, float costVal1, float costVal2) {
    const float level = static_cast<float>(lv);
    const float growth =
        static_cast<float>(std::pow(static_cast<double>(costVal2), static_cast<double>(level)));
    const float t = (level * costVal1 + static_cast<float>(cost)) * growth;
    int64_t whole;
    // Casting NaN or an out-of-range float to int64_t is undefined, so those cases are settled
    // first; 9.2e18 lies just under 2^63.
    if (std::isnan(t)) {
        whole = 0;
    } else if (t >= 9.2e18f) {
        whole = std::numeric_limits<int64_t>::max();
    } else if (t <= -9.2e18f) {
        whole = std::numeric_limits<int64_t>::min();
    } else {
        whole = static_cast<int64_t>(t);
    }
    return Util::UpInt(whole, 2);
}

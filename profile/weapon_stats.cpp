// Effective weapon stats of WeaponManager: the value match code uses, the
// value the lobby shows, the stat bars and the comparison colour.

#include <algorithm>
#include <cmath>

#include "foundation/data/data_manager.h"
#include "profile/ability_manager.h"
#include "profile/skin_manager.h"
#include "profile/weapon_manager.h"

// The sum starts from one field of the record, adds the upgrade scaled to that field's unit, then
// the ability and skin terms. The upgrade is looked up by the weapon's class, so a weapon that is
// not mounted gets the same bonus as the mounted one.
float WeaponManager::GetValue(const WeaponData* weapon, WEAPON_VALUE vType, bool inUpgrade,
                              bool inAbility, bool inSkin) {
    if (!weapon) return 0.0f;
    const float up = inUpgrade ? GetUpgradeValue(weapon->_detail, vType) : 0.0f;
    float value = 0.0f;
    switch (vType) {
        case WEAPON_VALUE::POWER:
            value = weapon->_power + up;
            break;
        case WEAPON_VALUE::TIME:
            // Upgrade values count in hundredths here: a _time of 0.5 with an upgrade value of 10
            // gives 0.5 + 10 / -100 = 0.4.
            value = weapon->_time + up / -100.0f;  // an upgrade shortens the delay
            break;
        case WEAPON_VALUE::DISTANCE:
            value = weapon->_distance + up;
            break;
        case WEAPON_VALUE::ROTATION:
            value = weapon->_maxRandomRotate + up / 10.0f;
            break;
        case WEAPON_VALUE::HEADSHOT_RATE:
            // The table holds percent while the record holds a fraction, so an upgrade value of 15
            // adds 0.15.
            value = weapon->_headshotRate + up / 100.0f;
            break;
        case WEAPON_VALUE::HEADSHOT_POWER:
            value = weapon->_headshotPower + up / 100.0f;
            break;
        case WEAPON_VALUE::AMMO:
            // AMMO is the record's count alone; the upgrade value is not added even when inUpgrade
            // is set.
            value = static_cast<float>(weapon->_count);
            break;
        case WEAPON_VALUE::RANGE:
            value = weapon->_radius + up;
            break;
        default:
            // Returns at once, so an unknown stat gets no ability or skin term either.
            return 0.0f;
    }
    if (inAbility) value += GetAbilityValue(vType);
    if (inSkin)
        if (const SkinData* skin = SkinManager::GetMountedData())
            value += GetSkinValue(skin, weapon, vType);
    return value;
}

float WeaponManager::GetValue(WEAPON_DETAIL wType, WEAPON_VALUE vType, bool inUpgrade,
                              bool inAbility, bool inSkin) {
    // GetMountedData gives null for a class without a valid mount, which the other overload turns
    // into 0.
    return GetValue(GetMountedData(wType), vType, inUpgrade, inAbility, inSkin);
}

// HEADSHOT_POWER is the one stat with a direct ability bonus. The nine weapon abilities reach the
// stats as upgrade levels through UpgradeSyncWithAbility, so adding them here would count them
// twice.
float WeaponManager::GetAbilityValue(WEAPON_VALUE vType) {
    if (vType == WEAPON_VALUE::HEADSHOT_POWER)
        return AbilityManager::GetValue(ABILITY::HEADSHOT_DAMAG);
    return 0.0f;
}

// Each listed skin changes a single stat, and all but GOODY ask for a certain class as well.
// Amounts are in the stat's own unit: a _value of 10 gives 0.1 for HEADSHOT_RATE but 10 for POWER
// or DISTANCE. FARMER falls to the default because its pellets are counted in GetViewValue.
float WeaponManager::GetSkinValue(const SkinData* skin, const WeaponData* weapon,
                                  WEAPON_VALUE vType) {
    if (!skin || !weapon) return 0.0f;
    const float v = skin->_value;
    const WEAPON_DETAIL d = weapon->_detail;
    using enum WEAPON_VALUE;
    switch (skin->_type) {
        case SKIN::AGENT:
            return d == WEAPON_DETAIL::SR && vType == DISTANCE ? v : 0.0f;
        case SKIN::HUNTER:
            return d == WEAPON_DETAIL::AR && vType == HEADSHOT_RATE ? v / 100.0f : 0.0f;
        case SKIN::SPIKE:
            // The class alone is not enough: other weapons of the GRENADE class get nothing. The
            // match is on the record's name, so renaming that record in the data would drop the
            // bonus.
            return d == WEAPON_DETAIL::GRENADE && weapon->_name == "Grenade" && vType == POWER
                       ? v
                       : 0.0f;
        case SKIN::SINGER:
            return d == WEAPON_DETAIL::SMG && vType == HEADSHOT_RATE ? v / 100.0f : 0.0f;
        case SKIN::MYSTERY:
            return d == WEAPON_DETAIL::SG && vType == HEADSHOT_RATE ? v / 100.0f : 0.0f;
        case SKIN::COPS:
            return d == WEAPON_DETAIL::HG && vType == HEADSHOT_RATE ? v / 100.0f : 0.0f;
        case SKIN::GREENBRO:
            return d == WEAPON_DETAIL::HG && vType == DISTANCE ? v : 0.0f;
        case SKIN::REDBRO:
            return d == WEAPON_DETAIL::GRENADE && vType == DISTANCE ? v : 0.0f;
        case SKIN::LTLEE:
            return d == WEAPON_DETAIL::SR && vType == HEADSHOT_RATE ? v / 100.0f : 0.0f;
        case SKIN::BOSSBRO:
            return d == WEAPON_DETAIL::SMG && vType == TIME ? v / 10.0f : 0.0f;
        case SKIN::GOODY:
            return vType == POWER ? v : 0.0f;
        default:
            return 0.0f;
    }
}

// Bonuses are added before the multiplication, so they count once per projectile: a power of 10
// plus an upgrade of 2 with a _count of 8 shows 96. Stats other than POWER pass through as
// GetValue returns them.
float WeaponManager::GetViewValue(const WeaponData* weapon, WEAPON_VALUE vType, bool inUpgrade,
                                  bool inAbility, bool inSkin) {
    if (!weapon) return 0.0f;
    const float v = GetValue(weapon, vType, inUpgrade, inAbility, inSkin);
    if (vType != WEAPON_VALUE::POWER) return v;
    switch (weapon->_detail) {
        case WEAPON_DETAIL::HG:
        case WEAPON_DETAIL::SMG:
        case WEAPON_DETAIL::AR:
        case WEAPON_DETAIL::SR:
        case WEAPON_DETAIL::RPG:
        case WEAPON_DETAIL::MINIGUN:
            return v * static_cast<float>(weapon->_count);
        case WEAPON_DETAIL::SG: {
            // The farmer's extra pellets.
            const SkinData* skin = SkinManager::GetMountedData();
            // The cast drops any fraction of _value. With a _count of 8 and a _value of 2, a power
            // of 10 shows as 100.
            int extra = skin && skin->_type == SKIN::FARMER ? static_cast<int>(skin->_value) : 0;
            return v * static_cast<float>(weapon->_count + extra);
        }
        // GRENADE ends up here: its _count is the number of bombs carried, as GetMaxBombCount uses
        // it, so the power of one throw is not multiplied.
        default:
            return v;
    }
}

float WeaponManager::GetViewValue(WEAPON_DETAIL wType, WEAPON_VALUE vType, bool inUpgrade,
                                  bool inAbility, bool inSkin) {
    return GetViewValue(GetMountedData(wType), vType, inUpgrade, inAbility, inSkin);
}

// Finds the stat's entry by comparison, so the order of kBars does not matter. A stat that is not
// listed returns 0, which GetRate turns into an empty bar.
float WeaponManager::GetMax(WEAPON_VALUE vType) {
    struct Bar {
        WEAPON_VALUE stat;
        const char* tuningName;
        float fallback;
    };
    static constexpr Bar kBars[] = {
        {WEAPON_VALUE::POWER, "max_weapon_power", MAX_POWER},
        {WEAPON_VALUE::TIME, "max_weapon_time", MAX_TIME},
        {WEAPON_VALUE::DISTANCE, "max_weapon_distance", MAX_DISTANCE},
        {WEAPON_VALUE::ROTATION, "max_weapon_rotation", MAX_ROTATION},
        {WEAPON_VALUE::HEADSHOT_RATE, "max_weapon_headshot_rate", MAX_HEADSHOT_RATE},
        {WEAPON_VALUE::HEADSHOT_POWER, "max_weapon_headshot_power", MAX_HEADSHOT_POWER},
        {WEAPON_VALUE::AMMO, "max_weapon_ammo", MAX_AMMO},
        {WEAPON_VALUE::RANGE, "max_weapon_range", MAX_RANGE},
    };
    for (const Bar& bar : kBars) {
        if (bar.stat != vType) continue;
        const EtcData* etc = DataManager::GetEtcData(bar.tuningName);
        // A tuning row wins whatever its value; the constant serves only when the row is missing.
        return etc ? etc->_val1 : bar.fallback;
    }
    return 0.0f;
}

// The square root widens the low end of the bar: 21.25 against a maximum of 85 is a quarter of the
// value but fills half the bar.
float WeaponManager::GetRate(WEAPON_VALUE vType, float value, float max) {
    if (max == 0.0f) return 0.0f;
    // Relies on POWER being the first and RANGE the last stat of the enum; a stat added outside
    // them would show an empty bar.
    if (vType < WEAPON_VALUE::POWER || vType > WEAPON_VALUE::RANGE) return 0.0f;
    // The maximum must therefore be in shots per minute too: a delay of 0.1 gives 600, a full bar
    // against MAX_TIME. A delay of 0 gives infinity, which the clamp brings down to 1.
    if (vType == WEAPON_VALUE::TIME) value = 60.0f / value;  // shots per minute
    float rate = std::sqrt(value) / std::sqrt(max);
    // Tested before the clamp, which would not turn NaN into a number within the range.
    if (std::isnan(rate)) return 0.0f;  // a negative stat or maximum
    return std::clamp(rate, 0.0f, 1.0f);
}

float WeaponManager::GetRate(const WeaponData* weapon, WEAPON_VALUE vType, bool inUpgrade,
                             bool inAbility, bool inSkin) {
    // Uses the shown value, so the maximum for POWER has to be on the scale of a whole shot, not
    // of one projectile.
    return GetRate(vType, GetViewValue(weapon, vType, inUpgrade, inAbility, inSkin), GetMax(vType));
}

float WeaponManager::GetRate(WEAPON_DETAIL wType, WEAPON_VALUE vType, bool inUpgrade,
                             bool inAbility, bool inSkin) {
    return GetRate(GetMountedData(wType), vType, inUpgrade, inAbility, inSkin);
}

// The colour describes the first value: for TIME, 0.4 against 0.5 is better and gets
// VALUE_HIGH_COLOR, while for POWER 40 against 50 gets VALUE_LOW_COLOR. The comparison is exact,
// with no tolerance for rounding.
glm::vec4 WeaponManager::GetValueColor(float orignal, float target, WEAPON_VALUE vType) {
    if (vType < WEAPON_VALUE::POWER || vType > WEAPON_VALUE::RANGE) return VALUE_NORMAL_COLOR;
    const bool lowerIsBetter = vType == WEAPON_VALUE::TIME;
    if (lowerIsBetter ? orignal < target : orignal > target) return VALUE_HIGH_COLOR;
    if (lowerIsBetter ? orignal > target : orignal < target) return VALUE_LOW_COLOR;
    return VALUE_NORMAL_COLOR;  // equal, or values that do not compare
}

glm::vec4 WeaponManager::GetValueColor(const WeaponData* orignal, const WeaponData* target,
                                       WEAPON_VALUE vType, bool inUpgrade, bool inAbility,
                                       bool inSkin) {
    // A null weapon takes part as 0.
    return GetValueColor(GetViewValue(orignal, vType, inUpgrade, inAbility, inSkin),
                         GetViewValue(target, vType, inUpgrade, inAbility, inSkin), vType);
}

glm::vec4 WeaponManager::GetValueColor(float orignal, const WeaponData* target, WEAPON_VALUE vType,
                                       bool inUpgrade, bool inAbility, bool inSkin) {
    // The plain number has to be a shown value already, for POWER the power of a whole shot, or
    // the two sides are on different scales.
    return GetValueColor(orignal, GetViewValue(target, vType, inUpgrade, inAbility, inSkin), vType);
}

glm::vec4 WeaponManager::GetValueColor(const WeaponData* orignal, float target, WEAPON_VALUE vType,
                                       bool inUpgrade, bool inAbility, bool inSkin) {
    return GetValueColor(GetViewValue(orignal, vType, inUpgrade, inAbility, inSkin), target, vType);
}

/*
 * Combines weapon records, equipment, abilities, upgrades and skin perks into the numbers the
 * player fights and moves with. Lasting bonuses collect in plain fields and in tables keyed by
 * weapon class, while ResetPlayerStats derives the values for the weapon in hand from them.
 * ReleaseStats must come before the bonuses are collected again, because most of them are added
 * and a second pass would count them twice. LoadEtc supplies the base HP, recovery and movement
 * settings, and has to run before ResetPlayerStats for a zombie, whose speed comes from it.
 */
#include "combat/player_stats.h"

#include "combat/damage_rules.h"
#include "combat/shot_rules.h"
#include "foundation/data/records/etc_data.h"
#include "foundation/data/records/weapon_data.h"

namespace {

// Refill and ResetWeaponUpgrades walk this list, so a class left out would get no upgrades.
constexpr WEAPON_DETAIL kClasses[] = {
    WEAPON_DETAIL::NONE,    WEAPON_DETAIL::HG,  WEAPON_DETAIL::SMG,
    WEAPON_DETAIL::SG,      WEAPON_DETAIL::AR,  WEAPON_DETAIL::SR,
    WEAPON_DETAIL::GRENADE, WEAPON_DETAIL::RPG, WEAPON_DETAIL::MINIGUN,
};

void Refill(PlayerStats::ClassTable& table) {
    table.clear();
    for (WEAPON_DETAIL c : kClasses) table[c] = 0.0f;
}

}  // namespace

// The lookup does not insert, and a class without an entry counts as no bonus.
float PlayerStats::Entry(const ClassTable& table, WEAPON_DETAIL c) {
    auto it = table.find(c);
    return it == table.end() ? 0.0f : it->second;
}

// Only values tied to the weapon in hand are cleared; the collected bonuses stay for the next
// weapon. Speed falls back to the default instead of 0, so the player can still walk.
void PlayerStats::ReleasePlayerStats() {
    _power = _scope = _headshotRate = _headshotDamage = _shotDelay = 0.0f;
    _armor = _helmet = _pan = _minRandomRotate = _maxRandomRotate = 0.0f;
    _speed = DEFAULT_SPEED;
}

void PlayerStats::ReleaseStats() {
    ReleasePlayerStats();
    _bonusPower = _bonusHp = _bonusSpeed = _bonusHelmet = 0.0f;
    _bonusGoldDropRate = 0;
    _bonusHpRecovery = _bonusGrenadePower = 0.0f;
    _bonusCount = 0;
    _bonusBombDistance = _bonusSlow = _bonusRpgShotDelay = _dropDamage = _masochism = 0.0f;
    _bonusHeadShotRate = _bonusHeadShotPower = 0.0f;
    // A perk value of 0 would set 0, so -1 keeps the state without the perk distinct.
    _headBlock = -1.0f;
    Refill(_headShotRateDic);
    Refill(_headShotPowerDic);
    Refill(_rangeDic);
    Refill(_powerDic);
    Refill(_shotDelayDic);
    Refill(_maxRandomRotateDic);
}

void PlayerStats::ResetAbilities(const AbilityValue& v) {
    _powerDic[WEAPON_DETAIL::HG] += v(ABILITY::HG_POWER);
    // Ability values are whole steps: 15 becomes 0.15 here, while the spread and speed lines
    // divide by 10, so 5 becomes 0.5. Power, range and HP are taken as they are.
    _shotDelayDic[WEAPON_DETAIL::HG] += v(ABILITY::HG_TIME) / 100.0f;
    _shotDelayDic[WEAPON_DETAIL::AR] += v(ABILITY::AR) / 100.0f;
    _maxRandomRotateDic[WEAPON_DETAIL::SMG] += v(ABILITY::SMG) / 10.0f;
    _rangeDic[WEAPON_DETAIL::SR] += v(ABILITY::SR);
    _headShotRateDic[WEAPON_DETAIL::SG] += v(ABILITY::SG) / 100.0f;
    _headShotRateDic[WEAPON_DETAIL::HG] += v(ABILITY::HG) / 100.0f;
    _bonusHp += v(ABILITY::PLAYER_HP);
    _bonusSpeed += v(ABILITY::PLAYER_SPEED) / 10.0f;
    _bonusHeadShotRate += v(ABILITY::HEADSHOT_RATE) / 100.0f;
    _bonusHeadShotPower += v(ABILITY::HEADSHOT_DAMAG) / 100.0f;
}

void PlayerStats::ResetWeaponUpgrades(const UpgradeValue& u) {
    for (WEAPON_DETAIL c : kClasses) {
        // Weapons without a class, such as the chicken, take no upgrades.
        if (c == WEAPON_DETAIL::NONE) continue;
        _powerDic[c] += u(c, WEAPON_VALUE::POWER);
        _shotDelayDic[c] += u(c, WEAPON_VALUE::TIME) / 100.0f;
        _rangeDic[c] += u(c, WEAPON_VALUE::DISTANCE);
        // A positive value narrows the spread, since ResetPlayerStats subtracts this table from
        // the weapon's maximum.
        _maxRandomRotateDic[c] += u(c, WEAPON_VALUE::ROTATION) / 10.0f;
        _headShotRateDic[c] += u(c, WEAPON_VALUE::HEADSHOT_RATE) / 100.0f;
        _headShotPowerDic[c] += u(c, WEAPON_VALUE::HEADSHOT_POWER) / 100.0f;
    }
}

// Perks on the class tables add to what abilities and upgrades put there. Those that assign, such
// as AFRO or ROCKER, own a field that no other source here fills.
void PlayerStats::ApplySkinPerk(SKIN type, float v) {
    switch (type) {
        case SKIN::AFRO:
            _bonusHelmet = v;
            break;
        case SKIN::AGENT:
            _rangeDic[WEAPON_DETAIL::SR] += v;
            break;
        case SKIN::HUNTER:
            _headShotRateDic[WEAPON_DETAIL::AR] += v / 100.0f;
            break;
        case SKIN::SPIKE:
            _bonusGrenadePower += v;
            break;
        case SKIN::SINGER:
            _headShotRateDic[WEAPON_DETAIL::SMG] += v / 100.0f;
            break;
        case SKIN::CHFNURSE:
            _bonusHpRecovery = v;
            break;
        case SKIN::BUILDER:
            _bonusHp += v;
            break;
        case SKIN::MYSTERY:
            _headShotRateDic[WEAPON_DETAIL::SG] += v / 100.0f;
            break;
        case SKIN::COPS:
            _headShotRateDic[WEAPON_DETAIL::HG] += v / 100.0f;
            break;
        case SKIN::IRONARMOR:
            _dropDamage += v;
            break;
        case SKIN::GREENBRO:
            _rangeDic[WEAPON_DETAIL::HG] += v;
            break;
        case SKIN::COURIER:
            _bonusSpeed += v / 10.0f;
            break;
        case SKIN::REDBRO:
            _bonusBombDistance += v;
            break;
        case SKIN::LTLEE:
            _headShotRateDic[WEAPON_DETAIL::SR] += v / 100.0f;
            break;
        case SKIN::BOSSBRO:
            _shotDelayDic[WEAPON_DETAIL::SMG] += v / 10.0f;
            break;
        case SKIN::FARMER:
            // The cast cuts the fraction, so 2.9 adds 2.
            _bonusCount += static_cast<int>(v);
            break;
        case SKIN::ROCKER:
            _bonusRpgShotDelay = v;
            break;
        case SKIN::MOONWALKER:
            _bonusSlow += v;
            break;
        case SKIN::GENTLEMAN:
            _masochism = v;
            break;
        case SKIN::GOODY:
            _bonusPower += v;
            _bonusGrenadePower += v;
            break;
        case SKIN::NAMELESS:
            _headBlock = v / 100.0f;
            break;
        case SKIN::CHOON:
            _bonusHp += v;
            break;
        default:
            break;  // no perk here (some act elsewhere: bombs, damage, ammunition)
    }
}

void PlayerStats::LoadEtc(bool zombieForm, const EtcLookup& etc) {
    // Defaults come first, so a setting without a record keeps its default or 0 instead of a value
    // from an earlier load.
    _maxHP = DEFAULT_MAX_HP;
    _boostMoveOnRate = _boostMoveSpeed = 0.0f;
    _boostHpRecoveryTick = _boostHpRecoveryValue = 0.0f;
    _bandageRecoveryTick = _bandageRecoveryValue = 0.0f;
    _minAngleSpeed = _minSpreadAngle = _maxShotSlow = 0.0f;
    _zombieRecoveryTime = _zombieRecoveryHp = _zombieSpeed = 0.0f;

    // An empty lookup yields null for every name and so leaves the defaults in place.
    auto read = [&](std::string_view name) { return etc ? etc(name) : nullptr; };
    if (const EtcData* e = read("min_angle_speed")) _minAngleSpeed = e->_val1;
    if (!zombieForm) {
        // Must be read before the recovery records, which take their share of this maximum.
        if (const EtcData* e = read("player_hp")) _maxHP = e->_val1;
        if (const EtcData* e = read("boost_move")) {
            _boostMoveOnRate = e->_val1;
            _boostMoveSpeed = e->_val2;
        }
        // The heal amounts follow the base HP, before any bonus.
        if (const EtcData* e = read("boost_hp_recovery")) {
            _boostHpRecoveryTick = e->_val1;
            // The record holds a fraction: with a maximum of 100 and 0.05, each tick's value is 5.
            _boostHpRecoveryValue = _maxHP * e->_val2;
        }
        if (const EtcData* e = read("bandage_hp_recovery")) {
            _bandageRecoveryTick = e->_val1;
            _bandageRecoveryValue = _maxHP * e->_val2;
        }
        if (const EtcData* e = read("min_spread_angle")) _minSpreadAngle = e->_val1;
        if (const EtcData* e = read("max_shot_slow")) _maxShotSlow = e->_val1;
    } else {
        // A zombie form reads only its own records and min_angle_speed, so boost and bandage
        // values stay 0.
        if (const EtcData* e = read("zombie_hp")) _maxHP = e->_val1;
        if (const EtcData* e = read("zombie_recovery_time")) _zombieRecoveryTime = e->_val1;
        if (const EtcData* e = read("zombie_reocvery_hp")) _zombieRecoveryHp = e->_val1;
        if (const EtcData* e = read("zombie_speed")) _zombieSpeed = e->_val1;
    }
}

float PlayerStats::GetWeaponPower(const WeaponData* w) const {
    if (!w) return 0.0f;
    // The bonuses are flat: 30 from the weapon, 5 for its class and 2 in general make 37.
    return w->_power + Entry(_powerDic, w->_detail) + _bonusPower;
}

float PlayerStats::GetWeaponDistance(const WeaponData* w, int scopes, float scopeValue) const {
    if (!w) return 0.0f;
    if (w->_type == WEAPON_TYPE::MELEE) return w->_distance;
    // Scopes scale only the weapon's own distance, and the class bonus is added afterwards.
    // Distance 10, two scopes of 0.1 and a bonus of 1 give 13. Melee reach has returned above
    // without either.
    return w->_distance * (1.0f + static_cast<float>(scopes) * scopeValue) +
           Entry(_rangeDic, w->_detail);
}

float PlayerStats::GetWeaponTime(const WeaponData* w) const {
    // The same rule as the shot's cooldown, so the bar shows what firing does.
    return ShotRules::ShotDelay(w, _bonusRpgShotDelay, w ? Entry(_shotDelayDic, w->_detail) : 0.0f);
}

void PlayerStats::ResetPlayerStats(const WeaponData* w, const Equipment& eq, bool zombieForm,
                                   float bodyShaking) {
    ReleasePlayerStats();
    // Without a weapon the values stay as just released, and equipment is not counted.
    if (!w) return;
    const WEAPON_DETAIL c = w->_detail;
    _power = GetWeaponPower(w);
    _scope = GetWeaponDistance(w, eq.scopes, eq.scopeValue);
    // Three sources add up: the weapon, its class and the general bonus. Rates of 0.1, 0.05 and
    // 0.02 give 0.17.
    _headshotRate = w->_headshotRate + Entry(_headShotRateDic, c) + _bonusHeadShotRate;
    _headshotDamage = w->_headshotPower + Entry(_headShotPowerDic, c) + _bonusHeadShotPower;
    _shotDelay = GetWeaponTime(w);
    if (zombieForm) {
        // Equipment does not count for a zombie, so the armour and helmet factors stay at 1, which
        // reduces nothing.
        _speed = _zombieSpeed + _bonusSpeed;
        _armor = 1.0f;
        _helmet = 1.0f;
    } else {
        _speed = static_cast<float>(eq.shoes) * eq.shoesValue + DEFAULT_SPEED + _bonusSpeed;
        // Factors within [0, 1]: no stack of equipment turns a hit into a heal.
        _armor = DamageRules::ClampFactor(1.0f - static_cast<float>(eq.armors) * eq.armorValue);
        // The skin's helmet bonus is in percent. One helmet of 0.3 and a bonus of 20 give 1 - 0.3
        // - 0.2 = 0.5.
        _helmet = DamageRules::ClampFactor(1.0f - static_cast<float>(eq.helmets) * eq.helmetValue -
                                           _bonusHelmet * 0.01f);
    }
    _minRandomRotate = w->_minRandomRotate;
    // Here the spread bonus is taken off: a maximum of 8 with an entry of 1.5 becomes 6.5. The
    // minimum is left alone.
    _maxRandomRotate = w->_maxRandomRotate - Entry(_maxRandomRotateDic, c);
    // Body shaking is in percent, so 25 adds 0.25 to the share from the pans.
    _pan = bodyShaking / 100.0f + static_cast<float>(eq.pans) * eq.panValue;
}
